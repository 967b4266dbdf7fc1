/*
 * Keeps XML as a tree of nodes that own their children, read through libxml2 and written by its
 * own printer. parse() lets libxml2 build a document, copies it into XML nodes with convert() and
 * frees it, so the result does not depend on libxml2 memory. Text and CDATA are child nodes beside
 * the elements, which keeps mixed content in document order. print() walks the tree and sends
 * values and text through appendClean(), which makes them fit for XML on the way out.
 */
#include "VlCore/XML.h"
#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xmlerror.h>
#include <string>

namespace VlCore {

namespace {

// libxml2 holds its strings in UTF-8, which the String constructor decodes into a copy. Null, as
// for a missing value, becomes the empty string.
String fromXmlChars(xmlChar const* text)
{
    return String(reinterpret_cast<char const*>(text ? text : BAD_CAST ""));
}

// Copies the attributes and then the children of node into a node that already bears its name,
// calling itself for each child element. Comments, processing instructions and other node types
// are passed over. Blank text between elements is kept as text nodes, since the parser is not told
// to drop it.
void convert(xmlNode* node, XML& into)
{
    for (xmlAttr* a = node->properties; a; a = a->next) {
        // The attribute's value is a list of nodes; this call joins them, with entities replaced,
        // into a string that the caller owns and must give to xmlFree.
        xmlChar* value = xmlNodeListGetString(node->doc, a->children, 1);
        into.setAttribute(fromXmlChars(a->name), fromXmlChars(value));
        xmlFree(value);
    }
    for (xmlNode* c = node->children; c; c = c->next) {
        if (c->type == XML_ELEMENT_NODE)
            convert(c, into.addChild(fromXmlChars(c->name)));
        else if (c->type == XML_TEXT_NODE)
            into.addText(fromXmlChars(c->content));
        else if (c->type == XML_CDATA_SECTION_NODE)
            into.addText(fromXmlChars(c->content), true);
    }
}

// Tests one UTF-16 unit against the characters XML 1.0 permits. Surrogates pass, as a single unit
// cannot tell whether a pair is whole; appendClean() looks at them first.
bool allowed(char16_t c)
{
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c != 0xFFFE && c != 0xFFFF);
}

// Keeps surrogate pairs, replaces unpaired surrogates and forbidden characters.
void appendClean(std::u16string& out, std::u16string const& text, bool escape, bool inAttribute)
{
    for (std::size_t i = 0; i < text.size(); ++i) {
        char16_t c = text[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
            out += c;
            out += text[++i];
            // A whole pair is copied untouched, and ++i has stepped over its second half. None of
            // the characters to escape lies in that range.
            continue;
        }
        if ((c >= 0xD800 && c <= 0xDFFF) || !allowed(c)) {
            out += u'\uFFFD';
            continue;
        }
        // In the switch, continue moves on to the next character because the replacement is
        // already written, while break falls out to the plain append below.
        if (escape) {
            switch (c) {
            case u'&':
                out += u"&amp;";
                continue;
            case u'<':
                out += u"&lt;";
                continue;
            // Escaping this as well keeps "]]>" from appearing in plain text, where XML does not
            // allow it.
            case u'>':
                out += u"&gt;";
                continue;
            case u'"':
                if (inAttribute) {
                    out += u"&quot;";
                    continue;
                }
                break;
            // A parser turns a raw line break or tab in an attribute into a space. Written as a
            // character reference it comes back unchanged.
            case u'\n':
                if (inAttribute) {
                    out += u"&#10;";
                    continue;
                }
                break;
            // Needed in text too, since a parser reads a raw carriage return as a line feed.
            case u'\r':
                out += u"&#13;";
                continue;
            case u'\t':
                if (inAttribute) {
                    out += u"&#9;";
                    continue;
                }
                break;
            default:
                break;
            }
        }
        out += c;
    }
}

}  // namespace

// For text and CDATA nodes, mName holds the text itself; getText() and print() rely on this.
XML::XML(String name, Kind kind) : mKind(kind), mName(std::move(name)) {}

// Copies the whole subtree: children are held by unique_ptr, so each one is cloned through this
// same constructor.
XML::XML(XML const& other) : mKind(other.mKind), mName(other.mName), mAttributes(other.mAttributes)
{
    for (auto const& child : other.mChildren)
        mChildren.push_back(std::make_unique<XML>(*child));
}

XML::~XML() = default;

// Returns a tree the caller owns, or null with an entry pushed onto error when the text is
// malformed or has no root element. The kinds and order of the children follow the source text.
std::unique_ptr<XML> XML::parse(String const& text, Error& error)
{
    std::string bytes = text.encode();
    // Clears the last error, so that a message read below stems from this parse and not from an
    // earlier one.
    xmlResetLastError();
    // The encoding is given outright because encode() has just produced UTF-8, whatever a
    // declaration in the text may say. The options keep libxml2 off the network and stop it from
    // printing messages itself.
    xmlDoc* doc = xmlReadMemory(
        bytes.data(), int(bytes.size()), nullptr, "UTF-8", XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
    xmlNode* root = doc ? xmlDocGetRootElement(doc) : nullptr;
    if (!root) {
        xmlError const* failure = xmlGetLastError();
        std::string message = failure && failure->message ? failure->message : "The text is not XML";
        // libxml2 ends its messages with a line break, which is cut off before the text goes into
        // the error.
        while (!message.empty() && (message.back() == '\n' || message.back() == '\r'))
            message.pop_back();
        error.push(1, String("XML error: " + message));
        // A document can exist without a root element, so it needs freeing on this path too.
        if (doc)
            xmlFreeDoc(doc);
        return nullptr;
    }
    auto out = std::make_unique<XML>(fromXmlChars(root->name));
    convert(root, *out);
    xmlFreeDoc(doc);
    return out;
}

bool XML::hasAttribute(String const& name) const
{
    for (auto const& a : mAttributes)
        if (a.first == name)
            return true;
    return false;
}

// A missing attribute and an empty one both give an empty string; hasAttribute() tells them apart.
String XML::getAttribute(String const& name) const
{
    for (auto const& a : mAttributes)
        if (a.first == name)
            return a.second;
    return String();
}

// Replaces the value in place if the name exists, so names stay unique and keep the order in which
// they were first set.
void XML::setAttribute(String const& name, String const& value)
{
    for (auto& a : mAttributes)
        if (a.first == name) {
            a.second = value;
            return;
        }
    mAttributes.emplace_back(name, value);
}

// Joins the text below this node in document order, at any depth: <a>x<b>y</b>z</a> gives "xyz".
String XML::getText() const
{
    if (mKind != kElement)
        return mName;
    String out;
    for (auto const& child : mChildren)
        out += child->getText();
    return out;
}

// Removes child elements as well as text, so references from addChild() die here. An empty text
// still adds a node, which makes the element print as <a></a> and not <a/>.
void XML::setText(String const& text, bool cdata)
{
    mChildren.clear();
    addText(text, cdata);
}

void XML::addText(String const& text, bool cdata)
{
    mChildren.push_back(std::make_unique<XML>(text, cdata ? kCDATA : kText));
}

XML& XML::addChild(String const& name)
{
    return addChild(std::make_unique<XML>(name));
}

// Takes ownership; child must not be null, as the returned reference points to it. That reference
// outlasts later additions, because the vector moves its pointers and not the nodes.
XML& XML::addChild(std::unique_ptr<XML> child)
{
    mChildren.push_back(std::move(child));
    return *mChildren.back();
}

// The pointers refer to nodes this one owns, and hold as long as those children do.
std::vector<XML const*> XML::elements() const
{
    std::vector<XML const*> out;
    for (auto const& child : mChildren)
        if (child->mKind == kElement)
            out.push_back(child.get());
    return out;
}

// Follows a path of element names separated by "/", starting at the children and not at this
// node's own name. For "a/b", split() returns "a" and leaves "b", which each matching child then
// searches for. Results come in document order.
std::vector<XML const*> XML::findAll(String const& path) const
{
    String rest = path;
    String first = rest.split(u'/');
    std::vector<XML const*> out;
    for (auto const* child : elements()) {
        if (child->mName != first)
            continue;
        if (rest.empty()) {
            out.push_back(child);
        } else {
            auto below = child->findAll(rest);
            out.insert(out.end(), below.begin(), below.end());
        }
    }
    return out;
}

// Gathers every match and returns the first, or null if there is none; the pointer belongs to this
// tree.
XML const* XML::find(String const& path) const
{
    auto all = findAll(path);
    return all.empty() ? nullptr : all.front();
}

String XML::toXMLString() const
{
    std::u16string out;
    print(out);
    return String(std::move(out));
}

// Appends this node without an XML declaration or indentation, as added blanks would become text
// on the next parse. Names are written as they stand.
void XML::print(std::u16string& out) const
{
    if (mKind == kText) {
        appendClean(out, mName.str(), true, false);
        return;
    }
    if (mKind == kCDATA) {
        std::u16string const& text = mName.str();
        std::size_t from = 0;
        // CDATA cannot contain "]]>", so the text is cut after the two brackets and goes on in a
        // new section. "a]]>b" becomes <![CDATA[a]]]]><![CDATA[>b]]>, which reads back as the same
        // text. Empty text runs the loop once and gives an empty section.
        while (true) {
            std::size_t cut = text.find(u"]]>", from);
            out += u"<![CDATA[";
            appendClean(out, text.substr(from, cut == std::u16string::npos ? std::u16string::npos : cut + 2 - from),
                false, false);
            out += u"]]>";
            if (cut == std::u16string::npos)
                break;
            // Two past the match, not three: the ">" has not been written yet and opens the next
            // section.
            from = cut + 2;
        }
        return;
    }
    out += u'<';
    out += mName.str();
    for (auto const& a : mAttributes) {
        out += u' ';
        out += a.first.str();
        out += u"=\"";
        appendClean(out, a.second.str(), true, true);
        out += u'"';
    }
    if (mChildren.empty()) {
        out += u"/>";
        return;
    }
    out += u'>';
    for (auto const& child : mChildren)
        child->print(out);
    out += u"</";
    out += mName.str();
    out += u'>';
}

}  // namespace VlCore
