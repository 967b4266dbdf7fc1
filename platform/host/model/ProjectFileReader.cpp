/*
 * Builds a ProjectState from a parsed JSON document and throws ProjectFileError, with the place of
 * the value, at the first one that does not fit. Small helpers fetch a member, apply its default
 * and check it; the reader's methods combine them for clips, sequences, tracks, items and bins.
 * Later sections look up what earlier ones recorded: clips by key, track items in file order, and
 * sequences by index. The result grows in mState and is moved out at the end, so one reader serves
 * one document.
 */
#include "model/ProjectFileReader.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <tuple>
#include <unordered_set>
#include <utility>

#include "kelcore/utility/StringConversion.h"
#include "kelmediatypes/FrameRate.h"
#include "model/HostModel.h"
#include "model/MediaDefaults.h"
#include "model/MediaTypes.h"
#include "model/ParameterTypes.h"
#include "model/ProjectFile.h"
#include "model/ProjectFileNames.h"

namespace host::model {
namespace {

using Json = ProjectFileReader::Json;
using Place = ProjectFileReader::Place;
using kelcore::utility::UTF8to16;
using namespace file_names;

// A place longer than this many links shows its first and last links only.
constexpr std::size_t kPlaceLinksShown = 16;

// Being marked as never returning lets a function with a result, such as NamedValueOf, end in a
// call to this without a return after it.
[[noreturn]] void Fail(Place const& where, std::string const& what)
{
    // The document itself renders as an empty place, so its message reads "project file: the
    // document must be an object", without a stray colon.
    std::string const place = where.Text();
    throw ProjectFileError("project file: " + (place.empty() ? std::string() : place + ": ") + what);
}
void Expect(bool ok, Place const& where, char const* what)
{
    // The place becomes text only on failure, so the many checks that pass build no strings.
    // Messages that must be put together call Fail directly.
    if (!ok)
        Fail(where, what);
}

// The ranges whole numbers of the document are checked against.
struct Range {
    // Both ends belong to the range.
    std::int64_t low;
    std::int64_t high;
};
constexpr std::int64_t kInt64Max = std::numeric_limits<std::int64_t>::max();
constexpr Range kTimes {0, kInt64Max};    // ticks: never before the start of a sequence or clip
constexpr Range kIndexes {0, kInt64Max};  // of a list; checked against its size afterwards
// Starting at 1 keeps zero out of both halves of a rate, so [0, 1] is refused before any frame
// duration is computed from it.
constexpr Range kCounts {1, kInt64Max};   // frames and seconds of a rate
constexpr Range kPixels {1, std::numeric_limits<std::int32_t>::max()};  // the host hands sizes out as int32
// These limits, and the 32-bit ones below, are what allow callers to cast the checked number to a
// narrower type without losing anything.
constexpr Range kCodes {std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()};
constexpr Range kCriteria {0, std::numeric_limits<std::int32_t>::max()};
constexpr Range kIdentifiers {0, std::numeric_limits<std::uint32_t>::max()};
constexpr Range kUnsigned = kIdentifiers;  // a setting the host keeps as a 32-bit unsigned number

using simdjson::dom::element_type;

// Goes by how the parser stored the number, not by its value: 5 passes, while 5.0 and 5e0 are
// floating-point numbers and are refused. What is returned always lies within the range, and the
// callers' casts depend on that.
std::int64_t WholeNumber(Json value, Place const& where, Range range)
{
    element_type const type = value.type();
    if (type != element_type::INT64 && type != element_type::UINT64)
        Fail(where, "must be a whole number");
    bool inRange = false;
    std::int64_t number = 0;
    if (type == element_type::UINT64) {
        // Only numbers above the largest signed one are kept unsigned.
        std::uint64_t const unsignedNumber = value.get_uint64().value_unsafe();
        // Compared as unsigned numbers, because a cast to signed could turn a huge number into a
        // negative one. A bound below zero is handled before it is cast, since it would become
        // huge as well. For example, 9223372036854775808 is one more than kInt64Max and is out of
        // range even for kTimes.
        inRange = range.high >= 0 && unsignedNumber <= static_cast<std::uint64_t>(range.high)
            && (range.low <= 0 || unsignedNumber >= static_cast<std::uint64_t>(range.low));
        // The 0 is only a filler: a number out of range ends in Fail below and is never returned.
        number = inRange ? static_cast<std::int64_t>(unsignedNumber) : 0;
    } else {
        number = value.get_int64().value_unsafe();
        inRange = number >= range.low && number <= range.high;
    }
    if (!inRange)
        Fail(where, "must be a whole number from " + std::to_string(range.low) + " to " + std::to_string(range.high));
    return number;
}

// The list or object a value is known to be, by value: a reference into the parser's result
// would dangle once the result is gone.
simdjson::dom::array ListOf(Json value)
{
    // The error is dropped because callers have already checked that the value is a list. A new
    // caller must do the same, since nothing here reports another type.
    simdjson::dom::array list;
    [[maybe_unused]] simdjson::error_code const error = value.get_array().get(list);
    return list;
}
simdjson::dom::object MembersOf(Json value)
{
    // As with ListOf, the value must already be known to be an object.
    simdjson::dom::object members;
    [[maybe_unused]] simdjson::error_code const error = value.get_object().get(members);
    return members;
}

// The member of an object, or none when the object has none. A name given twice means its last
// value, as files written for the host have always been read.
std::optional<Json> Member(Json object, char const* key)
{
    // Goes through all members instead of stopping at the first match, which is what makes the
    // last one count: {"start": 1, "start": 5} gives 5. Each lookup therefore costs time in
    // proportion to the size of the object. A member that is null counts as present, so callers
    // that allow null have to test for it themselves.
    std::optional<Json> found;
    for (simdjson::dom::key_value_pair const member : MembersOf(object))
        if (member.key == key)
            found = member.value;
    return found;
}

// Calls each(value, place) for every entry of the list under key, in order; nothing when the
// object has no such member.
template <class Each>
void ForEach(Json object, char const* key, Place const& where, Each&& each)
{
    std::optional<Json> const value = Member(object, key);
    if (!value)
        return;
    // A member that is there but is no list, null included, is refused; only a missing one is
    // skipped.
    Expect(value->is_array(), Place(where, key), "must be a list");
    std::size_t index = 0;
    for (Json entry : ListOf(*value)) {
        // The index makes a fault in the third clip read "clips[2]". The place lives for one round
        // only and places point to their parents, so a callback must not keep it or a place made
        // from it.
        Place const at(where, key, index++);
        each(entry, at);
    }
}

std::optional<Json> Object(Json object, char const* key, Place const& where)
{
    // Only a missing member gives an empty result. A null is present and no object, so it is
    // refused.
    std::optional<Json> const value = Member(object, key);
    if (value)
        Expect(value->is_object(), Place(where, key), "must be an object");
    return value;
}

std::string_view TextOf(Json value, Place const& where)
{
    Expect(value.is_string(), where, "must be a text");
    // The view points into the parser's own storage. Callers copy or convert it while the parser
    // still holds this document.
    return value.get_string().value_unsafe();
}

kelcore::UTF16String Utf16(std::string_view text)
{
    return UTF8to16(text.data(), text.size());
}

// For texts the model keeps as UTF-8, such as clip keys and media paths.
std::string Utf8Text(Json object, char const* key, Place const& where, std::string const& fallback)
{
    std::optional<Json> const value = Member(object, key);
    return value ? std::string(TextOf(*value, Place(where, key))) : fallback;
}

kelcore::UTF16String Text(Json object, char const* key, Place const& where, kelcore::UTF16String const& fallback)
{
    // The fallback replaces a missing member only; an empty text in the document is taken as it
    // stands.
    std::optional<Json> const value = Member(object, key);
    return value ? Utf16(TextOf(*value, Place(where, key))) : fallback;
}

std::int64_t Integer(Json object, char const* key, Place const& where, Range range, std::int64_t fallback)
{
    std::optional<Json> const value = Member(object, key);
    // The range applies to numbers from the document. The fallback is returned unchecked, so it
    // may be a marker that lies outside the range.
    return value ? WholeNumber(*value, Place(where, key), range) : fallback;
}

// For numbers whose absence means something that no number could stand for, such as a clip without
// an in point.
std::optional<std::int64_t> OptionalInteger(Json object, char const* key, Place const& where, Range range)
{
    std::optional<Json> const value = Member(object, key);
    if (!value)
        return std::nullopt;
    return WholeNumber(*value, Place(where, key), range);
}

bool Flag(Json object, char const* key, Place const& where, bool fallback)
{
    std::optional<Json> const value = Member(object, key);
    if (!value)
        return fallback;
    // Only true and false will do here: 0 and 1 are refused, although ReadValue goes the other way
    // and turns true into 1.
    Expect(value->is_bool(), Place(where, key), "must be true or false");
    return value->get_bool().value_unsafe();
}

// A number of the document; JSON numbers are finite.
double Real(Json object, char const* key, Place const& where, double fallback)
{
    std::optional<Json> const value = Member(object, key);
    if (!value)
        return fallback;
    Expect(value->is_number(), Place(where, key), "must be a number");
    // Whole numbers pass the check too and are converted, so a size of 12 reads as 12.0.
    return value->get_double().value_unsafe();
}

template <std::size_t N>
int NamedValueOf(Json value, Place const& where, NamedValue const (&table)[N])
{
    // The comparison is exact, so "Clip" does not match "clip". A value that is no text and a word
    // the table lacks both fall through to the same message.
    if (value.is_string())
        for (NamedValue const& entry : table)
            if (value.get_string().value_unsafe() == entry.text)
                return entry.value;
    // Lists the words the table accepts, for example: must be one of "linear", "hold". It is built
    // only once the lookup has failed.
    std::string names;
    for (NamedValue const& entry : table)
        names += std::string(names.empty() ? "" : ", ") + "\"" + entry.text + "\"";
    Fail(where, "must be one of " + names);
}

template <std::size_t N>
int Named(Json object, char const* key, Place const& where, NamedValue const (&table)[N], int fallback)
{
    // The fallback is a number rather than a word and is not looked up in the table.
    std::optional<Json> const value = Member(object, key);
    return value ? NamedValueOf(*value, Place(where, key), table) : fallback;
}

// How a title looks; what the document leaves out is the default.
TitleProperties ReadTitleProperties(Json look, Place const& where)
{
    // Starts from the defaults and passes each field to its own read as the fallback, so a partial
    // style changes only the fields it names.
    TitleProperties properties;
    properties.fontFamily = Text(look, "font", where, properties.fontFamily);
    properties.fontStyle = Text(look, "fontStyle", where, properties.fontStyle);
    properties.bold = Flag(look, "bold", where, properties.bold);
    properties.italic = Flag(look, "italic", where, properties.italic);
    properties.size = Real(look, "size", where, properties.size);
    // Zero and negative sizes are refused. Leading and kerning have no such limit and may be
    // negative.
    Expect(properties.size > 0, Place(where, "size"), "must be a number above 0");
    properties.leading = Real(look, "leading", where, properties.leading);
    properties.kerning = Real(look, "kerning", where, properties.kerning);
    properties.underline = Flag(look, "underline", where, properties.underline);
    properties.alignment = Named(look, "alignment", where, kAlignments, properties.alignment);
    properties.animation = Text(look, "animation", where, properties.animation);
    properties.motion
        = static_cast<TitleMotion>(Named(look, "motion", where, kTitleMotions, int(properties.motion)));
    return properties;
}

// The two entries of a list that must have two; shape says what they are.
std::vector<Json> PairOf(Json value, Place const& at, char const* shape)
{
    // A value that is no list leaves the pair empty, so the size check below refuses it with the
    // same message as a list of one or three entries.
    std::vector<Json> pair;
    if (value.is_array())
        for (Json entry : ListOf(value))
            pair.push_back(entry);
    Expect(pair.size() == 2, at, shape);
    return pair;
}

// A rate written as [frames, seconds], as the duration of one frame.
std::int64_t FrameDuration(Json object, char const* key, Place const& where, std::int64_t fallback)
{
    std::optional<Json> const value = Member(object, key);
    if (!value)
        return fallback;
    Place const at(where, key);
    std::vector<Json> const pair = PairOf(*value, at, "must be [frames, seconds]");
    // [30000, 1001] means 30000 frames in 1001 seconds, about 29.97 frames a second. The pair
    // keeps such rates exact where a decimal number could not.
    std::int64_t const frames = WholeNumber(pair[0], Place(at, "frames"), kCounts);
    std::int64_t const seconds = WholeNumber(pair[1], Place(at, "seconds"), kCounts);
    kelmediatypes::FrameRate const rate = kelmediatypes::FrameRate::FromFramesPerSecond(frames, seconds);
    // The zero rate is taken as the sign that one frame would last longer than a 64-bit tick count
    // can hold. It has to be caught before its duration is asked for.
    Expect(rate != kelmediatypes::kFrameRate_Zero, at, "is too slow: a frame must last at most 2^63-1 ticks");
    return rate.GetTicksPerFrame();
}

double NumberOf(Json value)
{
    return value.get_double().value_unsafe();
}

// Brings the three spellings to one list of numbers: true becomes {1}, 5 becomes {5}, and [0.5,
// 0.25] keeps both. The count is not compared with the parameter's type; an empty list gives an
// empty value, and ValueAt reads missing numbers as 0.
ParameterValue ReadValue(Json value, Place const& where)
{
    // JSON numbers are finite: the parser refuses those a double cannot hold.
    if (value.is_bool())
        return {value.get_bool().value_unsafe() ? 1.0 : 0.0};
    if (value.is_number())
        return {NumberOf(value)};
    Expect(value.is_array(), where, "must be a number, true or false, or a list of numbers");
    ParameterValue numbers;
    for (Json number : ListOf(value)) {
        // The place is that of the whole list, so the message does not tell which entry is wrong.
        Expect(number.is_number(), where, "must be a list of numbers");
        numbers.push_back(NumberOf(number));
    }
    return numbers;
}

Parameter ReadParameter(Json json, Place const& where)
{
    Expect(json.is_object(), where, "must be an object");
    Parameter parameter;
    parameter.name = Text(json, "name", where, u"");
    // Any 32-bit number is accepted, not only the listed kinds, so a type unknown to ParameterType
    // is kept as it is.
    parameter.type = static_cast<std::int32_t>(Integer(json, "type", where, kCodes, kParamNone));
    if (std::optional<Json> const value = Member(json, "value"))
        parameter.value = ReadValue(*value, Place(where, "value"));
    ForEach(json, "keyframes", where, [&parameter](Json keyframe, Place const& at) {
        Expect(keyframe.is_object(), at, "must be an object");
        Keyframe key;
        key.ticks = Integer(keyframe, "time", at, kTimes, 0);
        // Times must strictly increase: after 0 and 100, another 100 is refused, since two
        // keyframes at one time would leave no span to draw a line across. Comparing with the last
        // one kept is enough to prove the whole list sorted. A missing time reads as 0, so only
        // the first keyframe can go without one.
        Expect(parameter.keyframes.empty() || parameter.keyframes.back().ticks < key.ticks, Place(at, "time"),
            "must come after the keyframe before it");
        std::optional<Json> const value = Member(keyframe, "value");
        // Unlike the time, the value has no default.
        Expect(value.has_value(), Place(at, "value"), "is missing");
        key.value = ReadValue(*value, Place(at, "value"));
        key.interpolation = static_cast<Interpolation>(
            Named(keyframe, "interpolation", at, kInterpolations, int(Interpolation::kLinear)));
        parameter.keyframes.push_back(std::move(key));
    });
    return parameter;
}

// An in or out point of a clip: within the clip. The in point may lie after the out point, as the
// host's own edits allow.
std::optional<std::int64_t> ReadPoint(Json object, char const* key, Place const& where, std::int64_t duration)
{
    // Both ends count: with a duration of 1000, a point at 1000 passes and one at 1001 is refused.
    // The caller must therefore know the final duration before it reads a point.
    return OptionalInteger(object, key, where, Range {0, duration});
}

// A catalogue record's name: the decimal digits of a 32-bit number, without a sign, spaces or
// leading zeros, so that no two names stand for one record.
std::uint32_t Identifier(std::string_view text, Place const& where)
{
    // Ten digits are enough for 4294967295, and this limit keeps the sum below from overflowing 64
    // bits while ok still holds. "0" passes, "007" does not.
    bool ok = !text.empty() && text.size() <= 10 && (text.size() == 1 || text[0] != '0');
    std::uint64_t value = 0;
    for (char c : text) {
        ok = ok && c >= '0' && c <= '9';
        // Also runs for characters that are no digits. The sum is then meaningless, but unsigned
        // arithmetic wraps without harm and ok is already false, so the check below refuses the
        // text whatever the sum is.
        value = value * 10 + static_cast<std::uint64_t>(c - '0');
    }
    Expect(ok && value <= std::numeric_limits<std::uint32_t>::max(), where,
        "must be named by a whole number from 0 to 4294967295, in decimal digits without leading zeros");
    return static_cast<std::uint32_t>(value);
}

// Two unsigned numbers written as [first, second].
std::pair<std::uint32_t, std::uint32_t> UnsignedPair(Json object, char const* key, Place const& where,
    char const* shape, std::pair<std::uint32_t, std::uint32_t> fallback)
{
    std::optional<Json> const value = Member(object, key);
    if (!value)
        return fallback;
    Place const at(where, key);
    std::vector<Json> const pair = PairOf(*value, at, shape);
    // In messages the two entries go by "first" and "second", whatever the pair means to the
    // caller.
    return {static_cast<std::uint32_t>(WholeNumber(pair[0], Place(at, "first"), kUnsigned)),
        static_cast<std::uint32_t>(WholeNumber(pair[1], Place(at, "second"), kUnsigned))};
}

// A number that a single-precision float holds.
float FloatOf(Json value, Place const& where)
{
    Expect(value.is_number(), where, "must be a number");
    auto const number = static_cast<float>(NumberOf(value));
    // A double beyond the range of a float, such as 1e39, turns into infinity and is refused here.
    // One that is merely rounded, such as 0.1, passes.
    Expect(std::isfinite(number), where, "is too large for a single-precision number");
    return number;
}

// The work area and the render bar: where the timeline's previews stand.
void ReadTimeline(Json json, Place const& where, Sequence& sequence)
{
    // Without the member the sequence keeps the work area it was made with.
    if (std::optional<Json> const area = Object(json, "workArea", where)) {
        Place const at(where, "workArea");
        sequence.workArea.in = Integer(*area, "in", at, kTimes, 0);
        // An out point left out equals the in point, so {"in": 100} gives an area of no length at
        // 100. Reading the in point first is what makes this possible.
        sequence.workArea.out = Integer(*area, "out", at, kTimes, sequence.workArea.in);
        Expect(sequence.workArea.in <= sequence.workArea.out, Place(at, "out"), "lies before the in point");
    }
    // Segments are kept as the host made them, also one that ends where it starts.
    ForEach(json, "renderSegments", where, [&sequence](Json entry, Place const& at) {
        Expect(entry.is_object(), at, "must be an object");
        RenderSegment segment;
        segment.start = Integer(entry, "start", at, kTimes, 0);
        // As with the work area, a missing end takes the start.
        segment.end = Integer(entry, "end", at, kTimes, segment.start);
        segment.kind = Named(entry, "kind", at, kRenderSegmentKinds, kRenderSegmentEmpty);
        segment.rendered = Flag(entry, "rendered", at, false);
        sequence.renderSegments.push_back(segment);
    });
}

std::optional<MovieTheme> ReadMovieTheme(Json json, Place const& where)
{
    // No member means no theme at all, while an empty object means a theme made of defaults.
    std::optional<Json> const look = Object(json, "movieTheme", where);
    if (!look)
        return std::nullopt;
    Place const at(where, "movieTheme");
    MovieTheme theme;
    theme.name = Text(*look, "name", at, theme.name);
    theme.openingTitle = Text(*look, "openingTitle", at, theme.openingTitle);
    theme.closingTitle = Text(*look, "closingTitle", at, theme.closingTitle);
    theme.speed = static_cast<std::uint32_t>(Integer(*look, "speed", at, kUnsigned, theme.speed));
    theme.intensity = static_cast<std::uint32_t>(Integer(*look, "intensity", at, kUnsigned, theme.intensity));
    theme.musicLevel = static_cast<std::uint32_t>(Integer(*look, "musicLevel", at, kUnsigned, theme.musicLevel));
    ForEach(*look, "music", at,
        [&](Json file, Place const& entry) { theme.music.push_back(Utf16(TextOf(file, entry))); });
    theme.themeOrder = Flag(*look, "themeOrder", at, theme.themeOrder);
    theme.renderPreview = Flag(*look, "renderPreview", at, theme.renderPreview);
    return theme;
}

void ReadDVD(Json json, Place const& where, SequenceDVD& dvd)
{
    // Without the member, dvd is left untouched.
    std::optional<Json> const member = Object(json, "dvd", where);
    if (!member)
        return;
    Place const at(where, "dvd");
    dvd.hasLayout = Flag(*member, "layout", at, false);
    dvd.templateName = Text(*member, "template", at, {});
    dvd.templateCategory = Text(*member, "templateCategory", at, {});
    dvd.creationMode = static_cast<std::int32_t>(Integer(*member, "creationMode", at, kCodes, 0));
    // Markers are read whether or not "layout" is true; the one does not depend on the other.
    ForEach(*member, "markers", at, [&dvd](Json entry, Place const& place) {
        Expect(entry.is_object(), place, "must be an object");
        DVDMarker marker;
        marker.time = Integer(entry, "time", place, kTimes, 0);
        marker.kind = static_cast<std::uint32_t>(Integer(entry, "kind", place, kUnsigned, 0));
        marker.flag = Flag(entry, "flag", place, false);
        marker.name = Text(entry, "name", place, {});
        marker.value = Real(entry, "value", place, 0.0);
        dvd.markers.push_back(std::move(marker));
    });
}

void ReadSettings(Json json, Place const& where, SequenceSettings& settings)
{
    // The current values go in as the fallback and the result is tied back to the same fields, so
    // a missing member changes nothing. A pair is taken whole or refused: there is no way to give
    // the width alone.
    std::tie(settings.frameWidth, settings.frameHeight) = UnsignedPair(
        json, "frameSize", where, "must be [width, height]", {settings.frameWidth, settings.frameHeight});
    std::tie(settings.pixelAspectNumerator, settings.pixelAspectDenominator) = UnsignedPair(json, "pixelAspectRatio",
        where, "must be [numerator, denominator]", {settings.pixelAspectNumerator, settings.pixelAspectDenominator});
    settings.fieldType = static_cast<std::uint32_t>(Integer(json, "fieldType", where, kUnsigned, settings.fieldType));
    settings.audioFrameDuration = FrameDuration(json, "audioFrameRate", where, settings.audioFrameDuration);
    settings.videoDisplayFormat = static_cast<std::uint32_t>(
        Integer(json, "videoDisplayFormat", where, kUnsigned, settings.videoDisplayFormat));
    settings.audioDisplayFormat = static_cast<std::uint32_t>(
        Integer(json, "audioDisplayFormat", where, kUnsigned, settings.audioDisplayFormat));
    // Once the object is there it sets both fields, so a path or codec it leaves out becomes empty
    // or 0 and does not keep the value from before.
    if (std::optional<Json> const preset = Object(json, "previewPreset", where)) {
        Place const at(where, "previewPreset");
        settings.previewPresetPath = Text(*preset, "path", at, u"");
        settings.previewPresetCodec = static_cast<std::uint32_t>(Integer(*preset, "codec", at, kUnsigned, 0));
    }
    // Null is treated like a missing member, and the editing mode stays as it was.
    if (std::optional<Json> const mode = Member(json, "editingMode"); mode && !mode->is_null()) {
        Place const at(where, "editingMode");
        auto const guid = kelcore::utility::Guid::TryParse(Utf16(TextOf(*mode, at)));
        Expect(guid.has_value(), at, "is no GUID");
        settings.editingMode = *guid;
    }
}

// Items of one start by their end, so that an item of no length at a cut comes first.
bool InHostOrder(TrackItem const& first, TrackItem const& second)
{
    // For items 100 to 200 and 100 to 100 the starts are equal, so the ends decide and the empty
    // one comes first. Two items equal in both count as equivalent, which leaves their order to
    // the sort.
    return first.start != second.start ? first.start < second.start : first.end < second.end;
}

}  // namespace

// Climbs the parent links from this place to the document and then writes them from the outside
// in. The document has no parent and is not collected, so its own text is empty. Long chains are
// shortened in the middle, which keeps messages about deeply nested bins readable.
std::string ProjectFileReader::Place::Text() const
{
    std::vector<Place const*> links;  // from this place back to the document
    for (Place const* link = this; link->mParent; link = link->mParent)
        links.push_back(link);
    std::size_t const count = links.size();
    std::size_t const half = kPlaceLinksShown / 2;
    std::string text;
    for (std::size_t k = 0; k < count; ++k) {
        // With 20 links and half at 8, links 0 to 7 and 12 to 19 are shown. At k = 8 the text "
        // ... 4 more ... " is added once, and links 9 to 11 add nothing.
        if (count > kPlaceLinksShown && k >= half && k < count - half) {
            if (k == half)
                text += " ... " + std::to_string(count - kPlaceLinksShown) + " more ... ";
            continue;
        }
        // The shortening text ends in a space, so no dot is put after it.
        if (!text.empty() && text.back() != ' ')
            text += '.';
        // The links were collected from the inside out, so they are taken from the back.
        links[count - 1 - k]->Render(text);
    }
    return text;
}

void ProjectFileReader::Place::Render(std::string& text) const
{
    if (mNamed)
        text += mName;
    else if (mKey)
        text += mKey;
    // The index follows the key directly, as in items[3].
    if (mIndexed)
        text += "[" + std::to_string(mIndex) + "]";
}

ProjectFileReader::ProjectFileReader(HostModel& model, std::string path) : mModel(model)
{
    // The path is only recorded in the project; nothing is opened here.
    mState.project.path = std::move(path);
}

// Works on the document alone and needs neither a model nor a reader, since a template has no
// entries that need ids.
TitleTemplate ProjectFileReader::ReadTitleTemplate(Json document)
{
    Place const top;
    Expect(document.is_object(), top, "the document must be an object");
    std::optional<Json> const format = Member(document, "format");
    // The format is required, so some other JSON file is refused before anything else in it is
    // looked at.
    Expect(format && format->is_string() && format->get_string().value_unsafe() == TitleTemplate::kFormatName,
        Place(top, "format"), "must be \"vn-title-template\"");
    std::optional<Json> const version = Member(document, "version");
    // A missing version is accepted as the current one. The number must be written as a whole
    // number, so 1.0 is refused.
    Expect(!version || (version->is_int64() && version->get_int64().value_unsafe() == kFormatVersion),
        Place(top, "version"), "must be 1");
    TitleTemplate made;
    std::optional<Json> const text = Member(document, "text");
    Expect(text.has_value(), Place(top, "text"), "is missing");
    made.text = Utf16(TextOf(*text, Place(top, "text")));
    made.name = Text(document, "name", top, u"Title");
    // A template lasts at least one tick, whereas a clip of a project may have a duration of 0.
    // The default number of seconds is converted to ticks.
    made.duration = Integer(
        document, "duration", top, {1, kInt64Max}, TitleTemplate::kDefaultSeconds * kelmediatypes::kTicksPerSecond);
    if (std::optional<Json> const look = Object(document, "titleStyle", top))
        made.properties = ReadTitleProperties(*look, Place(top, "titleStyle"));
    return made;
}

// The order of the steps matters. Clips come first because items, attachments and bins name them
// by key; sequences come next because the active sequence and the bins name them by index. The
// project's name is read before the bins because the root bin takes it.
ProjectState ProjectFileReader::Read(Json document)
{
    Place const top;
    Expect(document.is_object(), top, "the document must be an object");
    std::optional<Json> const format = Member(document, "format");
    Expect(format && format->is_string() && format->get_string().value_unsafe() == kFormatName, Place(top, "format"),
        "must be \"vn-project\"");
    std::optional<Json> const version = Member(document, "version");
    Expect(!version || (version->is_int64() && version->get_int64().value_unsafe() == kFormatVersion),
        Place(top, "version"), "must be 1");
    mState.project.id = mModel.NewId();
    mState.project.name = Text(document, "name", top, u"Untitled");
    mState.project.settings = Text(document, "settings", top, u"");
    // Only makes room in advance. A "clips" member that is no list is passed over here and refused
    // by ForEach below.
    if (std::optional<Json> const clips = Member(document, "clips"); clips && clips->is_array())
        mClipsByKey.reserve(ListOf(*clips).size());
    ForEach(document, "clips", top, [this](Json clip, Place const& at) { ReadClip(clip, at); });
    ForEach(document, "sequences", top, [this](Json sequence, Place const& at) { ReadSequence(sequence, at); });
    // Without the member the first sequence is the active one; null says none is.
    std::optional<Json> const active = Member(document, "activeSequence");
    if (active && !active->is_null()) {
        Place const at(top, "activeSequence");
        std::int64_t const index = WholeNumber(*active, at, kIndexes);
        // With two sequences, 0 and 1 are valid and 2 is refused. The index counts in the order of
        // the document, which is also the order of project.sequences.
        Expect(static_cast<std::uint64_t>(index) < mState.project.sequences.size(), at, "names no sequence");
        mState.project.activeSequence = mState.project.sequences[static_cast<std::size_t>(index)];
    } else if (!active && !mState.project.sequences.empty()) {
        mState.project.activeSequence = mState.project.sequences.front();
    }
    ReadBins(document);
    // Presence decides, not content: an empty list sets mModules to an empty set, which replaces
    // the model's modules with none, while a missing member leaves mModules unset and the model's
    // modules in place.
    if (Member(document, "modules")) {
        InstalledModules modules;
        ForEach(document, "modules", top,
            [&](Json module, Place const& at) { modules.modules.push_back(ReadModule(module, at)); });
        // Kept in the reader instead of being given to the model at once, because
        // ProjectFile::IsProjectFile runs the same reading and must leave the model as it is, and
        // because a later fault must not leave half of a file installed. The catalogue and the
        // analysis filters are held back in the same way.
        mModules = std::move(modules);
    }
    if (std::optional<Json> const catalogue = Object(document, "catalogue", top))
        ReadCatalogue(*catalogue, Place(top, "catalogue"));
    if (Member(document, "analysisFilters")) {
        AnalysisPlugins analysis;
        ForEach(document, "analysisFilters", top,
            [&](Json filter, Place const& at) { analysis.filters.push_back(Utf16(TextOf(filter, at))); });
        mAnalysis = std::move(analysis);
    }
    // A member is not moved on return by itself, so without std::move the whole state would be
    // copied. It leaves the reader's state emptied.
    return std::move(mState);
}

void ProjectFileReader::ReadClip(Json clip, Place const& where)
{
    Expect(clip.is_object(), where, "must be an object");
    MasterClip master;
    master.id = mModel.NewId();
    // The key exists so that other parts of the document can name the clip; elsewhere the model's
    // id is used.
    master.key = Utf8Text(clip, "key", where, "");
    Expect(!master.key.empty(), Place(where, "key"), "is missing");
    // A second clip with the same key would take over the entry in mClipsByKey, and references to
    // the first would silently point to the other.
    Expect(mClipsByKey.count(master.key) == 0, Place(where, "key"), "is used twice");
    master.name = Text(clip, "name", where, UTF8to16(master.key));
    ForEach(clip, "media", where, [&master](Json media, Place const& at) {
        Expect(media.is_object(), at, "must be an object");
        Media entry;
        entry.path = Utf8Text(media, "path", at, "");
        // The presence of "title" makes the media a title, even when its text is empty. The text
        // alone could not tell an empty title from a plain file.
        entry.titler = Member(media, "title").has_value();
        entry.titleText = Text(media, "title", at, u"");
        if (std::optional<Json> const look = Object(media, "titleStyle", at)) {
            Expect(entry.titler, Place(at, "titleStyle"), "belongs to a title only");
            entry.titleProperties = ReadTitleProperties(*look, Place(at, "titleStyle"));
        }
        master.media.push_back(std::move(entry));
    });
    // Has to run after the media list is complete and before the members below, because those use
    // the values now in master as their fallbacks and override them.
    ApplyMediaDefaults(master);
    // There are three cases: a missing member keeps what the defaults gave, null takes the video
    // away, and an object replaces it. Audio below works the same way.
    if (std::optional<Json> const video = Member(clip, "video")) {
        if (video->is_null()) {
            master.video.reset();
        } else {
            Place const at(where, "video");
            Expect(video->is_object(), at, "must be an object or null");
            // Starts from a fresh format and not from master.video, so a width given alone is
            // joined with the general defaults and not with those of this clip's media.
            VideoFormat format;
            format.width = static_cast<std::uint32_t>(Integer(*video, "width", at, kPixels, format.width));
            format.height = static_cast<std::uint32_t>(Integer(*video, "height", at, kPixels, format.height));
            format.frameDuration = FrameDuration(*video, "frameRate", at, format.frameDuration);
            master.video = format;
        }
    }
    if (std::optional<Json> const audio = Member(clip, "audio")) {
        if (audio->is_null()) {
            master.audioFrameDuration.reset();
        } else {
            Place const at(where, "audio");
            Expect(audio->is_object(), at, "must be an object or null");
            // An audio object without a rate means 48000 samples a second. The duration of one
            // sample is kept, in ticks.
            master.audioFrameDuration
                = FrameDuration(*audio, "sampleRate", at, kelmediatypes::kFrameRate_Audio48000.GetTicksPerFrame());
        }
    }
    master.still = Flag(clip, "still", where, master.still);
    // Must come before the in and out points, since the final duration is their upper limit.
    master.duration = Integer(clip, "duration", where, kTimes, master.duration);
    master.videoPoints
        = {ReadPoint(clip, "videoIn", where, master.duration), ReadPoint(clip, "videoOut", where, master.duration)};
    master.audioPoints
        = {ReadPoint(clip, "audioIn", where, master.duration), ReadPoint(clip, "audioOut", where, master.duration)};
    // A clip without a number gets the marker for media that is in no catalogue.
    master.mediaId = static_cast<std::uint32_t>(Integer(clip, "mediaId", where, kIdentifiers, kUncataloguedMedia));
    ForEach(clip, "analyzed", where,
        [&master](Json filter, Place const& at) { master.analyzed.push_back(Utf16(TextOf(filter, at))); });
    // Key and id are recorded before the move below takes the contents of master.
    mClipsByKey[master.key] = master.id;
    mState.project.masterClips.push_back(master.id);
    // The id is read to find the slot before the assignment moves anything, since std::move by
    // itself only casts.
    mState.masterClips[master.id] = std::move(master);
}

void ProjectFileReader::ReadSequence(Json json, Place const& where)
{
    Expect(json.is_object(), where, "must be an object");
    Sequence sequence;
    // The id is needed at once, because the tracks read below record the sequence they belong to
    // before the sequence itself is stored.
    sequence.id = mModel.NewId();
    sequence.name = Text(json, "name", where, u"Sequence");
    if (std::optional<Json> const text = Member(json, "guid")) {
        Place const at(where, "guid");
        auto const guid = kelcore::utility::Guid::TryParse(Utf16(TextOf(*text, at)));
        Expect(guid.has_value(), at, "is no GUID");
        sequence.guid = *guid;
    } else {
        // A sequence without a GUID gets a new one on each read, so reading the same text twice
        // gives sequences with different GUIDs.
        sequence.guid = kelcore::utility::Guid::Create();
    }
    sequence.videoFrameDuration = FrameDuration(json, "videoFrameRate", where, sequence.videoFrameDuration);
    sequence.playerPosition = Integer(json, "playerPosition", where, kTimes, 0);
    ReadTimeline(json, where, sequence);
    ReadSettings(json, where, sequence.settings);
    sequence.movieTheme = ReadMovieTheme(json, where);
    ReadDVD(json, where, sequence.dvd);
    // Tracks must be read before links and selection, which look up their items through what
    // ReadTrack leaves in mState.items and mItemsInFileOrder.
    for (MediaKind media : {MediaKind::kVideo, MediaKind::kAudio}) {
        char const* const key = media == MediaKind::kVideo ? "videoTracks" : "audioTracks";
        ForEach(json, key, where, [&](Json track, Place const& at) {
            sequence.TracksOf(media).push_back(ReadTrack(track, at, sequence.id, media));
        });
    }
    ReadLinks(json, where, sequence);
    ReadSelection(json, where, sequence);
    // The host keeps a master clip for every sequence; sequence items refer to it.
    MasterClip master;
    master.id = mModel.NewId();
    master.name = sequence.name;
    master.sequence = sequence.id;
    // The frame size is the general default and not the one in the sequence's settings; only the
    // frame rate comes from the sequence.
    master.video = VideoFormat {VideoFormat().width, VideoFormat().height, sequence.videoFrameDuration};
    master.audioFrameDuration = kelmediatypes::kFrameRate_Audio48000.GetTicksPerFrame();
    // Grows in step with project.sequences, so the same index gives a sequence and its master
    // clip. ReadProjectItem relies on this. The clip is not added to project.masterClips, which
    // lists only entries of "clips".
    mSequenceClips.push_back(master.id);
    mState.masterClips[master.id] = std::move(master);
    mState.project.sequences.push_back(sequence.id);
    mState.sequences[sequence.id] = std::move(sequence);
}

EntryId ProjectFileReader::ReadTrack(Json json, Place const& where, EntryId sequence, MediaKind media)
{
    Expect(json.is_object(), where, "must be an object");
    Track track;
    track.id = mModel.NewId();
    track.sequence = sequence;
    track.media = media;
    track.name = Text(json, "name", where, u"");
    track.role = static_cast<TrackRole>(Named(json, "role", where, kRoles, int(TrackRole::kNone)));
    track.channelType = Named(json, "channels", where, kChannels, kChannelStereo);
    track.submix = Flag(json, "submix", where, false);
    track.autoDuckCriteria = static_cast<std::int32_t>(Integer(json, "autoDuck", where, kCriteria, 0));
    ForEach(json, "components", where,
        [&](Json component, Place const& at) { track.components.push_back(ReadComponent(component, at, track.id)); });
    std::unordered_map<EntryId, std::size_t> indexOf;  // where each item stands in the file
    ForEach(json, "items", where, [&](Json entry, Place const& at) {
        EntryId const item = ReadItem(entry, at, track.id, media);
        // Taken before the item is added, so it is the item's own index in the file. Overlap
        // messages use it, since the items may be in another order by then.
        indexOf[item] = track.items.size();
        track.items.push_back(item);
    });
    EntryId const id = track.id;
    // Saved before the sort below, because links and selection give an item's index as the file
    // lists it.
    mItemsInFileOrder[id] = track.items;
    Track& stored = mState.tracks[id];
    stored = std::move(track);
    // In the host's order (by start; SortTrackItems keeps it), items of one start by their end, so
    // that an item of no length at a cut comes before the item that starts there.
    ProjectState const& state = mState;
    // Tracks already in order, as a file usually lists them, skip the sort and its extra list.
    if (!std::is_sorted(stored.items.begin(), stored.items.end(),
            [&state](EntryId a, EntryId b) { return InHostOrder(state.items.at(a), state.items.at(b)); })) {
        // Pairs each id with a pointer to its item, so the sort does not look up two items for
        // every comparison. The pointers hold because no item is added to the state until the sort
        // is done.
        std::vector<std::pair<TrackItem const*, EntryId>> entries;
        entries.reserve(stored.items.size());
        for (EntryId entry : stored.items)
            entries.emplace_back(&state.items.at(entry), entry);
        // Items with equal start and end keep the order of the file, so the result does not depend
        // on the sort's inner workings.
        std::stable_sort(entries.begin(), entries.end(),
            [](auto const& a, auto const& b) { return InHostOrder(*a.first, *b.first); });
        for (std::size_t i = 0; i < entries.size(); ++i)
            stored.items[i] = entries[i].second;
    }
    // In that order, each item starts at the end of the one before it or later. Transitions lie
    // over the cuts between items, so they are checked among themselves only.
    std::optional<EntryId> before[2];
    // Sorting first means that comparing neighbours is enough. For 0 to 100, 100 to 100 and 100 to
    // 200, every start is at or after the end before it, so all pass; with the last two swapped,
    // the empty item would start at 100, before the end at 200, and be refused.
    for (EntryId entry : stored.items) {
        TrackItem const& item = state.items.at(entry);
        // Slot 1 remembers the last transition and slot 0 the last item of any other kind, so gaps
        // and previews are checked together with clips. A transition from 90 to 110 over a cut at
        // 100 meets neither neighbour.
        std::optional<EntryId>& previous = before[item.kind == MK::kTrackItemType_Transition ? 1 : 0];
        if (previous) {
            TrackItem const& other = state.items.at(*previous);
            // Touching is allowed: after an item that ends at 100, one starting at 100 passes and
            // one starting at 99 is refused. The message gives both items by their index in the
            // file, where the reader of the message will look for them.
            if (item.start < other.end)
                Fail(Place(Place(where, "items", indexOf.at(entry)), "start"),
                    "must not lie before the end of the "
                        + std::string(other.kind == MK::kTrackItemType_Transition ? "transition" : "item")
                        + " before it (items[" + std::to_string(indexOf.at(*previous)) + "] ends at "
                        + std::to_string(other.end) + "): the items of a track must not overlap");
        }
        previous = entry;
    }
    return id;
}

EntryId ProjectFileReader::ReadItem(Json json, Place const& where, EntryId trackId, MediaKind media)
{
    Expect(json.is_object(), where, "must be an object");
    TrackItem item;
    item.id = mModel.NewId();
    item.track = trackId;
    std::optional<Json> const kind = Member(json, "kind");
    // A number is taken as it is, without a look at the table, so kinds that have no word can be
    // read too. A text has to be one of the words.
    if (kind && kind->is_number())
        item.kind = static_cast<std::int32_t>(WholeNumber(*kind, Place(where, "kind"), kCodes));
    else
        item.kind = Named(json, "kind", where, kItemKinds, MK::kTrackItemType_Clip);
    item.start = Integer(json, "start", where, kTimes, 0);
    // An item without an end has no length and lies at its start.
    item.end = Integer(json, "end", where, kTimes, item.start);
    Expect(item.start <= item.end, Place(where, "end"), "lies before the start");
    // The track decides the media type unless the item names another one below.
    item.mediaType = MediaTypeOf(media);
    if (std::optional<Json> const type = Member(json, "mediaType")) {
        Place const at(where, "mediaType");
        // The two words are tried first; any other text has to be a GUID.
        std::string_view const text = TextOf(*type, at);
        if (text == "video") {
            item.mediaType = kVideoMediaType;
        } else if (text == "audio") {
            item.mediaType = kAudioMediaType;
        } else {
            auto const guid = kelcore::utility::Guid::TryParse(Utf16(text));
            Expect(guid.has_value(), at, "must be video, audio or a GUID");
            item.mediaType = *guid;
        }
    }
    if (std::optional<Json> const clip = Member(json, "clip")) {
        Place const at(where, "clip");
        // Only entries of "clips" are in this map, so the master clip that the reader makes for a
        // sequence cannot be named here.
        auto const master = mClipsByKey.find(std::string(TextOf(*clip, at)));
        Expect(master != mClipsByKey.end(), at, "names no clip of the project");
        // The item's name falls back to the clip's. Without a "clip" member there is no child
        // clip, and "name" is not read at all.
        item.childClip
            = ChildClip {Text(json, "name", where, mState.masterClips.at(master->second).name), master->second};
    }
    ForEach(json, "components", where,
        [&](Json component, Place const& at) { item.components.push_back(ReadComponent(component, at, item.id)); });
    item.autoEditMovie = Flag(json, "autoEditMovie", where, false);
    item.smartTrimValid = Flag(json, "smartTrim", where, false);
    item.mediaIn = Integer(json, "mediaIn", where, kTimes, 0);
    if (std::optional<Json> const speed = Member(json, "speed")) {
        Place const at(where, "speed");
        // Zero and negative speeds are refused; playing backwards is told by "reversed" and not by
        // the sign.
        Expect(speed->is_number() && NumberOf(*speed) > 0, at, "must be a number above 0");
        item.speed = NumberOf(*speed);
    }
    item.reversed = Flag(json, "reversed", where, false);
    item.keepsPitch = Flag(json, "keepsPitch", where, false);
    ReadSmartTrimSections(json, where, item);
    ReadTrackedObjects(json, where, item);
    // The kind is "clip" unless the file says otherwise, and the host reads the clip of every one.
    Expect(item.kind != MK::kTrackItemType_Clip || item.childClip, Place(where, "clip"),
        "is missing: a clip item names the clip it shows");
    // Copied before the item is moved into the state.
    EntryId const id = item.id;
    mState.items[id] = std::move(item);
    return id;
}

// Serves tracks and items alike: the owner is the id of whichever holds the component, and the
// caller adds the returned id to its own list.
EntryId ProjectFileReader::ReadComponent(Json json, Place const& where, EntryId owner)
{
    Expect(json.is_object(), where, "must be an object");
    Component component;
    component.id = mModel.NewId();
    component.owner = owner;
    component.displayName = Text(json, "name", where, u"");
    // Without an "id" the component uses its own new entry id, so components that name none still
    // differ from each other.
    component.componentId = static_cast<std::uint32_t>(
        Integer(json, "id", where, kIdentifiers, static_cast<std::uint32_t>(component.id)));
    ForEach(json, "params", where,
        [&component](Json param, Place const& at) { component.params.push_back(ReadParameter(param, at)); });
    EntryId const id = component.id;
    mState.components[id] = std::move(component);
    return id;
}

// The selected items, each as the index of its track in its group and its index in the track's
// "items" as the file lists them.
void ProjectFileReader::ReadSelection(Json json, Place const& where, Sequence& sequence)
{
    // Looked up as they come, so that a long selection is not searched once for each of its entries.
    std::unordered_set<EntryId> selectedBefore;
    ForEach(json, "selection", where, [&](Json entry, Place const& at) {
        Expect(entry.is_object(), at, "must be an object");
        bool const video = Member(entry, "videoTrack").has_value();
        // Exactly one of the two must be there. With both or with neither the two tests give the
        // same answer, and the entry is refused.
        Expect(video != Member(entry, "audioTrack").has_value(), at, "must name a videoTrack or an audioTrack");
        char const* const key = video ? "videoTrack" : "audioTrack";
        std::vector<EntryId> const& tracks = sequence.TracksOf(video ? MediaKind::kVideo : MediaKind::kAudio);
        // The member is known to be there, so the fallback of 0 is never used.
        std::int64_t const track = Integer(entry, key, at, kIndexes, 0);
        Expect(static_cast<std::uint64_t>(track) < tracks.size(), Place(at, key), "names no track of the sequence");
        // Found for any track of the sequence, since ReadTrack makes an entry even for a track
        // without items. With "videoTrack" 0 and "item" 2, this gives the third item listed in the
        // file's first video track, wherever sorting has put it.
        std::vector<EntryId> const& items = mItemsInFileOrder.at(tracks[static_cast<std::size_t>(track)]);
        std::optional<Json> const index = Member(entry, "item");
        Expect(index.has_value(), Place(at, "item"), "is missing");
        std::int64_t const item = WholeNumber(*index, Place(at, "item"), kIndexes);
        Expect(static_cast<std::uint64_t>(item) < items.size(), Place(at, "item"), "names no item of the track");
        EntryId const selected = items[static_cast<std::size_t>(item)];
        // The insert both tests and records: its second result is false when the item is already
        // in the set.
        Expect(selectedBefore.insert(selected).second, at, "names an item selected before");
        sequence.selection.push_back(selected);
    });
}

// Finds one end of a link. An entry of "links" names both ends, so the item keys differ by media,
// unlike the single "item" of a selection entry. The indexes count in file order here as well.
EntryId ProjectFileReader::LinkedClip(Json entry, Place const& where, Sequence const& sequence, MediaKind media)
{
    bool const video = media == MediaKind::kVideo;
    char const* const trackKey = video ? "videoTrack" : "audioTrack";
    char const* const itemKey = video ? "videoItem" : "audioItem";
    std::vector<EntryId> const& tracks = sequence.TracksOf(media);
    std::optional<Json> const trackIndex = Member(entry, trackKey);
    Expect(trackIndex.has_value(), Place(where, trackKey), "is missing");
    std::int64_t const track = WholeNumber(*trackIndex, Place(where, trackKey), kIndexes);
    Expect(static_cast<std::uint64_t>(track) < tracks.size(), Place(where, trackKey), "names no track of the sequence");
    std::vector<EntryId> const& items = mItemsInFileOrder.at(tracks[static_cast<std::size_t>(track)]);
    std::optional<Json> const itemIndex = Member(entry, itemKey);
    Expect(itemIndex.has_value(), Place(where, itemKey), "is missing");
    std::int64_t const item = WholeNumber(*itemIndex, Place(where, itemKey), kIndexes);
    Expect(static_cast<std::uint64_t>(item) < items.size(), Place(where, itemKey), "names no item of the track");
    EntryId const id = items[static_cast<std::size_t>(item)];
    TrackItem const& clip = mState.items.at(id);
    Expect(clip.kind == MK::kTrackItemType_Clip, Place(where, itemKey), "names no clip");
    // A clip has at most one partner. Once ReadLinks has set both sides, a later entry naming
    // either clip stops here and cannot leave the first partner pointing to a clip that no longer
    // points back.
    Expect(clip.link == kNoEntry, Place(where, itemKey), "names a clip linked before");
    return id;
}

// The links between the video and the audio clips made together, each naming its two clips as
// the selection names items.
void ProjectFileReader::ReadLinks(Json json, Place const& where, Sequence const& sequence)
{
    ForEach(json, "links", where, [&](Json entry, Place const& at) {
        Expect(entry.is_object(), at, "must be an object");
        EntryId const video = LinkedClip(entry, at, sequence, MediaKind::kVideo);
        EntryId const audio = LinkedClip(entry, at, sequence, MediaKind::kAudio);
        // Both ends have been found and checked by now, and each is set to the other, so a link
        // can be followed from either side.
        mState.items.at(video).link = audio;
        mState.items.at(audio).link = video;
    });
}

// The stretches smart trim proposes to cut from a clip, in time order.
void ProjectFileReader::ReadSmartTrimSections(Json json, Place const& where, TrackItem& item)
{
    ForEach(json, "smartTrimSections", where, [&](Json entry, Place const& at) {
        Expect(entry.is_object(), at, "must be an object");
        SmartTrimSection section;
        section.id = mModel.NewId();
        section.start = Integer(entry, "start", at, kTimes, 0);
        section.end = Integer(entry, "end", at, kTimes, section.start);
        Expect(section.start <= section.end, Place(at, "end"), "lies before the start");
        // Only the starts are compared. After a section from 0 to 50, one from 20 to 60 passes
        // although they overlap, and a further one starting at 10 is refused.
        Expect(item.smartTrimSections.empty() || item.smartTrimSections.back().start <= section.start,
            Place(at, "start"), "must not lie before the start of the section before it");
        section.reasonCode = Text(entry, "reasonCode", at, u"");
        section.reason = Text(entry, "reason", at, u"");
        section.selected = Flag(entry, "selected", at, false);
        section.kept = Flag(entry, "kept", at, false);
        item.smartTrimSections.push_back(std::move(section));
    });
}

// The objects tracked through a clip: where each is in the frames it was found in, and what is
// attached to it.
void ProjectFileReader::ReadTrackedObjects(Json json, Place const& where, TrackItem& item)
{
    ForEach(json, "trackedObjects", where, [&](Json entry, Place const& at) {
        Expect(entry.is_object(), at, "must be an object");
        TrackedObject object;
        ForEach(entry, "frames", at, [&object](Json frame, Place const& frameAt) {
            Expect(frame.is_object(), frameAt, "must be an object");
            std::optional<Json> const number = Member(frame, "frame");
            Expect(number.has_value(), Place(frameAt, "frame"), "is missing");
            auto const index = static_cast<std::uint32_t>(WholeNumber(*number, Place(frameAt, "frame"), kIdentifiers));
            // Frames are stored by number, so a repeated one would overwrite the rectangle before
            // it. They may come in any order.
            Expect(object.frames.count(index) == 0, Place(frameAt, "frame"), "is given twice");
            std::optional<Json> const rect = Member(frame, "rect");
            Place const rectAt(frameAt, "rect");
            // A missing rectangle, one that is no list and one with the wrong count all end with
            // other than four values, so a single check covers them.
            std::vector<Json> values;
            if (rect && rect->is_array())
                for (Json value : ListOf(*rect))
                    values.push_back(value);
            Expect(values.size() == 4, rectAt, "must be [x, y, width, height]");
            object.frames[index] = {FloatOf(values[0], Place(rectAt, "x")), FloatOf(values[1], Place(rectAt, "y")),
                FloatOf(values[2], Place(rectAt, "width")), FloatOf(values[3], Place(rectAt, "height"))};
        });
        ForEach(entry, "attachments", at, [&](Json attachment, Place const& attachmentAt) {
            Expect(attachment.is_object(), attachmentAt, "must be an object");
            std::optional<Json> const clip = Member(attachment, "clip");
            Expect(clip.has_value(), Place(attachmentAt, "clip"), "is missing");
            // Like items, attachments can name only entries of "clips".
            auto const master = mClipsByKey.find(std::string(TextOf(*clip, Place(attachmentAt, "clip"))));
            Expect(master != mClipsByKey.end(), Place(attachmentAt, "clip"), "names no clip of the project");
            TrackedAttachment attached;
            attached.masterClip = master->second;
            attached.frame = static_cast<std::uint32_t>(Integer(attachment, "frame", attachmentAt, kIdentifiers, 0));
            attached.x = static_cast<std::uint32_t>(Integer(attachment, "x", attachmentAt, kIdentifiers, 0));
            attached.y = static_cast<std::uint32_t>(Integer(attachment, "y", attachmentAt, kIdentifiers, 0));
            object.attachments.push_back(attached);
        });
        item.trackedObjects.push_back(std::move(object));
    });
}

EntryId ProjectFileReader::NewBin(kelcore::UTF16String const& name)
{
    ProjectItem bin;
    bin.id = mModel.NewId();
    bin.kind = ProjectItemKind::kBin;
    bin.name = name;
    // Stored at once with no children; the caller fills them in by id afterwards.
    mState.projectItems[bin.id] = bin;
    return bin.id;
}

// Without a "bins" section the root bin lists every clip, then every sequence.
void ProjectFileReader::ReadBins(Json document)
{
    EntryId const root = NewBin(mState.project.name);
    mState.project.rootBin = root;
    // An empty "bins" list still counts: the root bin is then empty and the clips are not listed
    // by themselves.
    if (Member(document, "bins")) {
        Place const top;
        // Gathered apart from the root's own list, because ReadProjectItem adds entries to
        // mState.projectItems meanwhile. The root is looked up again only when the list is
        // complete.
        std::vector<EntryId> children;
        ForEach(document, "bins", top,
            [&](Json item, Place const& at) { children.push_back(ReadProjectItem(item, at, 1)); });
        mState.projectItems.at(root).children = std::move(children);
        return;
    }
    std::vector<EntryId> children;
    for (EntryId clip : mState.project.masterClips) {
        ProjectItem item {mModel.NewId(), ProjectItemKind::kMedia, mState.masterClips.at(clip).name, clip, {}};
        mState.projectItems[item.id] = item;
        children.push_back(item.id);
    }
    // The names come from the master clips made in ReadSequence, which carry the names of their
    // sequences.
    for (EntryId clip : mSequenceClips) {
        ProjectItem item {mModel.NewId(), ProjectItemKind::kSequence, mState.masterClips.at(clip).name, clip, {}};
        mState.projectItems[item.id] = item;
        children.push_back(item.id);
    }
    mState.projectItems.at(root).children = std::move(children);
}

// depth: 1 for the entries of "bins", one more for each bin around the entry.
EntryId ProjectFileReader::ReadProjectItem(Json json, Place const& where, std::size_t depth)
{
    // Checked before anything else, so the recursion below goes at most kMaxBinDepth calls deep
    // plus the one that refuses: depth 256 is read and depth 257 fails.
    if (depth > ProjectFile::kMaxBinDepth)
        Fail(where, "lies in bins nested deeper than " + std::to_string(ProjectFile::kMaxBinDepth) + " levels");
    Expect(json.is_object(), where, "must be an object");
    ProjectItem item;
    item.id = mModel.NewId();
    // The members are tried in a fixed order. An entry that has several is taken for the first of
    // clip, sequence, bin and other, and the rest are ignored.
    if (std::optional<Json> const clip = Member(json, "clip")) {
        Place const at(where, "clip");
        auto const master = mClipsByKey.find(std::string(TextOf(*clip, at)));
        Expect(master != mClipsByKey.end(), at, "names no clip of the project");
        item.kind = ProjectItemKind::kMedia;
        item.masterClip = master->second;
        item.name = Text(json, "name", where, mState.masterClips.at(master->second).name);
    } else if (std::optional<Json> const sequence = Member(json, "sequence")) {
        Place const at(where, "sequence");
        std::int64_t const index = WholeNumber(*sequence, at, kIndexes);
        // The index counts the entries of "sequences"; mSequenceClips has one clip for each, in
        // the same order.
        Expect(static_cast<std::uint64_t>(index) < mSequenceClips.size(), at, "names no sequence");
        item.kind = ProjectItemKind::kSequence;
        item.masterClip = mSequenceClips[static_cast<std::size_t>(index)];
        item.name = Text(json, "name", where, mState.masterClips.at(item.masterClip).name);
    } else if (Member(json, "bin")) {
        item.kind = ProjectItemKind::kBin;
        item.name = Text(json, "bin", where, u"");
        // The bin stays a local object while its children are read and stored, so no reference
        // into mState.projectItems is held across the recursion. Children therefore get into the
        // map before their bin does.
        ForEach(json, "items", where,
            [&](Json child, Place const& at) { item.children.push_back(ReadProjectItem(child, at, depth + 1)); });
    } else {
        Expect(Member(json, "other").has_value(), where, "must name a clip, a sequence, a bin or an other item");
        item.kind = ProjectItemKind::kOther;
        item.name = Text(json, "other", where, u"");
    }
    EntryId const id = item.id;
    mState.projectItems[id] = std::move(item);
    return id;
}

void ProjectFileReader::ReadCatalogue(Json json, Place const& where)
{
    MediaCatalogue catalogue;
    // Set because the section is there, so an empty catalogue is still an available one.
    catalogue.available = true;
    if (std::optional<Json> const tags = Object(json, "tags", where)) {
        Place const list(where, "tags");
        for (simdjson::dom::key_value_pair const tag : MembersOf(*tags)) {
            // The record's own name becomes part of the place, so messages show which entry is at
            // fault.
            Place const at(list, tag.key);
            // A number that appears twice keeps its last name, in line with how Member treats
            // repeated names.
            catalogue.tagNames[Identifier(tag.key, at)] = Utf16(TextOf(tag.value, at));
        }
    }
    if (std::optional<Json> const media = Object(json, "media", where)) {
        Place const list(where, "media");
        for (simdjson::dom::key_value_pair const entry : MembersOf(*media)) {
            Place const at(list, entry.key);
            std::uint32_t const id = Identifier(entry.key, at);
            Expect(entry.value.is_object(), at, "must be an object");
            MediaCatalogue::Media record;
            ForEach(entry.value, "tags", at, [&record](Json tag, Place const& tagAt) {
                // Tags are given as numbers, not as the decimal texts that name records. They are
                // not checked against the names read above.
                record.tags.push_back(static_cast<std::uint32_t>(WholeNumber(tag, tagAt, kIdentifiers)));
            });
            record.xmpPath = Utf8Text(entry.value, "xmp", at, "");
            record.filePath = Text(entry.value, "file", at, u"");
            // Assigned whole, so a repeated record replaces the earlier one instead of merging
            // with it.
            catalogue.media[id] = std::move(record);
        }
    }
    mCatalogue = std::move(catalogue);
}

EffectModule ProjectFileReader::ReadModule(Json json, Place const& where)
{
    Expect(json.is_object(), where, "must be an object");
    EffectModule module;
    module.id = mModel.NewId();
    module.kind = static_cast<ModuleKind>(Named(json, "kind", where, kModuleKinds, int(ModuleKind::kVideoFilter)));
    module.name = Text(json, "name", where, u"");
    ForEach(json, "channels", where, [&module](Json channel, Place const& at) {
        // Looked up without a fallback, since an entry of the list is always there: each has to be
        // one of the channel words.
        module.channelTypes.push_back(NamedValueOf(channel, at, kChannels));
    });
    // Read by the same function as the parameters of components, so a module's parameters may have
    // values and keyframes under the same rules.
    ForEach(json, "params", where,
        [&module](Json param, Place const& at) { module.params.push_back(ReadParameter(param, at)); });
    return module;
}

}  // namespace host::model
