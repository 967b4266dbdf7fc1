/*
 * Gives the launch hand-over interface its destructor, which does nothing itself.
 */
#include "TressilTalkLaunchHandOver.h"

namespace TressilTalkUtils {

LaunchHandOver::~LaunchHandOver() {}

}  // namespace TressilTalkUtils
