#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include <boost/shared_ptr.hpp>

#include "kelcore/UTF16String.h"
#include "kelcore/classref/InterfaceRef.h"
#include "kelcore/utility/ImmutableString.h"
#include "mk/ISerializeable.h"
#include "mk/SerializeableValue.h"

namespace MK {

// The two halves of a pair the project model writes.
inline kelcore::utility::ImmutableString const kKey_First(u"First");
inline kelcore::utility::ImmutableString const kKey_Second(u"Second");

// One node of a document the project model writes: named child nodes (numbered or not) and
// typed values under keys, kept in writing order until the document is saved.
class DataWriter {
public:
    using Ptr = boost::shared_ptr<DataWriter>;

    explicit DataWriter(kelcore::UTF16String key, std::optional<std::uint32_t> index = std::nullopt);
    virtual ~DataWriter();
    DataWriter(DataWriter const&) = delete;
    DataWriter& operator=(DataWriter const&) = delete;

    // Keeps a copy of the value under the key.
    virtual void Value(kelcore::utility::ImmutableString const& key, SerializeableValueBase const& value);
    // A child under the key that the object writes itself into; an empty object leaves it empty.
    virtual void Object(
        kelcore::utility::ImmutableString const& key, kelcore::classref::InterfaceRef<ISerializeable> const& object);
    virtual Ptr Child(kelcore::utility::ImmutableString const& key);
    virtual Ptr IndexedChild(kelcore::utility::ImmutableString const& key, std::uint32_t index);
    // The version of the node's format.
    virtual void SetVersion(std::int32_t version);

    // One numbered itemKey child per entry under a listKey child, from 0 in the map's order; each
    // holds the key's ticks under kKey_First and the entry's object under kKey_Second. An empty
    // map writes nothing.
    template <class Map>
    void WriteMap(kelcore::utility::ImmutableString const& listKey, kelcore::utility::ImmutableString const& itemKey,
        Map const& map);
    void WriteValue(kelcore::utility::ImmutableString const& key, kelcore::UTF16String const& text);

    // What the node holds, for the writer that saves it.
    kelcore::UTF16String const& Key() const { return mKey; }
    std::optional<std::uint32_t> const& Index() const { return mIndex; }
    std::optional<std::int32_t> const& Version() const { return mVersion; }
    // Set on the nodes that Value made.
    SerializeableValueBase const* StoredValue() const { return mValue.get(); }
    std::vector<Ptr> const& Children() const { return mChildren; }

private:
    Ptr AddChild(kelcore::UTF16String key, std::optional<std::uint32_t> index);

    kelcore::UTF16String mKey;
    std::optional<std::uint32_t> mIndex;
    std::optional<std::int32_t> mVersion;
    std::unique_ptr<SerializeableValueBase> mValue;
    std::vector<Ptr> mChildren;
};

template <class Map>
void DataWriter::WriteMap(
    kelcore::utility::ImmutableString const& listKey, kelcore::utility::ImmutableString const& itemKey, Map const& map)
{
    if (map.empty())
        return;
    Ptr const list = Child(listKey);
    std::uint32_t index = 0;
    for (auto const& [key, object] : map) {
        Ptr const item = list->IndexedChild(itemKey, index++);
        item->Value(kKey_First, SerializeableValue<long long>(key.GetTicks()));
        item->Object(kKey_Second, kelcore::classref::QueryInterfaceRef<ISerializeable>(object));
    }
}

}  // namespace MK
