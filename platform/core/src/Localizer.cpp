/*
 * Turns keys into display texts: a registered translation wins, otherwise the default carried in
 * the key itself is used.
 */
#include "kelcore/config/Localizer.h"

#include "kelcore/utility/StringConversion.h"

namespace kelcore::config {
namespace {

constexpr char kKeyStart[] = "$$$/";

}  // namespace

Localizer* Localizer::Get()
{
    static Localizer* localizer = new Localizer;
    return localizer;
}

UTF16String Localizer::Translate(std::string const& key) const
{
    // Without the prefix the key is plain text and is returned whole, including any '='.
    if (key.rfind(kKeyStart, 0) != 0)
        return utility::UTF8to16(key);
    std::size_t const equals = key.find('=');
    // For "$$$/a/b=Open" the path is "$$$/a/b" and the fallback "Open"; without '=' the whole key
    // is the path.
    std::string const path = key.substr(0, equals);
    {
        std::lock_guard<std::mutex> lock(mMutex);
        auto const found = mTexts.find(path);
        if (found != mTexts.end())
            return found->second;
    }
    return equals == std::string::npos ? utility::UTF8to16(key) : utility::UTF8to16(key.substr(equals + 1));
}

// The path must include the "$$$/" prefix and stop before '=', or Translate will not find it.
void Localizer::AddTranslation(std::string const& path, UTF16String text)
{
    std::lock_guard<std::mutex> lock(mMutex);
    mTexts[path] = std::move(text);
}

void Localizer::Clear()
{
    std::lock_guard<std::mutex> lock(mMutex);
    mTexts.clear();
}

}  // namespace kelcore::config
