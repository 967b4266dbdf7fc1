#include "mk/ISequence.h"
#include "mk/ITrackGroup.h"
#include "mk/views/ModelView.h"
#include "mk/views/SelectionViews.h"
#include "mk/views/Views.h"
#include "model/MediaTypes.h"

namespace host::views {
namespace {

class SequenceView : public CountedView<MK::ISequence> {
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
    MK::ITrackGroupRef GetTrackGroup(kelcore::utility::Guid const& mediaType) const override
    {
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
        return Model().FindSequence(Entry()) ? ViewOfSequenceSelection(Entry()) : MK::ITrackItemSelectionRef();
    }
};

}  // namespace

MK::ISequenceRef ViewOfSequence(EntryId sequence)
{
    return MK::ISequenceRef(new SequenceView(sequence));
}

}  // namespace host::views
