#include "data/SerializerHelper.h"

#include <sstream>

#include "data/TextParse.h"
#include "engine/core/Log.h"

namespace {

// The element's character data; false when it holds child elements.
bool ElementText(pugi::xml_node element, std::string& out) {
    out.clear();
    for (pugi::xml_node n = element.first_child(); n; n = n.next_sibling()) {
        switch (n.type()) {
            case pugi::node_pcdata:
            case pugi::node_cdata:
                out += n.value();
                break;
            case pugi::node_element:
                return false;
            default:
                break;
        }
    }
    return true;
}

// Whether XML 1.0 lets a document hold the character at all, even as a reference.
bool XmlChar(char32_t c) {
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) ||
           (c >= 0xE000 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0x10FFFF);
}

// The text without what a well-formed document cannot hold. The reader decodes any
// character reference, so a value read from a record may carry one of those (a control
// character, a surrogate): written back it would make the whole record unreadable.
std::string XmlText(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    while (!text.empty()) {
        char32_t c = 0;
        const std::size_t n = TextParse::Utf8At(text, c);
        if (n > 0 && XmlChar(c)) out.append(text.substr(0, n));
        text.remove_prefix(n > 0 ? n : 1);
    }
    return out;
}

}  // namespace

void SerializerHelper::Writer::Text(const char* name, const std::string& value) {
    pugi::xml_node element = parent_.append_child(name);
    // An empty string stays a bare element, written "<name />".
    const std::string text = XmlText(value);
    if (!text.empty()) element.append_child(pugi::node_pcdata).set_value(text.c_str());
}

void SerializerHelper::Writer::operator()(const char* name, int value) {
    Text(name, std::to_string(value));
}

void SerializerHelper::Writer::operator()(const char* name, bool value) {
    Text(name, value ? "true" : "false");
}

void SerializerHelper::Writer::operator()(const char* name, const std::string& value) {
    Text(name, value);
}

void SerializerHelper::Writer::operator()(const char* name,
                                          const std::optional<std::string>& value) {
    if (value) Text(name, *value);
}

bool SerializerHelper::Reader::Is(const char* name) const {
    return error.empty() && std::string_view(element_.name()) == name;
}

bool SerializerHelper::Reader::Take(const char* name, std::string& text) {
    if (!Is(name)) return false;
    if (ElementText(element_, text)) return true;
    error = "element " + engine::Log::Excerpt(element_.name()) + " holds elements";
    return false;
}

void SerializerHelper::Reader::Fail(const std::string& text) {
    error = "the value '" + engine::Log::Excerpt(text) + "' of " +
            engine::Log::Excerpt(element_.name()) + " does not parse";
}

void SerializerHelper::Reader::operator()(const char* name, int& value) {
    std::string text;
    // Integers allow surrounding white space and a sign, as XML number types do.
    if (Take(name, text) && !TextParse::Int(text, value)) Fail(text);
}

void SerializerHelper::Reader::operator()(const char* name, bool& value) {
    std::string text;
    if (!Take(name, text)) return;
    const std::string_view t = TextParse::Trim(text);
    if (t == "true" || t == "1")
        value = true;
    else if (t == "false" || t == "0")
        value = false;
    else
        Fail(text);
}

void SerializerHelper::Reader::operator()(const char* name, std::string& value) {
    std::string text;
    if (Take(name, text)) value = std::move(text);
}

void SerializerHelper::Reader::operator()(const char* name, std::optional<std::string>& value) {
    std::string text;
    if (Take(name, text)) value = std::move(text);
}

pugi::xml_node SerializerHelper::NewDocument(pugi::xml_document& doc, const char* rootName) {
    pugi::xml_node decl = doc.append_child(pugi::node_declaration);
    decl.append_attribute("version") = "1.0";
    decl.append_attribute("encoding") = "utf-8";
    return doc.append_child(rootName);
}

std::string SerializerHelper::ToText(const pugi::xml_document& doc) {
    std::ostringstream out;
    doc.save(out, "  ", pugi::format_indent, pugi::encoding_utf8);
    return out.str();
}

pugi::xml_node SerializerHelper::ParseRoot(pugi::xml_document& doc, std::string_view xml,
                                           const char* rootName, std::string& error) {
    // Line ends inside values are kept as written; a lone whitespace value is kept too.
    // As a fragment, text outside the root element is kept, so it can be refused.
    const unsigned options = (pugi::parse_default | pugi::parse_declaration |
                              pugi::parse_ws_pcdata_single | pugi::parse_fragment) &
                             ~pugi::parse_eol;
    const pugi::xml_parse_result result =
        doc.load_buffer(xml.data(), xml.size(), options, pugi::encoding_utf8);
    if (!result) {
        error = std::string("malformed XML: ") + result.description() + " at offset " +
                std::to_string(result.offset);
        return {};
    }
    pugi::xml_node root;
    for (pugi::xml_node n = doc.first_child(); n; n = n.next_sibling()) {
        switch (n.type()) {
            case pugi::node_element:
                if (root) {
                    error = "more than one root element";
                    return {};
                }
                root = n;
                break;
            case pugi::node_pcdata:
            case pugi::node_cdata:
                if (!TextParse::Trim(n.value()).empty()) {
                    error = "text outside the root element";
                    return {};
                }
                break;
            default:
                break;
        }
    }
    if (!root) {
        error = "no root element";
        return {};
    }
    if (std::string_view(root.name()) != rootName) {
        error = "root element " + engine::Log::Excerpt(root.name()) + " is not " + rootName;
        return {};
    }
    return root;
}
