#pragma once
// The texts natives hand to scripts, as engine strings: a small cache in front of the atom table.
#include <jsapi.h>

#include <array>
#include <cstddef>
#include <string>

namespace VlCore::detail {

// Texts that come back again and again (member names, kinds, states) become atoms on their
// second sighting and are then answered from here, without the atom table's lookup. Texts seen
// once in a while (the names and times of a walk over many items) stay plain strings: they
// cost no table entry and no lookup. The atoms held here are roots until replaced; a hit marks
// its atom for the zone it goes to, as a lookup in the atom table does. Main thread only.
class StringCache {
public:
    // Texts longer than this are never cached: they would only fill the slots.
    static constexpr std::size_t kMaxLength = 64;

    explicit StringCache(JSContext* cx);
    ~StringCache();
    StringCache(StringCache const&) = delete;
    StringCache& operator=(StringCache const&) = delete;

    JSString* get(JSContext* cx, char16_t const* chars, std::size_t length);

private:
    static constexpr std::size_t kSlots = 1024;  // a power of two
    struct Slot {
        std::u16string text;             // the last text that fell on the slot
        JS::Heap<JSString*> atom;        // its atom once it came twice in a row
    };
    static void trace(JSTracer* trc, void* data);

    JSContext* mContext;
    std::array<Slot, kSlots> mSlots;
};

}  // namespace VlCore::detail
