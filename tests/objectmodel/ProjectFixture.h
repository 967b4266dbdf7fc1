/*
 * Binds a ProjectObject to a freshly opened fixture project for script and C++ calls alike, and
 * finds master clips in the host's state by name.
 */
#pragma once

#include <boost/intrusive_ptr.hpp>

#include "DOM/project/ProjectObject.h"
#include "ObjectModelFixture.h"

namespace objectmodeltest {

// A project object bound to the open project, published as `project`.
class ProjectTest : public ObjectModelTest {
protected:
    // The project must be open before Initialize, which fails when there is none.
    void OpenAndBind(std::string const& fixture)
    {
        Open(fixture);
        project.reset(new KVR::DOM::ProjectObject);
        ASSERT_TRUE(project->Initialize());
        Publish("project", project);
    }

    // `which` picks among clips of equal name in project order, 0 being the first; other names do
    // not use it up.
    static host::model::MasterClip const& ClipNamed(kelcore::UTF16String const& name, std::size_t which = 0)
    {
        for (EntryId id : State().project.masterClips) {
            host::model::MasterClip const& clip = State().masterClips.at(id);
            if (clip.name == name && which-- == 0)
                return clip;
        }
        throw std::runtime_error("no such clip");
    }

    boost::intrusive_ptr<KVR::DOM::ProjectObject> project;
};

}  // namespace objectmodeltest
