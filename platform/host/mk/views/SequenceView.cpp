/*
 * Presents a sequence to callers: its format, length, track groups and selection, and the running
 * of actions on it. Reads look the sequence up by id at each call and fall back to empty or zero
 * values when it is gone. Objects such as track groups are new views given the same id, so they
 * too find their data in the model. Execute is the one method that changes the model, by
 * performing the action inside HostModel's Edit.
 */
#include "app/DVDAuthoring.h"
#include "kelcore/classref/NullInterfaceException.h"
#include "mk/IExecutor.h"
#include "mk/ISequence.h"
#include "mk/ITrackGroup.h"
#include "mk/actions/ModelAction.h"
#include "mk/views/ModelView.h"
#include "mk/views/SelectionViews.h"
#include "mk/views/Views.h"
#include "model/MediaTypes.h"
#include "model/TimelineEdits.h"

namespace host::views {
namespace {

// A sequence is also where actions run outside the undo history.
class SequenceView : public CountedView<MK::ISequence, MK::IExecutor> {
public:
    using CountedView::CountedView;

    kelcore::UTF16String GetName() const override
    {
        model::Sequence const* const sequence = Model().FindSequence(Entry());
        return sequence ? sequence->name : kelcore::UTF16String();
    }
    kelcore::utility::Guid GetGUID() const override
    {
        model::Sequence const* const sequence = Model().FindSequence(Entry());
        return sequence ? sequence->guid : kelcore::utility::Guid();
    }
    kelmediatypes::FrameRate GetFrameRate() const override
    {
        model::Sequence const* const sequence = Model().FindSequence(Entry());
        return sequence ? kelmediatypes::FrameRate(sequence->videoFrameDuration) : kelmediatypes::kFrameRate_Zero;
    }
    MK::FrameRect GetFrameBounds() const override
    {
        model::Sequence const* const sequence = Model().FindSequence(Entry());
        // The rectangle starts at the origin: a frame width of 1920 and height of 1080 give {0, 0,
        // 1920, 1080}.
        return sequence ? MK::FrameRect {0, 0, sequence->settings.frameWidth, sequence->settings.frameHeight}
                        : MK::FrameRect();
    }
    kelmediatypes::PixelAspectRatio GetPixelAspectRatio() const override
    {
        model::Sequence const* const sequence = Model().FindSequence(Entry());
        return sequence ? kelmediatypes::PixelAspectRatio {sequence->settings.pixelAspectNumerator,
                   sequence->settings.pixelAspectDenominator}
                        : kelmediatypes::PixelAspectRatio();
    }
    std::uint32_t GetFieldType() const override
    {
        model::Sequence const* const sequence = Model().FindSequence(Entry());
        // A missing sequence gives 0, so a caller that must tell this from a stored 0 needs
        // another check.
        return sequence ? sequence->settings.fieldType : 0;
    }
    kelmediatypes::FrameRate GetAudioFrameRate() const override
    {
        model::Sequence const* const sequence = Model().FindSequence(Entry());
        return sequence ? kelmediatypes::FrameRate(sequence->settings.audioFrameDuration)
                        : kelmediatypes::kFrameRate_Zero;
    }
    // A sequence runs its edits as one step of the undo history each.
    std::int32_t Execute(MK::IActionRef const& action, std::int32_t, std::int32_t) override
    {
        // Tested before the sequence is looked up, so a null action is a bad action even when the
        // sequence is gone too.
        if (action.IsNull())
            return MK::kExecute_BadAction;
        // Checked ahead of Edit, so no edit is begun for a sequence that no longer exists.
        if (!Model().FindSequence(Entry()))
            return MK::kExecute_NoTarget;
        try {
            // The action works on the state that Edit passes in, not on the read-only Model(), and
            // the result of Edit decides between done and refused. The action is captured by
            // reference, which relies on Edit running the function before it returns.
            bool const done = model::HostModel::Instance().Edit(
                [&action](model::ProjectState& state) { return host::actions::Perform(action, state); });
            return done ? MK::kExecute_Done : MK::kExecute_Refused;
        } catch (kelcore::classref::NullInterfaceException const&) {
            return MK::kExecute_BadAction;  // an action of another kind of executor (a title's, say)
        }
    }
    kelmediatypes::TickTime GetEndTime() const override
    {
        model::ProjectState const* const state = Model().Project();
        model::Sequence const* const sequence = Model().FindSequence(Entry());
        // The state pointer is used only after the sequence was found, which relies on a found
        // sequence belonging to an open project.
        return sequence ? kelmediatypes::TickTime(model::SequenceEnd(*state, *sequence)) : kelmediatypes::kTime_Zero;
    }
    MK::ITrackGroupRef GetTrackGroup(kelcore::utility::Guid const& mediaType) const override
    {
        // The sequence is checked first, so a caller does not get a track group for one that is
        // gone. A media type other than video or audio also gives an empty reference.
        if (!Model().FindSequence(Entry()))
            return {};
        if (mediaType == model::kVideoMediaType)
            return ViewOfTrackGroup(Entry(), model::MediaKind::kVideo);
        if (mediaType == model::kAudioMediaType)
            return ViewOfTrackGroup(Entry(), model::MediaKind::kAudio);
        return {};
    }
    MK::ITrackItemSelectionRef GetCurrentSelection() const override
    {
        // Each call makes a new view, so two references from here are different objects over the
        // same selection; compare the items and not the pointers.
        return Model().FindSequence(Entry()) ? ViewOfSequenceSelection(Entry()) : MK::ITrackItemSelectionRef();
    }
    MK::IDVDLayoutTreeRef GetDVDLayoutTree() const override
    {
        // The layout tree comes from DVDAuthoring, keyed by this entry, and is asked for only
        // while the sequence exists.
        return Model().FindSequence(Entry()) ? DVDAuthoring::LayoutTreeOf(Entry()) : MK::IDVDLayoutTreeRef();
    }
};

}  // namespace

MK::ISequenceRef ViewOfSequence(EntryId sequence)
{
    return MK::ISequenceRef(new SequenceView(sequence));
}

}  // namespace host::views
