#pragma once
#include "VlCore/LiveObject.h"
#include "VlCore/LivePropertyManager.h"
#include "URLParts.h"

namespace VlObjects {

// Script objects of class "URL": a URL text and its parts.
class URLObject : public VlCore::LiveObject {
public:
    enum : std::int32_t {
        kURL = 1,
        kValid = 2,
        kScheme = 3,
        kHost = 4,
        kLocation = 5,
        kParameter = 6,
        kQuery = 7,
        kUser = 8,
        kPort = 10,
        kPath = 11,
        kFragment = 12,
    };
    enum : int { kCannotParse = -28 };

    URLObject();

    int get(std::int32_t id, VlCore::Variant& result, VlCore::Error* error) override;
    int put(std::int32_t id, VlCore::Variant const& value, VlCore::Error* error) override;
    int initialize(VlCore::Array const& arguments, VlCore::Error* error) override;
    VlCore::LiveObject* clone() override;
    VlCore::String toString() override { return mText; }

    // Stores the text (any other value as its text form) and parses it; 0, or -28 when the text
    // is no URL (the text is replaced all the same, the parts of the last good URL are dropped).
    int setURL(VlCore::Variant const& value);
    bool validURL() const;
    VlCore::String const& getURL() const { return mText; }

    // The class object, for a client that registers the class "URL".
    static VlCore::LiveObject* createFactory();

protected:
    ~URLObject() override;

private:
    friend class URLObjectFactory;
    URLParts const* parts() const;

    VlCore::String mText;
};

}  // namespace VlObjects
