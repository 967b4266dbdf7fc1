/*
 * Writes a one-colour BMP that stands for the sequence's frame at its edit line. ExportFrame
 * checks its input, derives a small size from the frame bounds and a colour from the position,
 * builds the whole file in memory and hands it to FileReplacer. Every refusal or write error goes
 * through Fail, which logs it, broadcasts it to the test-automation station and gives the false
 * that ExportFrame returns.
 */
#include "nql/ExportFrame.h"

#include <algorithm>
#include <string>

#include "base/HostLog.h"
#include "kelcore/messaging/Station.h"
#include "kelcore/utility/StringConversion.h"
#include "lt/AutomationMessages.h"
#include "lt/SequenceActions.h"
#include "mk/ISequence.h"
#include "model/FileReplacer.h"
#include "model/ProjectFile.h"

namespace NQL {
namespace {

constexpr std::uint32_t kFileHeaderBytes = 14;
constexpr std::uint32_t kInfoHeaderBytes = 40;
constexpr std::uint32_t kBytesPerPixel = 3;
constexpr std::uint32_t kRowAlignment = 4;
constexpr std::uint32_t kDefaultWidth = 16;
constexpr std::uint32_t kDefaultHeight = 9;

void PutLittleEndian(std::string& out, std::uint32_t value, std::size_t bytes)
{
    // Lowest byte first, as BMP wants: 54 in four bytes becomes 36 00 00 00 in hex.
    for (std::size_t i = 0; i < bytes; ++i)
        out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

// An uncompressed 24-bit picture of one colour.
std::string FormatBitmap(std::uint32_t width, std::uint32_t height, std::uint32_t rgb)
{
    // BMP rows are padded to a multiple of four bytes: 17 pixels take 51 bytes and are rounded up
    // to 52, while 16 pixels take 48 and stay so.
    std::uint32_t const rowBytes = (width * kBytesPerPixel + kRowAlignment - 1) / kRowAlignment * kRowAlignment;
    std::uint32_t const pixelBytes = rowBytes * height;
    std::string out;
    out += "BM";
    PutLittleEndian(out, kFileHeaderBytes + kInfoHeaderBytes + pixelBytes, 4);
    PutLittleEndian(out, 0, 4);
    PutLittleEndian(out, kFileHeaderBytes + kInfoHeaderBytes, 4);
    PutLittleEndian(out, kInfoHeaderBytes, 4);
    PutLittleEndian(out, width, 4);
    PutLittleEndian(out, height, 4);
    PutLittleEndian(out, 1, 2);
    PutLittleEndian(out, kBytesPerPixel * 8, 2);
    // The six remaining info header fields are zero, which means no compression and no palette.
    // With them the header comes to the 40 bytes it declares.
    for (int i = 0; i < 6; ++i)
        PutLittleEndian(out, 0, 4);
    std::string row;
    for (std::uint32_t x = 0; x < width; ++x)
        PutLittleEndian(row, rgb, kBytesPerPixel);
    row.resize(rowBytes, '\0');
    // With every row the same, the bottom-up row order of BMP makes no difference here.
    for (std::uint32_t y = 0; y < height; ++y)
        out += row;
    return out;
}

bool Fail(std::string const& path, std::string const& reason)
{
    host::HostLog::Instance().Record("NQL::ExportFrame::Failed", {path, reason});
    LT::SetAutomationResultMessage result;
    result.mSuccess = false;
    result.mMessage = kelcore::utility::UTF8to16("Frame export failed: " + reason);
    kelcore::messaging::BroadcastMessage(LT::kStation_TestAutomation, result);
    return false;
}

}  // namespace

bool ExportFrame(MK::ISequenceRef const& sequence, kelcore::UTF16String const& path, std::uint32_t format)
{
    std::string const target = kelcore::utility::UTF16toStdString(path);
    host::HostLog::Instance().Record("NQL::ExportFrame", {target, std::to_string(format)});
    if (!sequence)
        return Fail(target, "no sequence");
    if (format != kExportFrameFormat_BMP)
        return Fail(target, "unknown image format");
    if (path.empty() || path.front() != u'/' || path.find(u'\0') != kelcore::UTF16String::npos)
        return Fail(target, "not an absolute file path");
    MK::FrameRect const bounds = sequence->GetFrameBounds();
    std::uint32_t width = bounds.Width();
    // The edges are compared before subtracting so that an inverted rectangle gives 0 and falls
    // back to the default size below.
    std::uint32_t height = bounds.bottom > bounds.top ? bounds.bottom - bounds.top : 0;
    if (width == 0 || height == 0 || bounds.right < bounds.left) {
        width = kDefaultWidth;
        height = kDefaultHeight;
    }
    if (width > kExportFrameMaxWidth) {
        // The height is scaled before the width is overwritten, since it needs the old width: 1920
        // x 1080 becomes 64 x 36. The 64-bit product cannot overflow, and a very flat frame keeps
        // at least one row.
        height = std::max<std::uint32_t>(
            1, static_cast<std::uint32_t>(std::uint64_t {height} * kExportFrameMaxWidth / width));
        width = kExportFrameMaxWidth;
    }
    std::int64_t const position = LT::SequenceActions::GetEditLine(sequence).GetTicks();
    // The low 24 bits of the tick position are the colour, so position 0 is black and positions
    // 0x1000000 ticks apart look the same.
    auto const colour = static_cast<std::uint32_t>(static_cast<std::uint64_t>(position) & 0xFFFFFF);
    try {
        host::model::FileReplacer::Replace(target, FormatBitmap(width, height, colour));
    } catch (host::model::ProjectFileError const& error) {
        return Fail(target, error.what());
    }
    return true;
}

}  // namespace NQL
