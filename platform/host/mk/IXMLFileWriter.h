#pragma once

#include <boost/shared_ptr.hpp>

#include "kelcore/UTF16String.h"
#include "kelcore/classref/InterfaceRef.h"
#include "kelcore/classref/Unknown.h"
#include "kelcore/utility/Guid.h"
#include "mk/DataWriter.h"

namespace MK {

// The class of the project model's XML file writer.
inline kelcore::classref::ClassID const kXMLFileWriterClassID
    = kelcore::utility::Guid::FromString("8E3B5C17-2A64-4D9F-B0C1-6F7E2D4A9B58");

// A document of DataWriter nodes, written as one XML file.
class IXMLFileWriter : public kelcore::classref::Unknown {
public:
    static inline kelcore::classref::InterfaceID const kInterfaceID
        = kelcore::utility::Guid::FromString("D41A7F20-9C3E-4B85-A6D2-1E5F8C0B7A93");

    // The document's root node.
    virtual boost::shared_ptr<DataWriter> GetRoot() = 0;
    // Puts the document in place of the file in one step. False, leaving the target as it was,
    // for a path that is empty, relative or holds a NUL, a target that is no regular file, or a
    // write that fails.
    virtual bool Save(kelcore::UTF16String const& path) = 0;

protected:
    ~IXMLFileWriter() override = default;
};

using IXMLFileWriterRef = kelcore::classref::InterfaceRef<IXMLFileWriter>;

// Host side: makes the class known to the class registry.
void RegisterXMLFileWriter();
void UnregisterXMLFileWriter();

}  // namespace MK
