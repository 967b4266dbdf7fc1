/*
 * Tests parsing, printing, comparing and creating GUIDs, and the refusal of malformed text.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "kelcore/utility/Guid.h"

namespace {

using kelcore::utility::Guid;

TEST(Guid, TextFormRoundTripsInUpperCase)
{
    Guid const guid = Guid::FromString("5f697403-f2d5-11d5-abc4-bd5f5f1e5c80");
    EXPECT_EQ(guid.AsString(), u"5F697403-F2D5-11D5-ABC4-BD5F5F1E5C80");
    // Bytes keep the order of the text: its first pair of digits is byte 0 and its last is byte
    // 15.
    EXPECT_EQ(guid.GetBytes()[0], 0x5F);
    EXPECT_EQ(guid.GetBytes()[15], 0x80);
    EXPECT_EQ(Guid::FromString(u"{5F697403-F2D5-11D5-ABC4-BD5F5F1E5C80}"), guid);
    EXPECT_LT(Guid(), guid);

    Guid const created = Guid::Create();
    EXPECT_EQ(Guid::FromString(created.AsString()), created);
    EXPECT_NE(created, Guid::Create());
}

TEST(Guid, MalformedTextIsRefused)
{
    // In order: empty, no dashes, one digit short, a non-hex digit, a wrong separator and an
    // unclosed brace.
    for (char const* text : {"", "5f697403f2d511d5abc4bd5f5f1e5c80", "5f697403-f2d5-11d5-abc4-bd5f5f1e5c8",
             "5f697403-f2d5-11d5-abc4-bd5f5f1e5c8g", "5f697403-f2d5_11d5-abc4-bd5f5f1e5c80",
             "{5f697403-f2d5-11d5-abc4-bd5f5f1e5c80"}) {
        EXPECT_FALSE(Guid::TryParse(std::string_view(text))) << text;
    }
    EXPECT_THROW(Guid::FromString("nope"), std::invalid_argument);
}

}  // namespace
