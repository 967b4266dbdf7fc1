// What the automation objects' members share: row flags, text results and the guard each member runs in.
#pragma once

#include <cstdint>
#include <exception>

#include "ScriptObjectImpl.h"
#include "VlCore/LiveBase.h"
#include "VlCore/LivePropertyInfo.h"
#include "VlCore/String.h"
#include "VlCore/Variant.h"
#include "kelcore/UTF16String.h"

namespace VN {

// Flags of the rows of the entry layer's static property tables: the member's kind in the low
// half, and the high half that every row of these tables carries.
inline constexpr std::uint32_t kStaticRow = 0x00010000;
inline constexpr std::uint32_t kMethodRow = kStaticRow | VlCore::kLiveMethod;
inline constexpr std::uint32_t kReadOnlyPropertyRow = kStaticRow | VlCore::kLiveReadOnly;

// The engine's code for a member that went well.
inline constexpr int kMemberSucceeded = 0;

// A text result as the engine keeps it: up to the text's first NUL.
inline void StoreText(VlCore::Variant& result, kelcore::UTF16String const& text)
{
    result.setString(VlCore::String(text.c_str()));
}

// Runs one member and gives its code. A standard exception (a host call that failed) becomes the bad-argument-list error with its text as the result, as the object
// model's members do, so nothing unwinds through the engine.
template <class Member>
int RunMember(VlCore::Variant& result, Member&& member)
{
    try {
        return member();
    } catch (std::exception const&) {
        // Reported, not dropped: the script gets error 20.
        StoreText(result, KVR::Engine::kBadArgumentString);
        return VlCore::kErrBadArgumentList;
    }
}

}  // namespace VN
