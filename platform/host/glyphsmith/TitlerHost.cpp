/*
 * Keeps the one title being edited as a session: a working copy of the text and properties in the
 * clip's first media. Open fills the copy, callers change it through EditSession and set
 * pendingEdit, and Close writes it back to the project if that mark is set. The window lives
 * exactly as long as the session. Between Start and Stop, a message on the title activation
 * station can also save the session's look as a style.
 */
#include "glyphsmith/TitlerHost.h"

#include <algorithm>

#include "base/HostLog.h"
#include "kelcore/messaging/Station.h"
#include "kelcore/utility/StringConversion.h"
#include "lt/TitlerMessages.h"
#include "model/HostModel.h"
#include "model/TitleEdits.h"
#include "nql/SaveStyleMessage.h"

namespace host {
namespace {

// The media of a clip that holds its title.
constexpr std::size_t kTitleMedia = 0;

}  // namespace

TitlerHost& TitlerHost::Instance()
{
    // Never deleted, so it can still be used while other static objects are being destroyed.
    static TitlerHost* titler = new TitlerHost;
    return *titler;
}

TitlerHost::TitlerHost()
{
    mState.library = model::DefaultTitlerLibrary();
}

void TitlerHost::Start()
{
    kelcore::messaging::AddListener(LT::kStation_TitleActivation, this);
}

void TitlerHost::Stop()
{
    kelcore::messaging::RemoveListener(LT::kStation_TitleActivation, this);
    // Drops the session without going through Close, so a pending edit is not stored.
    mState = model::TitlerState();
    mWindow.reset();
    mState.library = model::DefaultTitlerLibrary();
}

bool TitlerHost::Open(model::EntryId clip)
{
    model::MasterClip const* const master = model::HostModel::Instance().FindMasterClip(clip);
    // Tested before anything is closed: an unknown clip leaves the title already open as it was.
    if (!master)
        return false;
    if (IsOpen())
        Close();
    model::TitlerSession session;
    session.clip = clip;
    if (kTitleMedia < master->media.size() && master->media[kTitleMedia].titler) {
        session.text = master->media[kTitleMedia].titleText;
        session.properties = master->media[kTitleMedia].titleProperties;
    }
    mState.session = std::move(session);
    mWindow.reset(new Glyphsmith::InteractiveTitlerUI);
    HostLog::Instance().Record("Glyphsmith::OpenTitler", {kelcore::utility::UTF16toStdString(master->name)});
    return true;
}

bool TitlerHost::Close()
{
    if (!mState.session)
        return false;
    // Moved out and cleared before the store, so IsOpen is already false while the project is
    // being edited.
    model::TitlerSession const session = std::move(*mState.session);
    mState.session.reset();
    mWindow.reset();
    HostLog::Instance().Record("Glyphsmith::CloseTitler", {session.pendingEdit ? "store" : "keep"});
    if (session.pendingEdit)
        model::StoreTitle(model::HostModel::Instance(), session.clip, kTitleMedia, session.text, session.properties);
    return true;
}

void TitlerHost::ListenToMessage(kelcore::messaging::Message const& message)
{
    if (kelcore::messaging::MessageCast<NQL::SaveStyleMessage>(message))
        SaveCurrentStyle();
}

void TitlerHost::SaveCurrentStyle()
{
    if (!mState.session || !mState.library.hasStyleManager)
        return;
    std::vector<model::TextStyle>& styles = mState.library.styles;
    auto const named = [&styles](kelcore::UTF16String const& name) {
        return std::any_of(
            styles.begin(), styles.end(), [&name](model::TextStyle const& style) { return style.name == name; });
    };
    unsigned number = 1;
    kelcore::UTF16String name;
    do {
        // Takes the lowest free number: with "Custom Style 1" and "Custom Style 3" present, the
        // new one is "Custom Style 2".
        name = u"Custom Style " + kelcore::utility::NumberToString(number++);
    } while (named(name));
    std::uint32_t id = 1;
    // Ids go past the highest in use and leave gaps alone: 2 and 5 give 6, an empty list gives 1.
    for (model::TextStyle const& style : styles)
        id = std::max(id, style.id + 1);
    styles.push_back({id, name, mState.session->properties});
    HostLog::Instance().Record("Glyphsmith::GSStyleManager::SaveStyle", {kelcore::utility::UTF16toStdString(name)});
}

}  // namespace host
