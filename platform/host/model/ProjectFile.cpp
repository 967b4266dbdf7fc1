#include "model/ProjectFile.h"

#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>

#include <nlohmann/json.hpp>

#include "kelcore/utility/StringConversion.h"
#include "model/HostModel.h"
#include "model/MediaTypes.h"
#include "model/ParameterTypes.h"

namespace host::model {
namespace {

using Json = nlohmann::ordered_json;
using kelcore::utility::UTF16toStdString;
using kelcore::utility::UTF8to16;

char const kFormatName[] = "vn-project";
int const kFormatVersion = 1;

struct NamedValue {
  char const* text;
  int value;
};

NamedValue const kItemKinds[] = {{"gap", kItemGap},         {"clip", kItemClip},         {"transition", kItemTransition},
                                 {"preview", kItemPreview}, {"feedback", kItemFeedback}};
NamedValue const kRoles[] = {{"none", int(TrackRole::kNone)},
                             {"narration", int(TrackRole::kNarration)},
                             {"soundtrack", int(TrackRole::kSoundtrack)}};
NamedValue const kChannels[] = {{"mono", kChannelMono}, {"stereo", kChannelStereo}, {"5.1", kChannel51}};
NamedValue const kInterpolations[] = {{"linear", int(Interpolation::kLinear)}, {"hold", int(Interpolation::kHold)}};
NamedValue const kModuleKinds[] = {{"videoFilter", int(ModuleKind::kVideoFilter)},
                                   {"audioFilter", int(ModuleKind::kAudioFilter)},
                                   {"videoTransition", int(ModuleKind::kVideoTransition)},
                                   {"audioTransition", int(ModuleKind::kAudioTransition)}};

template <std::size_t N>
char const* NameOf(NamedValue const (&table)[N], int value) {
  for (NamedValue const& entry : table)
    if (entry.value == value) return entry.text;
  return nullptr;
}

// Reads one JSON document into a project, naming the place of the first thing that is wrong.
class Reader {
 public:
  Reader(HostModel& model, std::string path) : mModel(model) { mState.project.path = std::move(path); }

  ProjectState Read(Json const& document) {
    Expect(document.is_object(), "", "the document must be an object");
    Expect(document.value("format", "") == kFormatName, "format", std::string("must be \"") + kFormatName + "\"");
    Expect(Integer(document, "version", "", kFormatVersion) == kFormatVersion, "version", "must be 1");
    mState.project.id = mModel.NewId();
    mState.project.name = Text(document, "name", "", u"Untitled");
    for (Json const& clip : Array(document, "clips", "")) ReadClip(clip, Place("clips", mState.project.masterClips.size()));
    for (Json const& sequence : Array(document, "sequences", ""))
      ReadSequence(sequence, Place("sequences", mState.project.sequences.size()));
    std::size_t const active = static_cast<std::size_t>(Integer(document, "activeSequence", "", 0));
    if (!mState.project.sequences.empty()) {
      Expect(active < mState.project.sequences.size(), "activeSequence", "names no sequence");
      mState.project.activeSequence = mState.project.sequences[active];
    }
    if (document.contains("modules")) {
      Catalogue catalogue;
      for (Json const& module : Array(document, "modules", ""))
        catalogue.modules.push_back(ReadModule(module, Place("modules", catalogue.modules.size())));
      mCatalogue = std::move(catalogue);
    }
    return std::move(mState);
  }

  std::optional<Catalogue>& Modules() { return mCatalogue; }

 private:
  static std::string Place(std::string const& where, std::size_t index) {
    return where + "[" + std::to_string(index) + "]";
  }
  static std::string Join(std::string const& where, char const* key) { return where.empty() ? key : where + "." + key; }

  [[noreturn]] static void Fail(std::string const& where, std::string const& what) {
    throw ProjectFileError("project file: " + (where.empty() ? std::string() : where + ": ") + what);
  }
  static void Expect(bool ok, std::string const& where, std::string const& what) {
    if (!ok) Fail(where, what);
  }

  static Json const& Array(Json const& object, char const* key, std::string const& where) {
    static Json const kEmpty = Json::array();
    if (!object.contains(key)) return kEmpty;
    Json const& value = object.at(key);
    Expect(value.is_array(), Join(where, key), "must be a list");
    return value;
  }
  static kelcore::UTF16String Text(Json const& object, char const* key, std::string const& where,
                                   kelcore::UTF16String const& fallback) {
    if (!object.contains(key)) return fallback;
    Json const& value = object.at(key);
    Expect(value.is_string(), Join(where, key), "must be a text");
    return UTF8to16(value.get<std::string>());
  }
  static std::int64_t Integer(Json const& object, char const* key, std::string const& where, std::int64_t fallback) {
    if (!object.contains(key)) return fallback;
    Json const& value = object.at(key);
    Expect(value.is_number_integer(), Join(where, key), "must be a whole number");
    return value.get<std::int64_t>();
  }
  static bool Flag(Json const& object, char const* key, std::string const& where) {
    if (!object.contains(key)) return false;
    Json const& value = object.at(key);
    Expect(value.is_boolean(), Join(where, key), "must be true or false");
    return value.get<bool>();
  }
  template <std::size_t N>
  static int Named(Json const& object, char const* key, std::string const& where, NamedValue const (&table)[N],
                   int fallback) {
    if (!object.contains(key)) return fallback;
    Json const& value = object.at(key);
    if (value.is_string())
      for (NamedValue const& entry : table)
        if (value.get<std::string>() == entry.text) return entry.value;
    Fail(Join(where, key), "is not one of the known names");
  }

  void ReadClip(Json const& clip, std::string const& where) {
    Expect(clip.is_object(), where, "must be an object");
    MasterClip master;
    master.id = mModel.NewId();
    master.key = UTF16toStdString(Text(clip, "key", where, u""));
    Expect(!master.key.empty(), Join(where, "key"), "is missing");
    Expect(mClipsByKey.count(master.key) == 0, Join(where, "key"), "is used twice");
    master.name = Text(clip, "name", where, UTF8to16(master.key));
    Json const& media = Array(clip, "media", where);
    for (std::size_t i = 0; i < media.size(); ++i) {
      std::string const at = Place(Join(where, "media"), i);
      Expect(media[i].is_object(), at, "must be an object");
      Media entry;
      entry.path = UTF16toStdString(Text(media[i], "path", at, u""));
      entry.titler = media[i].contains("title");
      entry.titleText = Text(media[i], "title", at, u"");
      master.media.push_back(std::move(entry));
    }
    mClipsByKey[master.key] = master.id;
    mState.project.masterClips.push_back(master.id);
    mState.masterClips[master.id] = std::move(master);
  }

  void ReadSequence(Json const& json, std::string const& where) {
    Expect(json.is_object(), where, "must be an object");
    Sequence sequence;
    sequence.id = mModel.NewId();
    sequence.name = Text(json, "name", where, u"Sequence");
    if (json.contains("guid")) {
      auto const guid = kelcore::utility::Guid::TryParse(Text(json, "guid", where, u""));
      Expect(guid.has_value(), Join(where, "guid"), "is no GUID");
      sequence.guid = *guid;
    } else {
      sequence.guid = kelcore::utility::Guid::Create();
    }
    for (MediaKind media : {MediaKind::kVideo, MediaKind::kAudio}) {
      char const* const key = media == MediaKind::kVideo ? "videoTracks" : "audioTracks";
      Json const& tracks = Array(json, key, where);
      for (std::size_t i = 0; i < tracks.size(); ++i)
        sequence.TracksOf(media).push_back(ReadTrack(tracks[i], Place(Join(where, key), i), sequence.id, media));
    }
    mState.project.sequences.push_back(sequence.id);
    mState.sequences[sequence.id] = std::move(sequence);
  }

  EntryId ReadTrack(Json const& json, std::string const& where, EntryId sequence, MediaKind media) {
    Expect(json.is_object(), where, "must be an object");
    Track track;
    track.id = mModel.NewId();
    track.sequence = sequence;
    track.media = media;
    track.name = Text(json, "name", where, u"");
    track.role = static_cast<TrackRole>(Named(json, "role", where, kRoles, int(TrackRole::kNone)));
    track.channelType = Named(json, "channels", where, kChannels, kChannelStereo);
    track.autoDuckCriteria = static_cast<std::int32_t>(Integer(json, "autoDuck", where, 0));
    Json const& components = Array(json, "components", where);
    for (std::size_t i = 0; i < components.size(); ++i)
      track.components.push_back(ReadComponent(components[i], Place(Join(where, "components"), i), track.id));
    Json const& items = Array(json, "items", where);
    for (std::size_t i = 0; i < items.size(); ++i)
      track.items.push_back(ReadItem(items[i], Place(Join(where, "items"), i), track.id, media));
    mState.tracks[track.id] = track;
    SortTrackItems(mState, mState.tracks[track.id]);
    return track.id;
  }

  EntryId ReadItem(Json const& json, std::string const& where, EntryId trackId, MediaKind media) {
    Expect(json.is_object(), where, "must be an object");
    TrackItem item;
    item.id = mModel.NewId();
    item.track = trackId;
    if (json.contains("kind") && json.at("kind").is_number_integer())
      item.kind = json.at("kind").get<std::int32_t>();
    else
      item.kind = Named(json, "kind", where, kItemKinds, kItemClip);
    item.start = Integer(json, "start", where, 0);
    item.end = Integer(json, "end", where, item.start);
    Expect(item.start <= item.end, Join(where, "end"), "lies before the start");
    item.mediaType = MediaTypeOf(media);
    if (json.contains("mediaType")) {
      kelcore::UTF16String const text = Text(json, "mediaType", where, u"");
      if (text == u"video") {
        item.mediaType = kVideoMediaType;
      } else if (text == u"audio") {
        item.mediaType = kAudioMediaType;
      } else {
        auto const guid = kelcore::utility::Guid::TryParse(text);
        Expect(guid.has_value(), Join(where, "mediaType"), "must be video, audio or a GUID");
        item.mediaType = *guid;
      }
    }
    if (json.contains("clip")) {
      std::string const key = UTF16toStdString(Text(json, "clip", where, u""));
      auto const master = mClipsByKey.find(key);
      Expect(master != mClipsByKey.end(), Join(where, "clip"), "names no clip of the project");
      item.childClip = ChildClip{Text(json, "name", where, mState.masterClips.at(master->second).name), master->second};
    }
    Json const& components = Array(json, "components", where);
    for (std::size_t i = 0; i < components.size(); ++i)
      item.components.push_back(ReadComponent(components[i], Place(Join(where, "components"), i), item.id));
    item.autoEditMovie = Flag(json, "autoEditMovie", where);
    item.smartTrimValid = Flag(json, "smartTrim", where);
    mState.items[item.id] = item;
    return item.id;
  }

  EntryId ReadComponent(Json const& json, std::string const& where, EntryId owner) {
    Expect(json.is_object(), where, "must be an object");
    Component component;
    component.id = mModel.NewId();
    component.owner = owner;
    component.displayName = Text(json, "name", where, u"");
    component.componentId = static_cast<std::uint32_t>(Integer(json, "id", where, std::int64_t(component.id)));
    Json const& params = Array(json, "params", where);
    for (std::size_t i = 0; i < params.size(); ++i)
      component.params.push_back(ReadParameter(params[i], Place(Join(where, "params"), i)));
    mState.components[component.id] = component;
    return component.id;
  }

  static ParameterValue ReadValue(Json const& value, std::string const& where) {
    if (value.is_boolean()) return {value.get<bool>() ? 1.0 : 0.0};
    if (value.is_number()) return {value.get<double>()};
    Expect(value.is_array(), where, "must be a number, true or false, or a list of numbers");
    ParameterValue numbers;
    for (Json const& number : value) {
      Expect(number.is_number(), where, "must be a list of numbers");
      numbers.push_back(number.get<double>());
    }
    return numbers;
  }

  static Parameter ReadParameter(Json const& json, std::string const& where) {
    Expect(json.is_object(), where, "must be an object");
    Parameter parameter;
    parameter.name = Text(json, "name", where, u"");
    parameter.type = static_cast<std::int32_t>(Integer(json, "type", where, kParamNone));
    if (json.contains("value")) parameter.value = ReadValue(json.at("value"), Join(where, "value"));
    Json const& keyframes = Array(json, "keyframes", where);
    for (std::size_t i = 0; i < keyframes.size(); ++i) {
      std::string const at = Place(Join(where, "keyframes"), i);
      Expect(keyframes[i].is_object(), at, "must be an object");
      Keyframe key;
      key.ticks = Integer(keyframes[i], "time", at, 0);
      Expect(parameter.keyframes.empty() || parameter.keyframes.back().ticks < key.ticks, Join(at, "time"),
             "must come after the keyframe before it");
      Expect(keyframes[i].contains("value"), Join(at, "value"), "is missing");
      key.value = ReadValue(keyframes[i].at("value"), Join(at, "value"));
      key.interpolation = static_cast<Interpolation>(
          Named(keyframes[i], "interpolation", at, kInterpolations, int(Interpolation::kLinear)));
      parameter.keyframes.push_back(std::move(key));
    }
    return parameter;
  }

  EffectModule ReadModule(Json const& json, std::string const& where) {
    Expect(json.is_object(), where, "must be an object");
    EffectModule module;
    module.id = mModel.NewId();
    module.kind = static_cast<ModuleKind>(Named(json, "kind", where, kModuleKinds, int(ModuleKind::kVideoFilter)));
    module.name = Text(json, "name", where, u"");
    Json const& channels = Array(json, "channels", where);
    for (std::size_t i = 0; i < channels.size(); ++i) {
      Json const wrapped = {{"channel", channels[i]}};
      module.channelTypes.push_back(Named(wrapped, "channel", Place(Join(where, "channels"), i), kChannels, 0));
    }
    Json const& params = Array(json, "params", where);
    for (std::size_t i = 0; i < params.size(); ++i)
      module.params.push_back(ReadParameter(params[i], Place(Join(where, "params"), i)));
    return module;
  }

  HostModel& mModel;
  ProjectState mState;
  std::map<std::string, EntryId> mClipsByKey;
  std::optional<Catalogue> mCatalogue;
};

// The value in the form Reader::ReadValue reads: a plain number for one, a list otherwise.
Json WriteValue(ParameterValue const& value) {
  if (value.size() == 1) return value.front();
  Json list = Json::array();
  for (double number : value) list.push_back(number);
  return list;
}

Json WriteParameter(Parameter const& parameter) {
  Json json = {{"name", UTF16toStdString(parameter.name)}, {"type", parameter.type}};
  if (!parameter.value.empty()) json["value"] = WriteValue(parameter.value);
  if (!parameter.keyframes.empty()) {
    Json keyframes = Json::array();
    for (Keyframe const& key : parameter.keyframes)
      keyframes.push_back({{"time", key.ticks},
                           {"value", WriteValue(key.value)},
                           {"interpolation", NameOf(kInterpolations, int(key.interpolation))}});
    json["keyframes"] = std::move(keyframes);
  }
  return json;
}

Json WriteParameters(std::vector<Parameter> const& params) {
  Json list = Json::array();
  for (Parameter const& parameter : params) list.push_back(WriteParameter(parameter));
  return list;
}

Json WriteComponents(ProjectState const& state, std::vector<EntryId> const& chain) {
  Json list = Json::array();
  for (EntryId id : chain) {
    Component const& component = state.components.at(id);
    list.push_back({{"name", UTF16toStdString(component.displayName)},
                    {"id", component.componentId},
                    {"params", WriteParameters(component.params)}});
  }
  return list;
}

Json WriteItem(ProjectState const& state, TrackItem const& item, MediaKind media) {
  Json json;
  if (char const* const kind = NameOf(kItemKinds, item.kind))
    json["kind"] = kind;
  else
    json["kind"] = item.kind;
  json["start"] = item.start;
  json["end"] = item.end;
  if (item.mediaType != MediaTypeOf(media)) {
    if (item.mediaType == kVideoMediaType)
      json["mediaType"] = "video";
    else if (item.mediaType == kAudioMediaType)
      json["mediaType"] = "audio";
    else
      json["mediaType"] = item.mediaType.AsStdString();
  }
  if (item.childClip) {
    MasterClip const& master = state.masterClips.at(item.childClip->masterClip);
    json["clip"] = master.key;
    if (item.childClip->name != master.name) json["name"] = UTF16toStdString(item.childClip->name);
  }
  if (!item.components.empty()) json["components"] = WriteComponents(state, item.components);
  if (item.autoEditMovie) json["autoEditMovie"] = true;
  if (item.smartTrimValid) json["smartTrim"] = true;
  return json;
}

Json WriteTrack(ProjectState const& state, Track const& track) {
  Json json = {{"name", UTF16toStdString(track.name)}};
  if (track.role != TrackRole::kNone) json["role"] = NameOf(kRoles, int(track.role));
  if (track.media == MediaKind::kAudio) {
    json["channels"] = NameOf(kChannels, track.channelType) ? NameOf(kChannels, track.channelType) : "stereo";
    json["autoDuck"] = track.autoDuckCriteria;
    json["components"] = WriteComponents(state, track.components);
  }
  Json items = Json::array();
  for (EntryId id : track.items) items.push_back(WriteItem(state, state.items.at(id), track.media));
  json["items"] = std::move(items);
  return json;
}

}  // namespace

ProjectState ProjectFile::Parse(std::string const& text, HostModel& model, std::string const& path) {
  Json document;
  try {
    document = Json::parse(text);
  } catch (Json::exception const& error) {
    throw ProjectFileError(std::string("project file: not JSON: ") + error.what());
  }
  Reader reader(model, path);
  ProjectState state = reader.Read(document);
  if (reader.Modules()) model.SetModules(std::move(*reader.Modules()));
  return state;
}

ProjectState ProjectFile::Read(std::string const& path, HostModel& model) {
  std::ifstream file(path, std::ios::binary);
  if (!file) throw ProjectFileError("project file: cannot open " + path);
  std::ostringstream text;
  text << file.rdbuf();
  return Parse(text.str(), model, path);
}

std::string ProjectFile::Format(ProjectState const& state, HostModel const& model) {
  Json document = {{"format", kFormatName}, {"version", kFormatVersion}, {"name", UTF16toStdString(state.project.name)}};
  Json clips = Json::array();
  for (EntryId id : state.project.masterClips) {
    MasterClip const& master = state.masterClips.at(id);
    Json media = Json::array();
    for (Media const& entry : master.media) {
      Json json = Json::object();
      if (!entry.path.empty()) json["path"] = entry.path;
      if (entry.titler) json["title"] = UTF16toStdString(entry.titleText);
      media.push_back(std::move(json));
    }
    clips.push_back({{"key", master.key}, {"name", UTF16toStdString(master.name)}, {"media", std::move(media)}});
  }
  document["clips"] = std::move(clips);
  Json sequences = Json::array();
  std::size_t active = 0;
  for (std::size_t i = 0; i < state.project.sequences.size(); ++i) {
    Sequence const& sequence = state.sequences.at(state.project.sequences[i]);
    if (sequence.id == state.project.activeSequence) active = i;
    Json json = {{"name", UTF16toStdString(sequence.name)}, {"guid", sequence.guid.AsStdString()}};
    for (MediaKind media : {MediaKind::kVideo, MediaKind::kAudio}) {
      Json tracks = Json::array();
      for (EntryId id : sequence.TracksOf(media)) tracks.push_back(WriteTrack(state, state.tracks.at(id)));
      json[media == MediaKind::kVideo ? "videoTracks" : "audioTracks"] = std::move(tracks);
    }
    sequences.push_back(std::move(json));
  }
  document["sequences"] = std::move(sequences);
  document["activeSequence"] = active;
  Json modules = Json::array();
  for (EffectModule const& module : model.Modules().modules) {
    Json json = {{"kind", NameOf(kModuleKinds, int(module.kind))}, {"name", UTF16toStdString(module.name)}};
    if (!module.channelTypes.empty()) {
      Json channels = Json::array();
      for (std::int32_t channel : module.channelTypes) channels.push_back(NameOf(kChannels, channel));
      json["channels"] = std::move(channels);
    }
    if (!module.params.empty()) json["params"] = WriteParameters(module.params);
    modules.push_back(std::move(json));
  }
  document["modules"] = std::move(modules);
  return document.dump(2) + "\n";
}

void ProjectFile::Write(ProjectState const& state, HostModel const& model, std::string const& path) {
  std::string const text = Format(state, model);
  std::string const temporary = path + ".saving";
  {
    std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
    if (!file) throw ProjectFileError("project file: cannot write " + temporary);
    file << text;
    file.flush();
    if (!file) {
      std::remove(temporary.c_str());
      throw ProjectFileError("project file: cannot write " + temporary);
    }
  }
  if (std::rename(temporary.c_str(), path.c_str()) != 0) {
    std::remove(temporary.c_str());
    throw ProjectFileError("project file: cannot replace " + path);
  }
}

}  // namespace host::model
