/*
 * Decides whether two clips show the same media by comparing the bytes of the files behind them.
 * Both entry points turn each clip into a path with FileOf, log the call before any check, and
 * answer false when a path is missing or a file does not open. One streams the files whole through
 * SameContent; the other first asks for equal sizes, then reads the stretch at each point with
 * ReadAt.
 */
#include "lt/MediaComparison.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <fstream>
#include <optional>
#include <string>

#include "base/HostLog.h"
#include "mk/IMasterClip.h"
#include "mk/views/Views.h"
#include "model/HostModel.h"

namespace LT {
namespace {

// SameContent keeps two buffers of this size on the stack, 128 KiB in all.
constexpr std::size_t kChunk = 64 * 1024;

// The file of the clip's first media; none for an empty clip or generated media.
std::optional<std::string> FileOf(MK::IMasterClipRef const& clip)
{
    host::model::MasterClip const* const found
        = host::model::HostModel::Instance().FindMasterClip(host::views::EntryOf(clip));
    // The clip is judged by its first media alone, and an entry without a path counts as no file.
    if (!found || found->media.empty() || found->media.front().path.empty())
        return std::nullopt;
    return found->media.front().path;
}

// Shortest round-trip form, whatever the process locale.
std::string NumberText(double number)
{
    // The longest shortest-form double, such as -2.2250738585072014e-308, takes 24 characters, so
    // the conversion always fits and its error code needs no check.
    char digits[32];
    auto const end = std::to_chars(digits, digits + sizeof digits, number).ptr;
    return std::string(digits, end);
}

std::string Describe(std::optional<std::string> const& file)
{
    return file ? *file : "(none)";
}

// Reads up to count bytes at the offset; what was there (shorter at the end of the file).
std::optional<std::string> ReadAt(std::ifstream& file, std::uint64_t offset, std::uint32_t count)
{
    // A read that ran into the end of the file leaves the stream failed, and seekg does nothing on
    // a failed stream. Without the reset, each later point would find nothing.
    file.clear();
    file.seekg(static_cast<std::streamoff>(offset));
    if (!file)
        return std::string();
    std::string bytes(count, '\0');
    file.read(bytes.data(), count);
    // Only an input error gives no value, which the caller takes as a mismatch. A short read is a
    // normal result.
    if (file.bad())
        return std::nullopt;
    // With a 100-byte file, offset 90 and count 16, ten bytes arrive and the text is cut to ten.
    bytes.resize(static_cast<std::size_t>(file.gcount()));
    return bytes;
}

// Compares from the current positions onward, so both streams must stand at the start for a
// whole-file check.
bool SameContent(std::ifstream& a, std::ifstream& b)
{
    std::array<char, kChunk> left {};
    std::array<char, kChunk> right {};
    while (true) {
        a.read(left.data(), left.size());
        b.read(right.data(), right.size());
        std::streamsize const got = a.gcount();
        if (got != b.gcount() || a.bad() || b.bad())
            return false;
        if (!std::equal(left.begin(), left.begin() + got, right.begin()))
            return false;
        // A short chunk is the last one: files of 150000 bytes take reads of 65536, 65536 and
        // 18928. A size that is an exact multiple of the chunk ends with a read of 0 bytes.
        if (got < static_cast<std::streamsize>(kChunk))
            return a.eof() && b.eof();
    }
}

}  // namespace

bool LTCompareTwoMedia(MK::IMasterClipRef const& first, MK::IMasterClipRef const& second, double param1, double param2,
    std::uint32_t count)
{
    std::optional<std::string> const a = FileOf(first);
    std::optional<std::string> const b = FileOf(second);
    host::HostLog::Instance().Record("LT::LTCompareTwoMedia",
        {Describe(a), Describe(b), NumberText(param1), NumberText(param2), std::to_string(count)});
    if (!a || !b)
        return false;
    std::ifstream left(*a, std::ios::binary);
    std::ifstream right(*b, std::ios::binary);
    return left && right && SameContent(left, right);
}

bool LTCompareTwoMediaAtPoints(MK::IMasterClipRef const& first, MK::IMasterClipRef const& second,
    std::vector<std::uint32_t> points, std::uint32_t count)
{
    std::optional<std::string> const a = FileOf(first);
    std::optional<std::string> const b = FileOf(second);
    std::string listed;
    for (std::uint32_t point : points)
        listed += (listed.empty() ? "" : " ") + std::to_string(point);
    host::HostLog::Instance().Record(
        "LT::LTCompareTwoMediaAtPoints", {Describe(a), Describe(b), "[" + listed + "]", std::to_string(count)});
    if (!a || !b)
        return false;
    // Opening at the end makes tellg return the file size.
    std::ifstream left(*a, std::ios::binary | std::ios::ate);
    std::ifstream right(*b, std::ios::binary | std::ios::ate);
    // Files of different sizes are never the same; with no points the whole files are compared.
    if (!left || !right || left.tellg() != right.tellg())
        return false;
    if (points.empty()) {
        // The streams still stand at the end from the size check; without the rewind nothing would
        // be left to compare.
        left.seekg(0);
        right.seekg(0);
        return SameContent(left, right);
    }
    for (std::uint32_t point : points) {
        // A point beyond the end yields an empty text from both files, which counts as equal:
        // point 500 in two 100-byte files passes.
        std::optional<std::string> const x = ReadAt(left, point, count);
        std::optional<std::string> const y = ReadAt(right, point, count);
        if (!x || !y || *x != *y)
            return false;
    }
    return true;
}

}  // namespace LT
