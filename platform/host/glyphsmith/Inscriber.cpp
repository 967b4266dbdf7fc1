/*
 * Changes the title's text in two steps through the edit session: SetAttribute stages it, and
 * ApplyAttributes moves it into the title and marks the title as edited. Until the second step the
 * title keeps its old text. Every call is logged, even when no title is being edited.
 */
#include "glyphsmith/Inscriber.h"

#include <cstring>

#include "base/HostLog.h"
#include "glyphsmith/TitlerHost.h"
#include "kelcore/utility/StringConversion.h"

namespace Inscriber {
namespace {

constexpr char const* kContents = "contents";

}  // namespace

void Structure::SetAttribute(char const* name, std::wstring const& value)
{
    kelcore::UTF16String const text = kelcore::utility::WcharToUTF16(value);
    host::HostLog::Instance().Record(
        "Inscriber::Structure::SetAttribute", {mPath, name ? name : "", kelcore::utility::UTF16toStdString(text)});
    host::model::TitlerSession* const session = host::TitlerHost::Instance().EditSession();
    // The null test must come before strcmp. A second call before ApplyAttributes replaces the
    // staged text, so the last one wins.
    if (session && name && mPath == kTextChainPath && std::strcmp(name, kContents) == 0)
        session->stagedText = text;
}

void ApplyAttributes()
{
    host::HostLog::Instance().Record("Inscriber::ApplyAttributes");
    host::model::TitlerSession* const session = host::TitlerHost::Instance().EditSession();
    // The test is whether a text was staged, not whether it has characters, so staging an empty
    // text clears the title.
    if (!session || !session->stagedText)
        return;
    session->text = *session->stagedText;
    // Without the reset, a later call would apply the same text again and undo changes made since.
    session->stagedText.reset();
    session->pendingEdit = true;
}

void DoChangeRegionOfInterest()
{
    host::HostLog::Instance().Record("Inscriber::DoChangeRegionOfInterest");
}

void CleanupLayout()
{
    host::HostLog::Instance().Record("Inscriber::CleanupLayout");
}

void DrawDirtyAdornments(ObjectAdornmentManager* adornments)
{
    host::HostLog::Instance().Record("Inscriber::DrawDirtyAdornments");
    if (adornments)
        adornments->Drawn();
}

void DirtyRender(ObjectAdornmentManager*)
{
    host::HostLog::Instance().Record("Inscriber::DirtyRender");
}

}  // namespace Inscriber
