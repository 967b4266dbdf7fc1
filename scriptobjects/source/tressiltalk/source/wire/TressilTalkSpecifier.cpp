/*
 * Cuts an endpoint address into its parts and joins them again. Each getter runs split on the
 * current text, so nothing is cached; each setter splits, replaces one part and hands the result
 * to rebuild, which stores what compose joins. Construction and fixUp lower the text themselves
 * and leave resolution to a function installed through setResolver.
 */
#include "TressilTalkSpecifier.h"

#include "TressilTalkSpecifierParts.h"

#include <atomic>
#include <cstring>

namespace VlObjects {

namespace {

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Null until setResolver is called. It is atomic because installing and fixing up may happen on
// different threads.
std::atomic<TressilTalk::Specifier::Resolver> gResolver {nullptr};

// First position of c in [from, end), or end.
long find(const char* text, long from, long end, char c)
{
    const void* hit = from < end ? std::memchr(text + from, c, static_cast<std::size_t>(end - from)) : nullptr;
    return hit != nullptr ? static_cast<long>(static_cast<const char*>(hit) - text) : end;
}

}  // namespace

TressilTalk::Specifier::Specifier(const char* text, bool fixUp)
{
    if (text == nullptr || std::strlen(text) >= static_cast<std::size_t>(kMaxLength))
        return;
    assign(text);
    // The parameter hides the method of the same name, hence the explicit this.
    if (fixUp)
        this->fixUp(true);
    else
        SoString::operator=(lowercase());
}

TressilTalk::Specifier::~Specifier() {}

TressilTalk::Specifier::Parts TressilTalk::Specifier::split() const
{
    Parts parts;
    const char* t = text();
    const long length = this->length();
    // A missing separator is reported as the end of its search range, so the comparisons below
    // need no special value. Dashes and underscores are sought only before the hash, which keeps
    // those in the suffix out of the grammar. Example: photo-12-en_US#7 has its hash at 14, dash
    // at 5 and underscore at 11, giving app photo, version 12, locale en_US and suffix 7.
    const long hash = find(t, 0, length, '#');
    const long dash = find(t, 0, hash, '-');
    const long underscore = find(t, 0, hash, '_');
    const long appEnd = dash < underscore ? dash : underscore;
    parts.app.assign(t, appEnd);
    // An underscore after the first dash belongs to the version or locale, as in en_US, and starts
    // no instance.
    if (underscore < dash)
        parts.instance.assign(t + underscore + 1, dash - underscore - 1);
    if (dash < hash) {
        long localeStart = dash + 1;
        if (dash + 1 < hash && isDigit(t[dash + 1])) {
            const long versionEnd = find(t, dash + 1, hash, '-');
            parts.version.assign(t + dash + 1, versionEnd - dash - 1);
            // Without a second dash the version runs up to the hash and the locale comes out
            // empty.
            localeStart = versionEnd < hash ? versionEnd + 1 : hash;
        }
        parts.locale.assign(t + localeStart, hash - localeStart);
    }
    if (hash < length)
        parts.suffix.assign(t + hash + 1, length - hash - 1);
    return parts;
}

SoString TressilTalk::Specifier::appName() const
{
    return split().app;
}

SoString TressilTalk::Specifier::instance() const
{
    return split().instance;
}

SoString TressilTalk::Specifier::version() const
{
    return split().version;
}

SoString TressilTalk::Specifier::locale() const
{
    return split().locale;
}

SoString TressilTalk::Specifier::suffix() const
{
    return split().suffix;
}

SoString TressilTalk::Specifier::compose(const SoString& app, const SoString& instance, const SoString& version,
    const SoString& locale, const SoString& suffix)
{
    SoString text(app);
    if (instance.length() > 0)
        text << '_' << instance;
    if (version.length() > 0)
        text << '-' << version;
    if (locale.length() > 0)
        text << '-' << locale;
    if (suffix.length() > 0)
        text << '#' << suffix;
    return text;
}

void TressilTalk::Specifier::rebuild(const Parts& parts)
{
    SoString::operator=(compose(parts.app, parts.instance, parts.version, parts.locale, parts.suffix));
}

bool TressilTalk::Specifier::setAppName(const SoString& name)
{
    Parts parts = split();
    parts.app = name;
    rebuild(parts);
    return true;
}

bool TressilTalk::Specifier::setInstance(const SoString& instance)
{
    Parts parts = split();
    parts.instance = instance;
    rebuild(parts);
    return true;
}

bool TressilTalk::Specifier::setSuffix(const SoString& suffix)
{
    Parts parts = split();
    parts.suffix = suffix;
    rebuild(parts);
    return true;
}

void TressilTalk::Specifier::setResolver(Resolver resolver)
{
    gResolver.store(resolver);
}

void TressilTalk::Specifier::fixUp(bool withPreferred)
{
    SoString::operator=(lowercase());
    // Loaded once, so the pointer tested is the pointer called even if another thread replaces it
    // meanwhile.
    if (Resolver resolver = gResolver.load())
        resolver(*this, withPreferred);
}

}  // namespace VlObjects
