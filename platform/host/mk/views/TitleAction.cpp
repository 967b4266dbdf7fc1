/*
 * Carries title data from the moment an action is made until it is executed, then stores it in the
 * media. The action remembers its clip and position, and ExecuteTitleAction checks these, then
 * reads the data, then asks Reactions, and only then changes the model. Each stage has its own way
 * out, so the result code tells a bad action from a refusal or a missing target.
 */
#include "mk/views/TitleAction.h"

#include <atomic>

#include "base/HostLog.h"
#include "base/Reactions.h"
#include "glyphsmith/TitleData.h"
#include "model/HostModel.h"
#include "model/TitleEdits.h"

namespace host::views {
namespace {

constexpr char const* kExecuteAction = "MK::IExecutor::Execute";

class TitleAction : public MK::IAction {
public:
    TitleAction(model::EntryId masterClip, std::size_t media, NF::BinaryData data)
        : mMasterClip(masterClip), mMedia(media), mData(std::move(data))
    {
    }

    void AddRef() const override { mCount.fetch_add(1, std::memory_order_relaxed); }
    void Release() const override
    {
        // The count before the subtraction is returned, so 1 means this was the last reference.
        // The acquire and release order lets the deleting thread see what other threads did before
        // letting go.
        if (mCount.fetch_sub(1, std::memory_order_acq_rel) == 1)
            delete this;
    }
    kelcore::Result QueryMap(kelcore::classref::InterfaceID const& id, void** out) override
    {
        *out = id == MK::IAction::kInterfaceID ? static_cast<MK::IAction*>(this) : nullptr;
        return *out ? 0 : kelcore::classref::kResult_NoSuchInterface;
    }
    kelcore::classref::Unknown* GetUnknown() override { return this; }

    bool IsFor(model::EntryId masterClip, std::size_t media) const
    {
        return masterClip == mMasterClip && media == mMedia;
    }
    NF::BinaryData const& Data() const { return mData; }

private:
    // Private, so the object cannot live on the stack or be deleted from outside; its life ends in
    // Release.
    ~TitleAction() override = default;

    model::EntryId const mMasterClip;
    std::size_t const mMedia;
    NF::BinaryData const mData;
    mutable std::atomic<unsigned> mCount {0};
};

}  // namespace

MK::IActionRef MakeTitleAction(model::EntryId masterClip, std::size_t media, NF::BinaryData const& data)
{
    return MK::IActionRef(new TitleAction(masterClip, media, data));
}

std::int32_t ExecuteTitleAction(MK::IActionRef const& action, model::EntryId masterClip, std::size_t media)
{
    // The cast recognises actions made by MakeTitleAction; another kind of action, or a null one,
    // gives null and is still logged below.
    auto const* const title = dynamic_cast<TitleAction const*>(action.Get());
    HostLog::Instance().Record(kExecuteAction, {title ? "store title" : "unknown action"});
    if (!title || !title->IsFor(masterClip, media))
        return MK::kExecute_BadAction;
    std::optional<Glyphsmith::TitleContent> const content = Glyphsmith::ReadTitleData(title->Data());
    // Unreadable data is turned down before Reactions is asked, so a reaction is used up just by
    // actions that could be stored.
    if (!content)
        return MK::kExecute_BadAction;
    if (!Reactions::Instance().ReactToAction(kExecuteAction))
        return MK::kExecute_Refused;
    bool const stored
        = model::StoreTitle(model::HostModel::Instance(), masterClip, media, content->text, content->properties);
    // At this point the action was valid and allowed, so a failed store is reported as a missing
    // target.
    return stored ? MK::kExecute_Done : MK::kExecute_NoTarget;
}

}  // namespace host::views
