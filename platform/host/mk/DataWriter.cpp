/*
 * Builds a document in memory as a tree of nodes, where each parent holds its children through
 * shared pointers. Values, objects and nested children all go through AddChild, so they share one
 * list in the order of the calls.
 */
#include "mk/DataWriter.h"

#include <utility>

#include <boost/make_shared.hpp>

namespace MK {

DataWriter::DataWriter(kelcore::UTF16String key, std::optional<std::uint32_t> index)
    : mKey(std::move(key)), mIndex(index)
{
}

DataWriter::~DataWriter() = default;

DataWriter::Ptr DataWriter::AddChild(kelcore::UTF16String key, std::optional<std::uint32_t> index)
{
    // Keys are not compared with earlier ones: writing the same key twice leaves two children.
    Ptr child = boost::make_shared<DataWriter>(std::move(key), index);
    mChildren.push_back(child);
    return child;
}

void DataWriter::Value(kelcore::utility::ImmutableString const& key, SerializeableValueBase const& value)
{
    // The value sits on a new child, not on this node; the clone lets the caller's value go away
    // afterwards.
    AddChild(key.Get(), std::nullopt)->mValue.reset(value.Clone());
}

void DataWriter::Object(
    kelcore::utility::ImmutableString const& key, kelcore::classref::InterfaceRef<ISerializeable> const& object)
{
    Ptr const child = AddChild(key.Get(), std::nullopt);
    if (object)
        object->WriteTo(*child);
}

DataWriter::Ptr DataWriter::Child(kelcore::utility::ImmutableString const& key)
{
    return AddChild(key.Get(), std::nullopt);
}

DataWriter::Ptr DataWriter::IndexedChild(kelcore::utility::ImmutableString const& key, std::uint32_t index)
{
    return AddChild(key.Get(), index);
}

void DataWriter::SetVersion(std::int32_t version)
{
    mVersion = version;
}

void DataWriter::WriteValue(kelcore::utility::ImmutableString const& key, kelcore::UTF16String const& text)
{
    Value(key, SerializeableValue<kelcore::UTF16String>(text));
}

}  // namespace MK
