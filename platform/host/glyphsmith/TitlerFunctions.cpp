/*
 * Works on the title that TitlerHost holds open: one function gives a view of the session's clip,
 * the other writes into the session, which TitlerHost::Close later stores.
 */
#include "glyphsmith/TitlerFunctions.h"

#include <algorithm>

#include "base/HostLog.h"
#include "glyphsmith/TitlerHost.h"
#include "kelcore/utility/StringConversion.h"
#include "mk/IMasterClip.h"
#include "mk/views/Views.h"

namespace Glyphsmith {

MK::IMasterClipRef GetMasterClipFromTitler()
{
    host::model::TitlerSession const* const session = host::TitlerHost::Instance().Session();
    return session ? host::views::ViewOfMasterClip(session->clip) : MK::IMasterClipRef();
}

void ApplyPresetAnimation(kelcore::UTF16String const& name)
{
    // Recorded before the checks, so the log also shows calls that change nothing.
    host::HostLog::Instance().Record("Glyphsmith::ApplyPresetAnimation", {kelcore::utility::UTF16toStdString(name)});
    host::TitlerHost& titler = host::TitlerHost::Instance();
    std::vector<kelcore::UTF16String> const& presets = titler.Library().animations;
    host::model::TitlerSession* const session = titler.EditSession();
    if (!session || std::find(presets.begin(), presets.end(), name) == presets.end())
        return;
    session->properties.animation = name;
    // Close stores only a session with this mark; without it the new animation would be dropped.
    session->pendingEdit = true;
}

}  // namespace Glyphsmith
