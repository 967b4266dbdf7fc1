/*
 * Answers for the settings of the open project by reading the model's project state at each call.
 * The settings view compares its entry with the open project's id, while the video settings it
 * hands out read the rate from whichever project is open.
 */
#include "mk/IProjectSettings.h"
#include "mk/views/ModelView.h"
#include "mk/ProjectDisplay.h"
#include "mk/views/Views.h"

namespace host::views {
namespace {

// The video settings of the open project: the rate of its active sequence, or the host's
// default without one.
class VideoSettingsView : public CountedView<MK::IVideoSettings> {
public:
    using CountedView::CountedView;

    kelmediatypes::FrameRate GetFrameRate() const override
    {
        model::ProjectState const* const state = Model().Project();
        // Without an open project the rate is zero, which differs from the default given when a
        // project has no active sequence.
        if (!state)
            return kelmediatypes::kFrameRate_Zero;
        // An active sequence id that is not in the map ends in the same default rate as having no
        // active sequence.
        auto const sequence = state->sequences.find(state->project.activeSequence);
        return sequence == state->sequences.end() ? kelmediatypes::kFrameRate_VideoNTSC
                                                  : kelmediatypes::FrameRate(sequence->second.videoFrameDuration);
    }
};

// The settings of the project (the entry is the project's).
class ProjectSettingsView : public CountedView<MK::IProjectSettings> {
public:
    using CountedView::CountedView;

    kelcore::UTF16String GetProjectName() const override
    {
        model::ProjectState const* const state = Model().Project();
        // The id check keeps a view of an earlier project from giving the name of the one opened
        // after it.
        return state && state->project.id == Entry() ? state->project.name : kelcore::UTF16String();
    }

    MK::IVideoSettingsRef GetVideoSettings() const override
    {
        model::ProjectState const* const state = Model().Project();
        return state && state->project.id == Entry() ? MK::IVideoSettingsRef(new VideoSettingsView(Entry()))
                                                     : MK::IVideoSettingsRef();
    }

    kelmediatypes::TimeDisplay GetTimeDisplay() const override { return ProjectDisplay::GetTimeDisplay(); }
};

}  // namespace

MK::IProjectSettingsRef ViewOfProjectSettings(EntryId project)
{
    return MK::IProjectSettingsRef(new ProjectSettingsView(project));
}

}  // namespace host::views
