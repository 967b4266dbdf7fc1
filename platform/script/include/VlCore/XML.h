#pragma once
#include <memory>
#include <vector>
#include "VlCore/Error.h"
#include "VlCore/String.h"

namespace VlCore {

// An XML element with its attributes and children (elements, text and CDATA sections).
class XML {
public:
    enum Kind { kElement, kText, kCDATA };

    explicit XML(String name = String(), Kind kind = kElement);
    XML(XML const& other);
    XML& operator=(XML const&) = delete;
    ~XML();

    // Parses a document; null with the parser's message in error (code 1) when it is not
    // well-formed. No external entity or DTD is loaded.
    static std::unique_ptr<XML> parse(String const& text, Error& error);

    Kind getKind() const { return mKind; }
    String const& getName() const { return mName; }
    void setName(String const& name) { mName = name; }

    bool hasAttribute(String const& name) const;
    String getAttribute(String const& name) const;  // "" when absent
    void setAttribute(String const& name, String const& value);
    std::vector<std::pair<String, String>> const& attributes() const { return mAttributes; }

    // All text below this node, in document order.
    String getText() const;
    // Replaces the children by one text (or CDATA) node.
    void setText(String const& text, bool cdata = false);
    void addText(String const& text, bool cdata = false);

    XML& addChild(String const& name);
    XML& addChild(std::unique_ptr<XML> child);
    std::vector<std::unique_ptr<XML>> const& children() const { return mChildren; }
    // Element children only.
    std::vector<XML const*> elements() const;
    // The first element at a path of child names ("stack/frameinfo"), or null.
    XML const* find(String const& path) const;
    std::vector<XML const*> findAll(String const& path) const;

    // The markup of this node. Characters XML 1.0 forbids are replaced, and a CDATA section
    // holding "]]>" is written as several sections.
    String toXMLString() const;

private:
    void print(std::u16string& out) const;

    Kind mKind;
    String mName;  // element name, or the text of a text or CDATA node
    std::vector<std::pair<String, String>> mAttributes;
    std::vector<std::unique_ptr<XML>> mChildren;
};

}  // namespace VlCore
