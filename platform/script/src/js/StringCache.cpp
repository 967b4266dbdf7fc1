/*
 * Answers short texts with atoms from a table in which the hash allows each text just one slot. A
 * new text evicts the slot's old one, and its repeat creates the atom that later calls return. The
 * tracer keeps the atoms alive, so the cache must be destroyed before its context.
 */
#include "js/StringCache.h"

#include <js/GCAPI.h>
#include <js/TracingAPI.h>
#include <js/Zone.h>

#include <cstdint>
#include <cstring>

namespace VlCore::detail {

namespace {

// Four code units at a time: a text of a walk misses the cache more often than it hits, so the
// hash is most of what a miss costs.
std::size_t slotOf(char16_t const* chars, std::size_t length, std::size_t slots)
{
    constexpr std::size_t kUnitsPerWord = sizeof(std::uint64_t) / sizeof(char16_t);
    std::uint64_t hash = 0xCBF29CE484222325ull ^ length;
    std::size_t i = 0;
    // Ten units are hashed as two words of four and two single units.
    for (; i + kUnitsPerWord <= length; i += kUnitsPerWord) {
        std::uint64_t word;
        std::memcpy(&word, chars + i, sizeof word);
        hash = (hash ^ word) * 0x100000001B3ull;
        hash ^= hash >> 29;
    }
    for (; i < length; ++i)
        hash = (hash ^ chars[i]) * 0x100000001B3ull;
    hash ^= hash >> 32;
    // The mask works because slots is a power of two: 1024 keeps the low ten bits.
    return static_cast<std::size_t>(hash ^ (hash >> 15)) & (slots - 1);
}

}  // namespace

StringCache::StringCache(JSContext* cx) : mContext(cx)
{
    JS_AddExtraGCRootsTracer(cx, &StringCache::trace, this);
}

StringCache::~StringCache()
{
    JS_RemoveExtraGCRootsTracer(mContext, &StringCache::trace, this);
    for (Slot& slot : mSlots)
        slot.atom = nullptr;
}

JSString* StringCache::get(JSContext* cx, char16_t const* chars, std::size_t length)
{
    if (length > kMaxLength)
        return JS_NewUCStringCopyN(cx, chars, length);
    Slot& slot = mSlots[slotOf(chars, length, kSlots)];
    // The full comparison keeps colliding texts apart; two that alternate on a slot evict each
    // other and stay plain strings.
    if (slot.text.size() != length || slot.text.compare(0, length, chars, length) != 0) {
        slot.text.assign(chars, length);
        slot.atom = nullptr;
        return JS_NewUCStringCopyN(cx, chars, length);
    }
    if (JSString* atom = slot.atom) {
        JS_MarkCrossZoneIdValue(cx, JS::StringValue(atom));
        return atom;
    }
    JSString* atom = JS_AtomizeUCStringN(cx, chars, length);
    // A failed atomization stores null, so the next call tries again.
    slot.atom = atom;
    return atom;
}

void StringCache::trace(JSTracer* trc, void* data)
{
    for (Slot& slot : static_cast<StringCache*>(data)->mSlots)
        if (slot.atom)
            JS::TraceEdge(trc, &slot.atom, "cached atom");
}

}  // namespace VlCore::detail
