/*
 * Presents a URL to scripts as a live object: setURL keeps the text and attaches its parsed form
 * as the object's data, and get hands out single parts of it. Text that cannot be parsed is kept
 * too, but without parts, so the part properties then read as undefined. All instances, the class
 * object included, count towards the lifetime of one shared property manager.
 */
#include "URLObject.h"

namespace VlObjects {

using namespace VlCore;

namespace {

LivePropertyInfo const sURLPropertyTable[] = {
    {"url", URLObject::kURL, 0x42, nullptr},
    {"valid", URLObject::kValid, 0x41, nullptr},
    {"scheme", URLObject::kScheme, 0x41, nullptr},
    {"host", URLObject::kHost, 0x41, nullptr},
    {"location", URLObject::kLocation, 0x41, nullptr},
    {"parameter", URLObject::kParameter, 0x41, nullptr},
    {"query", URLObject::kQuery, 0x41, nullptr},
    {"user", URLObject::kUser, 0x41, nullptr},
    {"port", URLObject::kPort, 0x41, nullptr},
    {"path", URLObject::kPath, 0x41, nullptr},
    {"fragment", URLObject::kFragment, 0x41, nullptr},
    {nullptr, 0, 0, nullptr},
};

LivePropertyInfo const sURLStaticPropertyTable[] = {{nullptr, 0, 0, nullptr}};

// Shared by all URL objects; built with the first and deleted with the last.
unsigned sInstances = 0;
LivePropertyManager* sPropertyMgr = nullptr;

// The parsed URL, kept as the object's data.
class URLRef : public Root {
public:
    explicit URLRef(URLParts parts) : mParts(std::move(parts)) {}
    URLParts const& parts() const { return mParts; }

private:
    URLParts mParts;
};

// Line ends as scripts expect them: CR LF and CR become LF.
String toLF(std::u16string const& text)
{
    // The text a CR LF b CR c becomes a LF b LF c; the LF after a CR is skipped so that one line
    // end stays one.
    std::u16string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == u'\r') {
            out += u'\n';
            if (i + 1 < text.size() && text[i + 1] == u'\n')
                ++i;
        } else {
            out += text[i];
        }
    }
    return String(std::move(out));
}

}  // namespace

// The class object of "URL": it has no static members of its own.
class URLObjectFactory : public URLObject {
public:
    // The base constructor has already counted this object and set the shared manager; this
    // replaces it with the class object's own table.
    URLObjectFactory() : mStatics(sURLStaticPropertyTable) { setPropertyManager(&mStatics); }

private:
    LivePropertyManager mStatics;
};

URLObject::URLObject() : LiveObject("URL")
{
    if (sInstances++ == 0)
        sPropertyMgr = new LivePropertyManager(sURLPropertyTable);
    setPropertyManager(sPropertyMgr);
}

URLObject::~URLObject()
{
    // Detached first, because the shared manager may be deleted just below while the base
    // destructor has still to run.
    setPropertyManager(nullptr);
    if (--sInstances == 0) {
        delete sPropertyMgr;
        sPropertyMgr = nullptr;
    }
}

URLParts const* URLObject::parts() const
{
    // The cast holds because setURL stores nothing but a URLRef or null as the data.
    auto const* ref = static_cast<URLRef const*>(getData());
    return ref ? &ref->parts() : nullptr;
}

bool URLObject::validURL() const
{
    return parts() && parts()->decomposable;
}

int URLObject::setURL(Variant const& value)
{
    // Mode 10 turns an object into its class name, so assigning an array tries to parse the text
    // "Array", while a number is parsed from its text form.
    mText = value.getType() == Variant::kString ? value.getString() : value.doToString(10);
    URLParts parsed;
    if (!URLParts::parse(mText.str(), parsed)) {
        // Drops the parts of an earlier URL, which no longer match mText.
        setData(nullptr);
        return kCannotParse;
    }
    auto* ref = new URLRef(std::move(parsed));
    setData(ref);
    // Gives up the creator's reference, leaving the object's data to keep the URLRef alive.
    ref->release();
    return 0;
}

int URLObject::get(std::int32_t id, Variant& result, Error* error)
{
    // This is what a script sees for a part or the port when nothing was parsed.
    result.setUndefined();
    URLParts const* p = parts();
    std::u16string const* part = nullptr;
    switch (id) {
    case kURL:
        result.setString(mText);
        return setError(0, id, error);
    case kValid:
        result.setBool(validURL());
        return setError(0, id, error);
    case kPort:
        if (p)
            result.setInteger(p->port);
        return setError(0, id, error);
    case kScheme:
        part = p ? &p->scheme : nullptr;
        break;
    case kHost:
        part = p ? &p->host : nullptr;
        break;
    case kLocation:
        part = p ? &p->location : nullptr;
        break;
    case kParameter:
        part = p ? &p->parameter : nullptr;
        break;
    case kQuery:
        part = p ? &p->query : nullptr;
        break;
    case kUser:
        part = p ? &p->user : nullptr;
        break;
    case kPath:
        part = p ? &p->path : nullptr;
        break;
    case kFragment:
        part = p ? &p->fragment : nullptr;
        break;
    default:
        return LiveObject::get(id, result, error);
    }
    if (part)
        result.setString(toLF(*part));
    return setError(0, id, error);
}

int URLObject::put(std::int32_t id, Variant const& value, Error* error)
{
    if (id == kURL)
        return setError(setURL(value), id, error);
    return LiveObject::put(id, value, error);
}

int URLObject::initialize(Array const& arguments, Error* error)
{
    if (arguments.length() == 0)
        return 0;
    return put(kURL, arguments[0], error);
}

LiveObject* URLObject::clone()
{
    // Scripts construct with arguments, which initialize then gives; a copy keeps the text.
    auto* copy = new URLObject();
    // A clone of the class object stays empty, ready for initialize. Other clones parse the text
    // again, and text that does not parse is still kept in the copy.
    if (!mText.empty() && getFactory(getClassName()) != this) {
        Variant text;
        text.setString(mText);
        copy->setURL(text);
    }
    return copy;
}

LiveObject* URLObject::createFactory()
{
    return new URLObjectFactory();
}

}  // namespace VlObjects
