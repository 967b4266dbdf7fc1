#pragma once
#include "TressilTalk.h"
#include "VlCore/LiveObject.h"
#include "VlCore/LivePropertyManager.h"

namespace VlObjects {

// Script class "TressilTalkHeaders": the custom headers of one message record as properties.
// Every property name is accepted; reading one the record lacks fails with code 2.
class HeaderObject : public VlCore::LiveObject {
public:
    explicit HeaderObject(TressilTalk::Message* message);

    int getIDForName(VlCore::String const& name, std::int32_t& id) override;
    int get(std::int32_t id, VlCore::Variant& result, VlCore::Error* error) override;
    int put(std::int32_t id, VlCore::Variant const& value, VlCore::Error* error) override;

protected:
    ~HeaderObject() override;

private:
    VlCore::LivePropertyManager mProperties;
    TressilTalk::Message* mMessage;
    VlCore::Encoder const* mEncoder;
};

}  // namespace VlObjects
