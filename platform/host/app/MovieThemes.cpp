/*
 * Dresses the active sequence in an installed theme: it stores the theme, removes the titles of an
 * earlier one, puts transitions on the cuts of the first video track and places the opening and
 * closing titles, all in one edit. Applying again replaces the titles, which are recognized by
 * their clip keys, while existing transitions stay and block new ones over them.
 */
#include "app/MovieThemes.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "app/ThemesAndTagging.h"
#include "app/Titles.h"
#include "base/HostLog.h"
#include "kelcore/utility/StringConversion.h"
#include "kelmediatypes/FrameRate.h"
#include "lt/ListChanges.h"
#include "model/HostModel.h"
#include "model/TrackLayout.h"

namespace host {
namespace {

using model::EntryId;
using model::ProjectState;

// How each theme looks; an installed theme without a row here looks like the first.
struct ThemeLook {
    char16_t const* name;
    char16_t const* transition;  // the video transition module it puts on cuts
    char16_t const* font;
    double size;
    char16_t const* animation;
};
// The order matters for the first row alone, which LookOf returns for names not listed.
ThemeLook const kLooks[] = {
    {u"Travel", u"Cross Dissolve", u"Serif", 72.0, u"Slide Up"},
    {u"Birthday", u"Dip to Black", u"Script", 80.0, u"Typewriter"},
    {u"Wedding", u"Cross Dissolve", u"Script", 72.0, u"Fade In"},
    {u"Vintage", u"Dip to Black", u"Mono", 60.0, u"Typewriter"},
};

// A theme's titles are found again by their clips' keys (which the project file keeps).
char const kThemeTitleKeyPrefix[] = "theme-title";
constexpr std::size_t kMainTrack = 0;
// The transition of speed 1 lasts this many frames; speed n makes it n times shorter.
constexpr std::int64_t kSlowestTransitionFrames = 60;
constexpr std::uint32_t kEveryOtherCut = 1;

ThemeLook const& LookOf(kelcore::UTF16String const& theme)
{
    for (ThemeLook const& look : kLooks)
        if (theme == look.name)
            return look;
    return kLooks[0];
}

bool IsThemeTitle(ProjectState const& state, model::TrackItem const& item)
{
    if (!item.childClip)
        return false;
    auto const clip = state.masterClips.find(item.childClip->masterClip);
    // Tests for the prefix at the very start of the key, so keys that continue after it match as
    // well.
    return clip != state.masterClips.end() && clip->second.key.rfind(kThemeTitleKeyPrefix, 0) == 0;
}

void RemoveThemeTitles(model::HostModel& hostModel, ProjectState& state, EntryId sequence)
{
    std::vector<EntryId> const tracks = std::as_const(state).sequences.at(sequence).videoTracks;
    for (EntryId track : tracks) {
        // The ids are collected first because erasing items while walking the track's list would
        // change the list underfoot. Tracks without theme titles are not settled again.
        std::vector<EntryId> titles;
        for (EntryId id : std::as_const(state).tracks.at(track).items)
            if (IsThemeTitle(state, std::as_const(state).items.at(id)))
                titles.push_back(id);
        if (titles.empty())
            continue;
        model::EraseItems(state, titles);
        model::SettleTrack(hostModel, state, track);
    }
}

model::TitleTemplate ThemeTitle(ThemeLook const& look, kelcore::UTF16String const& text)
{
    // What is not overridden here, the duration included, comes from the default still title;
    // Apply uses that duration to position the closing title.
    model::TitleTemplate title = Titles::DefaultTitle(model::TitleMotion::kStill);
    title.name = title.text = text;
    title.properties.fontFamily = look.font;
    title.properties.size = look.size;
    title.properties.animation = look.animation;
    return title;
}

// Puts the transition module on the cuts of the track as the theme's speed and intensity say.
bool AddTransitions(model::HostModel& hostModel, ProjectState& state, EntryId trackId, model::MovieTheme const& theme,
    std::int64_t frame)
{
    // Intensity 0 means plain cuts, which is a success and not a refusal.
    if (theme.intensity == 0)
        return true;
    model::EffectModule const* module = nullptr;
    for (model::EffectModule const& candidate : hostModel.Modules().modules)
        if (candidate.kind == model::ModuleKind::kVideoTransition
            && (!module || candidate.name == LookOf(theme.name).transition))
            module = &candidate;
    if (!module)
        return true;  // a host without transitions cuts
    // Dividing before multiplying keeps the length a whole number of frames: speed 7 gives 60 / 7
    // = 8 frames. A speed below 1 counts as 1.
    std::int64_t const length = kSlowestTransitionFrames / std::max<std::int64_t>(theme.speed, 1) * frame;
    // Collected up front because the loop below adds transitions to the same track.
    std::vector<EntryId> clips;
    for (EntryId id : std::as_const(state).tracks.at(trackId).items)
        if (std::as_const(state).items.at(id).kind == MK::kTrackItemType_Clip)
            clips.push_back(id);
    std::size_t cut = 0;
    for (std::size_t i = 1; i < clips.size(); ++i) {
        model::TrackItem const left = std::as_const(state).items.at(clips[i - 1]);
        model::TrackItem const right = std::as_const(state).items.at(clips[i]);
        // Neighbours with a gap between them have no cut to cover.
        if (left.end != right.start)
            continue;
        // With intensity 1 the first cut gets a transition, the second none, the third one again.
        // Cuts rejected below for other reasons are counted too, so the pattern does not shift
        // when the theme is applied again; other intensities take every cut.
        bool const skipped = theme.intensity == kEveryOtherCut && cut++ % 2 == 1;
        // Centred on the cut: a cut at 1000 and a length of 301 give 850 to 1151. The end is
        // derived from the start so that an odd length loses nothing to the halving.
        std::int64_t const start = left.end - length / 2;
        std::int64_t const end = start + length;
        bool covered = false;
        for (EntryId id : std::as_const(state).tracks.at(trackId).items) {
            model::TrackItem const& other = std::as_const(state).items.at(id);
            // Transitions that merely touch do not overlap. Those added earlier in this loop are
            // seen as well, since they are already on the track.
            covered
                = covered || (other.kind == MK::kTrackItemType_Transition && other.start < end && start < other.end);
        }
        // The transition has to fit inside the two clips it joins; a clip too short for it keeps a
        // plain cut.
        if (skipped || covered || start < left.start || end > right.end)
            continue;
        model::TrackItem transition;
        // Needed before the component is made, which is given this id.
        transition.id = hostModel.NewId();
        transition.track = trackId;
        transition.kind = MK::kTrackItemType_Transition;
        transition.start = start;
        transition.end = end;
        transition.mediaType = left.mediaType;
        model::Component component = model::ComponentFromModule(hostModel, *module, transition.id);
        transition.components.push_back(component.id);
        state.components.emplace(component.id, std::move(component));
        // The track gets the id before the item is moved into the state.
        state.tracks.at(trackId).items.push_back(transition.id);
        state.items.emplace(transition.id, std::move(transition));
    }
    return model::SettleTrack(hostModel, state, trackId);
}

// The end of the last item that takes room on the track; 0 for none.
std::int64_t TrackEnd(ProjectState const& state, EntryId track)
{
    std::int64_t end = 0;
    for (EntryId id : state.tracks.at(track).items)
        if (model::TakesRoom(state.items.at(id)))
            end = std::max(end, state.items.at(id).end);
    return end;
}

}  // namespace

bool MovieThemes::Apply(model::MovieTheme const& theme)
{
    HostLog::Instance().Record("host::MovieThemes::Apply", {kelcore::utility::UTF16toStdString(theme.name)});
    // Checked ahead of the edit, so an unknown theme leaves the project alone; the attempt is
    // logged all the same.
    if (!ThemesAndTagging::Instance().installedThemes.count(theme.name))
        return false;
    model::HostModel& hostModel = model::HostModel::Instance();
    ThemeLook const& look = LookOf(theme.name);
    // Created before the edit and announced after it, whether or not the edit was accepted.
    LT::ListChanges const changes;
    bool const applied = hostModel.Edit([&](ProjectState& state) {
        EntryId const sequence = state.project.activeSequence;
        if (!std::as_const(state).sequences.count(sequence))
            return false;
        state.sequences.at(sequence).movieTheme = theme;
        // Done before the end of the track is measured, so that old titles cannot count towards
        // it.
        RemoveThemeTitles(hostModel, state, sequence);
        model::Sequence const& shown = std::as_const(state).sequences.at(sequence);
        // Without a video track the theme is only stored on the sequence, and that counts as
        // applied.
        if (shown.videoTracks.size() <= kMainTrack)
            return true;
        EntryId const main = shown.videoTracks[kMainTrack];
        if (!AddTransitions(hostModel, state, main, theme, shown.videoFrameDuration))
            return false;
        // Measured before the opening title is placed, so the closing title follows the movie's
        // own end.
        std::int64_t const end = TrackEnd(state, main);
        // A title that cannot be placed refuses the whole edit, transitions included.
        if (!theme.openingTitle.empty()
            && Titles::Place(hostModel, state, sequence, ThemeTitle(look, theme.openingTitle), 0, kThemeTitleKeyPrefix)
                == model::kNoEntry)
            return false;
        if (!theme.closingTitle.empty()) {
            model::TitleTemplate const closing = ThemeTitle(look, theme.closingTitle);
            // The closing title ends with the movie: an end of 1000 and a duration of 300 start it
            // at 700. A movie shorter than the title starts it at 0.
            std::int64_t const start = std::max<std::int64_t>(0, end - closing.duration);
            if (Titles::Place(hostModel, state, sequence, closing, start, kThemeTitleKeyPrefix) == model::kNoEntry)
                return false;
        }
        return true;
    });
    changes.Announce();
    return applied;
}

kelcore::UTF16String MovieThemes::ThemeAt(kelcore::UTF16String const& location)
{
    // Either kind of slash ends the folder part, and only the last extension is dropped:
    // "themes/Travel.xml" gives "Travel". A name whose only dot comes first is kept whole.
    std::size_t const slash = location.find_last_of(u"/\\");
    kelcore::UTF16String name = slash == kelcore::UTF16String::npos ? location : location.substr(slash + 1);
    std::size_t const dot = name.find_last_of(u'.');
    if (dot != kelcore::UTF16String::npos && dot > 0)
        name.resize(dot);
    return ThemesAndTagging::Instance().installedThemes.count(name) ? name : kelcore::UTF16String();
}

}  // namespace host
