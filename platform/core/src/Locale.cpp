/*
 * Holds the application language as one process-wide text behind a mutex, "en_US" until it is set;
 * readers receive their own copy.
 */
#include "kelcore/Locale.h"

#include <mutex>

namespace kelcore {
namespace {

std::mutex sMutex;
UTF16String& Language()
{
    static UTF16String* language = new UTF16String(u"en_US");
    return *language;
}

}  // namespace

UTF16String Locale::ApplicationLangauge()
{
    std::lock_guard<std::mutex> lock(sMutex);
    return Language();
}

void Locale::SetApplicationLanguage(UTF16String language)
{
    std::lock_guard<std::mutex> lock(sMutex);
    Language() = std::move(language);
}

}  // namespace kelcore
