/*
 * Passes requests on to the TitlerHost session and holds no state, so all GSTitler objects act on
 * the same title.
 */
#include "glyphsmith/GSTitler.h"

#include "base/HostLog.h"
#include "glyphsmith/TitleData.h"
#include "glyphsmith/TitlerHost.h"

namespace Glyphsmith {

InteractiveTitlerUIPtr GSTitler::GetInteractiveUI() const
{
    return host::TitlerHost::Instance().Window();
}

void GSTitler::SaveTitleToBinary(NF::BinaryData& data) const
{
    host::model::TitlerSession const* const session = host::TitlerHost::Instance().Session();
    host::HostLog::Instance().Record("Glyphsmith::GSTitler::SaveTitleToBinary", {session ? "title" : "none"});
    // Writes the session's committed text; text staged by Inscriber's SetAttribute is included
    // only after ApplyAttributes has run.
    if (session)
        data = WriteTitleData({session->text, session->properties});
}

void GSTitler::SetPendingEdit(bool pending)
{
    host::HostLog::Instance().Record("Glyphsmith::GSTitler::SetPendingEdit", {pending ? "true" : "false"});
    // Passing false clears the mark that saving properties, applying a style or applying text
    // sets.
    if (host::model::TitlerSession* const session = host::TitlerHost::Instance().EditSession())
        session->pendingEdit = pending;
}

}  // namespace Glyphsmith
