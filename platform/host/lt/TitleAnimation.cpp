#include "lt/TitleAnimation.h"

#include "app/ThemesAndTagging.h"
#include "base/HostLog.h"
#include "kelcore/utility/StringConversion.h"

namespace LT {

void ApplyTitleAnimation(kelcore::UTF16String const& animation)
{
    host::HostLog::Instance().Record("LT::ApplyTitleAnimation", {kelcore::utility::UTF16toStdString(animation)});
    host::ThemesAndTagging::Instance().titleAnimations.push_back(animation);
}

}  // namespace LT
