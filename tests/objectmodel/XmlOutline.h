/*
 * Flattens an XML file into text lines that a test can compare as a list, and makes temporary
 * folders for test output. The walk goes depth first and hands the path down, so lines come in
 * document order and elements with child elements appear just as part of their children's paths.
 */
#pragma once

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace objectmodeltest {

// One line per element that holds a text or nothing, from the root down:
// "Root/List/Item[0]/Key(7)=text", with [index] and (type) where the element has them.
// Empty when the file does not parse.
inline std::vector<std::string> XmlOutline(std::string const& path)
{
    std::vector<std::string> lines;
    // XML_PARSE_NONET keeps the parser from fetching anything over the network.
    xmlDoc* const document = xmlReadFile(path.c_str(), nullptr, XML_PARSE_NONET);
    if (!document)
        return lines;
    // A missing attribute and an empty one both give an empty text, so neither leaves a mark in
    // the path.
    auto attribute = [](xmlNode* node, char const* name) {
        xmlChar* const value = xmlGetProp(node, reinterpret_cast<xmlChar const*>(name));
        std::string text = value ? reinterpret_cast<char const*>(value) : "";
        xmlFree(value);
        return text;
    };
    // A lambda cannot name itself, so it gets itself as the first argument in order to recurse.
    auto walk = [&](auto& self, xmlNode* node, std::string const& parent) -> void {
        std::string path = parent + (parent.empty() ? "" : "/") + reinterpret_cast<char const*>(node->name);
        if (std::string const index = attribute(node, "index"); !index.empty())
            path += "[" + index + "]";
        // Follows the index, so an element with index 0 and version 2 reads Item[0]{2}.
        if (std::string const version = attribute(node, "version"); !version.empty())
            path += "{" + version + "}";
        bool hasElements = false;
        // Text beside child elements, such as indentation, is skipped and gives no line.
        for (xmlNode* child = node->children; child; child = child->next)
            if (child->type == XML_ELEMENT_NODE) {
                hasElements = true;
                self(self, child, path);
            }
        if (hasElements)
            return;
        // Without a type the line is the bare path, even if the element holds text.
        if (std::string const type = attribute(node, "type"); !type.empty()) {
            xmlChar* const content = xmlNodeGetContent(node);
            path += "(" + type + ")=" + (content ? reinterpret_cast<char const*>(content) : "");
            xmlFree(content);
        }
        lines.push_back(path);
    };
    walk(walk, xmlDocGetRootElement(document), "");
    xmlFreeDoc(document);
    return lines;
}

// A new empty folder of the test's own.
inline std::string NewTestFolder()
{
    // mkdtemp replaces the six X characters in place, so it needs a writable string. A failure
    // gives an empty path.
    std::string pattern = (std::filesystem::temp_directory_path() / "vn-dump-XXXXXX").string();
    char* const made = ::mkdtemp(pattern.data());
    return made ? std::string(made) : std::string();
}

}  // namespace objectmodeltest
