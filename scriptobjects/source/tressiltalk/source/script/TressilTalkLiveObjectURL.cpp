/*
 * Fills a message object from a URL of the messaging scheme. The URL is first split by a temporary
 * URLObject; then the first two path segments become the target, and the query pairs become the
 * body or headers of the message.
 */
#include "TressilTalkLiveObject.h"

#include "TressilTalkMessage.h"
#include "URLObject.h"

namespace VlObjects {

using namespace VlCore;

namespace {

// The text up to the next '/' (all of it when there is none); the rest follows the '/'.
std::u16string takeSegment(std::u16string& rest)
{
    // Without a slash, find gives npos and substr(0, npos) takes the whole text. The rest is then
    // empty, which tells the caller that no segment is left.
    auto const slash = rest.find(u'/');
    std::u16string segment = rest.substr(0, slash);
    rest = slash == std::u16string::npos ? std::u16string() : rest.substr(slash + 1);
    return segment;
}

}  // namespace

// A message from a URL of the messaging scheme: quenfor-tressiltalk:/app/suffix?body=...&key=value
int TressilTalkLiveObject::initializeFromURL(Variant const& value, Error* error)
{
    auto* url = new URLObject();
    int code = url->setURL(value);
    bool const valid = code == 0 && url->validURL();
    Variant scheme, path, query;
    if (valid) {
        url->get(URLObject::kScheme, scheme, nullptr);
        url->get(URLObject::kPath, path, nullptr);
        url->get(URLObject::kQuery, query, nullptr);
    }
    // The parts were copied into variants above, so the URL object can be released here, ahead of
    // the early returns that would otherwise leak it.
    url->release();
    if (code != 0)
        return setError(code, kSender, error);
    if (!valid)
        return setError(kErrBadArgument, kTarget, error);  // no URL at all
    // Another scheme is not an error: code 0 is reported and neither target, body nor headers are
    // set.
    if (scheme.getString() != String("quenfor-tressiltalk"))
        return setError(0, 0, error);

    std::u16string rest = path.getString().str();
    // The text before the first slash is dropped. "/app/suffix" leaves "app/suffix", which becomes
    // the target "app#suffix"; further segments are ignored.
    auto const first = rest.find(u'/');
    rest = first == std::u16string::npos ? std::u16string() : rest.substr(first + 1);
    if (!rest.empty()) {
        std::u16string target = takeSegment(rest);
        if (!rest.empty())
            target += u'#' + takeSegment(rest);
        put(kTarget, Variant(String(target)), nullptr);
    }

    std::u16string parts = query.getString().str();
    while (!parts.empty()) {
        auto const amp = parts.find(u'&');
        std::u16string part = parts.substr(0, amp);
        // The split is at the first '=', so "k=a=b" gives key "k" and text "a=b". A part without
        // '=' is a key with empty text.
        auto const eq = part.find(u'=');
        String key(part.substr(0, eq));
        String text(eq == std::u16string::npos ? std::u16string() : part.substr(eq + 1));
        if (key == String("body")) {
            put(kBody, Variant(text), nullptr);
        } else if (!key.empty()) {
            std::string const name = key.encode(mEncoder);
            std::string const bytes = text.encode(mEncoder);
            mMessage->setHeader(name.c_str(), long(name.size()), bytes.c_str(), long(bytes.size()));
        }
        parts = amp == std::u16string::npos ? std::u16string() : parts.substr(amp + 1);
    }
    return setError(0, 0, error);
}

}  // namespace VlObjects
