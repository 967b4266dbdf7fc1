/*
 * Gives the project model's interfaces short names for their counted references and for lists of
 * them. Because it only forward declares the interfaces, the interface headers can include it and
 * name one another in their signatures without including each other: a sequence returns a track
 * group and a group returns tracks, for example.
 */
#pragma once

#include <vector>

#include "kelcore/classref/InterfaceRef.h"
#include "kelcore/classref/Unknown.h"

namespace MK {

// These stay incomplete types here; code that calls through a reference must include the
// interface's own header.
class ISequence;
class ITrackGroup;
class IVideoTrackGroup;
class ITrack;
class IClipTrack;
class IAudioTrack;
class ITrackItem;
class IClipTrackItem;
class IChildClip;
class IMasterClip;
class IMedia;
class ITitlerMedia;
class IComponentOwner;
class IComponentChain;
class IComponent;
class IComponentParam;
class IProject;
class IProjectSettings;
class IProjectItem;
class IProjectItemContainer;
class IClipProjectItem;
class IVideoClip;
class IAudioClip;

// An alias, not a new type: Ref<ITrack> and InterfaceRef<ITrack> are interchangeable, which is why
// other headers can declare their references with InterfaceRef directly.
template <class T>
using Ref = kelcore::classref::InterfaceRef<T>;

using ISequenceRef = Ref<ISequence>;
using ITrackGroupRef = Ref<ITrackGroup>;
using IVideoTrackGroupRef = Ref<IVideoTrackGroup>;
using ITrackRef = Ref<ITrack>;
using IClipTrackRef = Ref<IClipTrack>;
using IAudioTrackRef = Ref<IAudioTrack>;
using ITrackItemRef = Ref<ITrackItem>;
using IClipTrackItemRef = Ref<IClipTrackItem>;
using IChildClipRef = Ref<IChildClip>;
using IMasterClipRef = Ref<IMasterClip>;
using IMediaRef = Ref<IMedia>;
using ITitlerMediaRef = Ref<ITitlerMedia>;
using IComponentOwnerRef = Ref<IComponentOwner>;
using IComponentChainRef = Ref<IComponentChain>;
using IComponentRef = Ref<IComponent>;
using IComponentParamRef = Ref<IComponentParam>;
using IProjectRef = Ref<IProject>;
using IProjectSettingsRef = Ref<IProjectSettings>;
using IProjectItemRef = Ref<IProjectItem>;
using IProjectItemContainerRef = Ref<IProjectItemContainer>;
using IClipProjectItemRef = Ref<IClipProjectItem>;
using IVideoClipRef = Ref<IVideoClip>;
using IAudioClipRef = Ref<IAudioClip>;

// The project model's lists are filled into a container the caller supplies.
using TrackList = std::vector<ITrackRef>;
using TrackItemList = std::vector<ITrackItemRef>;
using ComponentList = std::vector<IComponentRef>;
using ComponentParamList = std::vector<IComponentParamRef>;
using ProjectItemList = std::vector<IProjectItemRef>;

}  // namespace MK
