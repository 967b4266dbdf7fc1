/*
 * Presents one media of a master clip: its file path, its content object, and the making and
 * running of actions that store titles. CreateTitleAction ties an action to this clip and
 * position, and Execute passes the same pair on, so an action made for another media is turned
 * down. The media itself is looked up through Find, not kept.
 */
#include "kelcore/utility/StringConversion.h"
#include "mk/IExecutor.h"
#include "mk/IMedia.h"
#include "mk/views/ModelView.h"
#include "mk/views/TitleAction.h"
#include "mk/views/Views.h"

namespace host::views {
namespace {

// One media of a master clip (the index is its position). A title's media runs the actions
// that store titles into it.
class MediaView : public CountedView<MK::IMedia, MK::IExecutor> {
public:
    using CountedView::CountedView;

    kelcore::UTF16String GetFilePath() const override
    {
        model::Media const* const media = Find();
        return media ? kelcore::utility::UTF8to16(media->path) : kelcore::UTF16String();
    }
    kelcore::classref::InterfaceRef<kelcore::classref::Unknown> GetMediaInterface() const override
    {
        return Find() ? ViewOfMediaContent(Entry(), Index())
                      : kelcore::classref::InterfaceRef<kelcore::classref::Unknown>();
    }
    MK::IActionRef CreateTitleAction(NF::BinaryData const& data) const override
    {
        return MakeTitleAction(Entry(), Index(), data);
    }
    std::int32_t Execute(MK::IActionRef const& action, std::int32_t, std::int32_t) override
    {
        return ExecuteTitleAction(action, Entry(), Index());
    }

protected:
    bool Supports(kelcore::classref::InterfaceID const& id) const override
    {
        // IMedia is granted even when the media is gone. IExecutor needs a media with a titler at
        // the moment of the query, so one view may refuse it now and grant it later.
        if (id != MK::IExecutor::kInterfaceID)
            return true;
        model::Media const* const media = Find();
        return media && media->titler;
    }

private:
    model::Media const* Find() const
    {
        model::MasterClip const* const clip = Model().FindMasterClip(Entry());
        return clip && Index() < clip->media.size() ? &clip->media[Index()] : nullptr;
    }
};

}  // namespace

MK::IMediaRef ViewOfMedia(EntryId masterClip, std::size_t index)
{
    return MK::IMediaRef(new MediaView(masterClip, index));
}

}  // namespace host::views
