/*
 * Turns a tree of data nodes into an XML file. A caller fills the tree through the shared root and
 * then calls Save, which checks the path, has Format build a libxml document and dump it as UTF-8,
 * and hands the bytes to the file replacer. Keys and values pass through ToXmlText on the way,
 * since libxml expects text that XML 1.0 allows. Clients get a writer from the class registry, so
 * registration has to come first.
 */
#include <libxml/tree.h>

#include <memory>
#include <string>

#include <boost/make_shared.hpp>

#include "base/HostLog.h"
#include "kelcore/classref/ClassRegistry.h"
#include "kelcore/utility/StringConversion.h"
#include "mk/IXMLFileWriter.h"
#include "mk/XmlText.h"
#include "mk/views/ModelView.h"
#include "model/FileReplacer.h"
#include "model/ProjectFile.h"

namespace MK {
namespace {

char16_t const kRootKey[] = u"Document";
char const kIndexAttribute[] = "index";
char const kVersionAttribute[] = "version";
char const kTypeAttribute[] = "type";

// The pointer is good only while text lives; the temporaries passed below last until the end of
// their statement, and libxml copies the strings.
xmlChar const* Xml(std::string const& text)
{
    return reinterpret_cast<xmlChar const*>(text.c_str());
}

struct DocumentDeleter {
    void operator()(xmlDoc* document) const { xmlFreeDoc(document); }
};
struct BufferDeleter {
    void operator()(xmlChar* buffer) const { xmlFree(buffer); }
};

// A key as an element name: characters that cannot stand in a name become '_'.
std::string ElementName(kelcore::UTF16String const& key)
{
    std::string name = ToXmlText(kelcore::utility::UTF16toStdString(key));
    for (char& c : name) {
        auto const byte = static_cast<unsigned char>(c);
        // A digit, '-' or '.' cannot start an XML name, so comparing addresses singles out the
        // first byte: "2 a" becomes "__a". Bytes from 0x80 up are parts of multi-byte characters
        // and stay as they are.
        bool const allowed = byte >= 0x80 || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'
            || (&c != &name.front() && ((c >= '0' && c <= '9') || c == '-' || c == '.'));
        if (!allowed)
            c = '_';
    }
    return name.empty() ? std::string("_") : name;
}

void Render(DataWriter const& node, xmlNode* element)
{
    if (node.Index())
        xmlNewProp(element, Xml(kIndexAttribute), Xml(std::to_string(*node.Index())));
    if (node.Version())
        xmlNewProp(element, Xml(kVersionAttribute), Xml(std::to_string(*node.Version())));
    if (SerializeableValueBase const* const value = node.StoredValue()) {
        xmlNewProp(element, Xml(kTypeAttribute), Xml(std::to_string(value->GetTypeTag())));
        // The text node holds the value raw; libxml escapes '<' and '&' when it writes the
        // document.
        xmlAddChild(element, xmlNewDocText(element->doc, Xml(ToXmlText(value->ToUTF8String()))));
    }
    for (DataWriter::Ptr const& child : node.Children())
        Render(*child, xmlNewChild(element, nullptr, Xml(ElementName(child->Key())), nullptr));
}

bool IsSavePath(kelcore::UTF16String const& path)
{
    return !path.empty() && path.front() == u'/' && path.find(u'\0') == kelcore::UTF16String::npos;
}

class XMLFileWriter : public host::views::CountedView<IXMLFileWriter> {
public:
    XMLFileWriter() : CountedView(host::model::kNoEntry), mRoot(boost::make_shared<DataWriter>(kRootKey)) {}

    boost::shared_ptr<DataWriter> GetRoot() override { return mRoot; }

    bool Save(kelcore::UTF16String const& path) override
    {
        std::string const target = kelcore::utility::UTF16toStdString(path);
        host::HostLog::Instance().Record("MK::IXMLFileWriter::Save", {target});
        if (!IsSavePath(path)) {
            host::HostLog::Instance().Record("MK::IXMLFileWriter::Failed", {"not an absolute file path"});
            return false;
        }
        // Format runs before Replace is entered, so a document that cannot be formatted never
        // reaches the target. Either ProjectFileError ends as a log entry and false; other
        // exceptions pass through.
        try {
            host::model::FileReplacer::Replace(target, Format());
        } catch (host::model::ProjectFileError const& error) {
            host::HostLog::Instance().Record("MK::IXMLFileWriter::Failed", {error.what()});
            return false;
        }
        return true;
    }

private:
    std::string Format() const
    {
        std::unique_ptr<xmlDoc, DocumentDeleter> const document(xmlNewDoc(Xml("1.0")));
        xmlNode* const element = xmlNewDocNode(document.get(), nullptr, Xml(ElementName(mRoot->Key())), nullptr);
        // From here on the document owns the element, and freeing the document frees the whole
        // tree.
        xmlDocSetRootElement(document.get(), element);
        Render(*mRoot, element);
        xmlChar* buffer = nullptr;
        int size = 0;
        xmlDocDumpFormatMemoryEnc(document.get(), &buffer, &size, "UTF-8", 1);
        // The buffer was allocated by libxml and is released with xmlFree, also when making the
        // string throws.
        std::unique_ptr<xmlChar, BufferDeleter> const owned(buffer);
        if (!buffer)
            throw host::model::ProjectFileError("the document could not be formatted");
        return std::string(reinterpret_cast<char const*>(buffer), static_cast<std::size_t>(size));
    }

    boost::shared_ptr<DataWriter> mRoot;
};

}  // namespace

void RegisterXMLFileWriter()
{
    kelcore::classref::RegisterClass(
        kXMLFileWriterClassID, [] { return static_cast<IXMLFileWriter*>(new XMLFileWriter); });
}

void UnregisterXMLFileWriter()
{
    kelcore::classref::UnregisterClass(kXMLFileWriterClassID);
}

}  // namespace MK
