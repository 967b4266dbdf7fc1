#pragma once
#include "IDEBackend.h"

namespace VlObjects {

// A backend that also takes notices in XML from its host.
class IDEBackend2 : public IDEBackend {
public:
    explicit IDEBackend2(const char* name) : IDEBackend(name) {}

    // <poll disable="true|false"/> suspends and resumes message processing (nesting);
    // <use-xml/> switches the notifications to XML; any other element goes to the debugger,
    // when it runs, as a notification in XML form.
    virtual void notify(const VlCore::XML& xml);
    // Parses the text first; a parse error goes to error (or nowhere when it is null).
    virtual void notify(const VlCore::String& text, VlCore::Error* error);
};

}  // namespace VlObjects
