/*
 * Presents the custom headers of one message record as script properties with open-ended names.
 * getIDForName turns a name into a numeric id, registering it when it is new; get and put turn
 * that id back into the name and then work directly on the record. No header value is kept here,
 * so each read reflects the record as it stands.
 */
#include "TressilTalkHeaderObject.h"

#include "TressilTalkHeader.h"
#include "TressilTalkMessage.h"

namespace VlObjects {

using namespace VlCore;

namespace {
constexpr std::uint32_t kHeaderFlags = 0x10002;  // read-write, registered at run time
}

HeaderObject::HeaderObject(TressilTalk::Message* message)
    : LiveObject("TressilTalkHeaders"), mMessage(message), mEncoder(Encoder::find("UTF-8"))
{
    setPropertyManager(&mProperties);
}

HeaderObject::~HeaderObject() = default;

int HeaderObject::getIDForName(String const& name, std::int32_t& id)
{
    if (mProperties.getIDForName(name, id) == 0)
        return 0;
    // A mere lookup registers the name, even when the record has no such header; its absence shows
    // up only in get.
    id = LiveBase::getNextID();
    mProperties.registerProperty(name.encode(mEncoder).c_str(), id, kHeaderFlags, "string");
    return 0;
}

int HeaderObject::get(std::int32_t id, Variant& result, Error* error)
{
    result.setUndefined();
    String name;
    int code = mProperties.getNameForID(id, name);
    if (code != 0)
        return setError(code, id, error);
    std::string const key = name.encode(mEncoder);
    for (TressilTalk::Header const* h = mMessage->firstHeader(); h != nullptr; h = h->mNext) {
        // Both lengths count, so "ab" does not match "abc"; among headers of the same name the
        // first one in the list wins.
        if (key.compare(0, std::string::npos, h->mName.text(), std::size_t(h->mName.length())) == 0) {
            String value;
            value.decode(h->mValue.text(), std::size_t(h->mValue.length()), mEncoder);
            result.setString(value);
            return setError(0, id, error);
        }
    }
    return setError(2, id, error);
}

int HeaderObject::put(std::int32_t id, Variant const& value, Error* error)
{
    String name;
    int code = mProperties.getNameForID(id, name);
    if (code != 0)
        return setError(code, id, error);
    std::string const key = name.encode(mEncoder);
    std::string const text = value.toString().encode(mEncoder);
    mMessage->setHeader(key.c_str(), long(key.size()), text.c_str(), long(text.size()));
    return setError(0, id, error);
}

}  // namespace VlObjects
