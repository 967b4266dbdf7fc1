#include <cstdint>

#include "DOM/component/ActiveTitlerObject.h"
#include "glyphsmith/GSTitler.h"
#include "glyphsmith/MonitorMessages.h"
#include "glyphsmith/RXQ.h"
#include "glyphsmith/TitlerFunctions.h"
#include "kelcore/classref/InterfaceRef.h"
#include "kelcore/messaging/Station.h"
#include "kelcore/utility/StringConversion.h"
#include "lt/TitlerMessages.h"
#include "mk/IExecutor.h"
#include "mk/IMasterClip.h"
#include "mk/IMedia.h"
#include "mk/MasterClipUtils.h"
#include "nf/BinaryData.h"

namespace KVR::DOM {

namespace {

char const* const kSelectTrigger = "layout/actions/select";
char const* const kSelectAllText = "all text";
char const* const kContentsAttribute = "contents";
// The media of a title's clip that holds the title.
constexpr std::uint32_t kTitleMedia = 0;
// The executor's undo and notification options: the host's defaults.
constexpr std::int32_t kExecuteUndoFlags = 0;
constexpr std::int32_t kExecuteNotifyFlags = 0;

using StructureRef = kelcore::classref::InterfaceRef<Inscriber::Structure>;

// Stores the title as the titler has it into the media; false when it was not stored.
bool StoreTitle(MK::IMediaRef const& media)
{
    auto const executor = kelcore::classref::QueryInterfaceRef<MK::IExecutor>(media);
    // Media that cannot run actions is left as media that is not there.
    if (!executor)
        return false;
    NF::BinaryData data;
    Glyphsmith::GSTitler().SaveTitleToBinary(data);
    MK::IActionRef const action = media->CreateTitleAction(data);
    std::int32_t const result = executor->Execute(action, kExecuteUndoFlags, kExecuteNotifyFlags);
    Glyphsmith::GSTitler().SetPendingEdit(false);
    return result >= 0;
}

void RefreshTitlerView()
{
    Glyphsmith::InteractiveTitlerUIPtr const window = Glyphsmith::GSTitler().GetInteractiveUI();
    if (!window)
        return;
    Inscriber::DoChangeRegionOfInterest();
    Inscriber::CleanupLayout();
    Inscriber::DrawDirtyAdornments(window->GetAdornmentManager());
    Inscriber::DirtyRender(window->GetAdornmentManager());
}

}  // namespace

bool ActiveTitlerObject::ReplaceFirstTextObjectString(kelcore::UTF16String const& text)
{
    MK::IMasterClipRef const clip = Glyphsmith::GetMasterClipFromTitler();
    RXQ::FireTrigger(nullptr, kSelectTrigger, kSelectAllText);
    StructureRef const textChain = StructureRef::Adopt(RXQ::GetStructureFromPath(nullptr, Inscriber::kTextChainPath));
    // A layout without a text object has no text to replace.
    if (!textChain)
        return false;
    textChain->SetAttribute(kContentsAttribute, kelcore::utility::UTF16ToWchar(text));
    Inscriber::ApplyAttributes();

    MK::IMediaRef const media = MK::MasterClipUtils::GetMedia(clip, kTitleMedia);
    bool const stored = media && StoreTitle(media);

    RefreshTitlerView();
    kelcore::messaging::BroadcastMessage(LT::kStation_TitleActivation, LT::TitleModifiedMessage());
    kelcore::messaging::BroadcastMessage(
        Glyphsmith::kStation_GSMonitorStation, Glyphsmith::TitlerPropertyChangedMessage());
    return stored;
}

}  // namespace KVR::DOM
