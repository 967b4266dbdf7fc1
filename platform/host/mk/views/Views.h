#pragma once

#include <cstddef>

#include "kelcore/classref/InterfaceRef.h"
#include "kelcore/classref/Unknown.h"
#include "mk/Refs.h"
#include "model/ProjectState.h"

// Host interfaces over entries of the model: how the host hands its objects out, and how tests
// get at the objects of a project they opened.
namespace host::views {

using model::EntryId;

MK::IProjectRef ViewOfProject(EntryId project);
MK::IProjectSettingsRef ViewOfProjectSettings(EntryId project);
MK::IProjectItemRef ViewOfProjectItem(EntryId item);
MK::ISequenceRef ViewOfSequence(EntryId sequence);
MK::ITrackGroupRef ViewOfTrackGroup(EntryId sequence, model::MediaKind media);
MK::ITrackRef ViewOfTrack(EntryId track);
MK::ITrackItemRef ViewOfTrackItem(EntryId item);
MK::IChildClipRef ViewOfChildClip(EntryId item);
MK::IMasterClipRef ViewOfMasterClip(EntryId masterClip);
MK::IMediaRef ViewOfMedia(EntryId masterClip, std::size_t index);
// The video or audio clip of a master clip: it answers as MK::IVideoClip or MK::IAudioClip.
kelcore::classref::InterfaceRef<kelcore::classref::Unknown> ViewOfMediaClip(EntryId masterClip, model::MediaKind media);
kelcore::classref::InterfaceRef<kelcore::classref::Unknown> ViewOfMediaContent(EntryId masterClip, std::size_t index);
MK::IComponentChainRef ViewOfComponentChain(EntryId owner);
MK::IComponentRef ViewOfComponent(EntryId component);
MK::IComponentParamRef ViewOfComponentParam(EntryId component, std::size_t index);

// The entry a host interface shows; kNoEntry for an empty reference or another object.
template <class T, class R>
EntryId EntryOf(kelcore::classref::InterfaceRef<T, R> const& object);

}  // namespace host::views

#include "mk/views/ModelView.h"

template <class T, class R>
host::views::EntryId host::views::EntryOf(kelcore::classref::InterfaceRef<T, R> const& object)
{
    ModelView const* const view = ViewBehind(object.Get());
    return view ? view->Entry() : model::kNoEntry;
}
