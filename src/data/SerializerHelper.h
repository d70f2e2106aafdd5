#pragma once
// Records to XML text and back. A record type T names itself in T::TypeName and lists its
// stored members once, in storage order, in
//     template <class Self, class V> static void Members(Self& self, V&& v);
// calling v("Name", self.member) for each. Members may be int, bool, std::string,
// std::optional<std::string> (nullopt writes no element), an enumeration with
// ToString/TryParse overloads, or a list of such records stored as repeated elements.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <pugixml.hpp>

#include "device/Debugger.h"

class SerializerHelper {
  public:
    // The XML text, or "" (logged) on failure.
    template <class T>
    static std::string Serialize(const T& record);
    // A record filled from `xml`, or null (logged) when the text is not such a record.
    // With `keepBadValues`, a value that does not parse leaves its member at the
    // constructor's value (logged) instead of failing the whole record.
    template <class T>
    static std::unique_ptr<T> Deserialize(std::string_view xml, bool keepBadValues = false);

    class Writer {
      public:
        explicit Writer(pugi::xml_node parent) : parent_(parent) {}
        void operator()(const char* name, int value);
        void operator()(const char* name, bool value);
        void operator()(const char* name, const std::string& value);
        void operator()(const char* name, const std::optional<std::string>& value);
        template <class E>
        requires std::is_enum_v<E>
        void operator()(const char* name, E value) { Text(name, std::string(ToString(value))); }
        template <class Item>
        void operator()(const char* name, const std::vector<Item>& items) {
            for (const Item& item : items) {
                Writer inner(parent_.append_child(name));
                Item::Members(item, inner);
            }
        }
        template <class Item>
        void operator()(const char* name, const std::shared_ptr<std::vector<Item>>& items) {
            if (items) (*this)(name, *items);
        }

      private:
        void Text(const char* name, const std::string& value);
        pugi::xml_node parent_;
    };

    // Offered every member for one element; assigns the member of the element's name.
    class Reader {
      public:
        explicit Reader(pugi::xml_node element) : element_(element) {}
        void operator()(const char* name, int& value);
        void operator()(const char* name, bool& value);
        void operator()(const char* name, std::string& value);
        void operator()(const char* name, std::optional<std::string>& value);
        template <class E>
        requires std::is_enum_v<E>
        void operator()(const char* name, E& value) {
            std::string text;
            if (Take(name, text) && !TryParse(text, value)) Fail(text);
        }
        template <class Item>
        void operator()(const char* name, std::vector<Item>& items) {
            if (!Is(name)) return;
            Item item{};
            if (ReadChildren(element_, item, error)) items.push_back(item);
        }
        template <class Item>
        void operator()(const char* name, std::shared_ptr<std::vector<Item>>& items) {
            if (!Is(name)) return;
            if (!items) items = std::make_shared<std::vector<Item>>();
            (*this)(name, *items);
        }

        // Set when the element's value does not parse.
        std::string error;

      private:
        bool Is(const char* name) const;
        // The element's text when it is the named one; false (and error set) otherwise.
        bool Take(const char* name, std::string& text);
        void Fail(const std::string& text);
        pugi::xml_node element_;
    };

    // Reads every child element of `parent` into `record`; false with `error` set when a
    // value does not parse. With `keepBadValues` such a value is logged and skipped.
    template <class T>
    static bool ReadChildren(pugi::xml_node parent, T& record, std::string& error,
                             bool keepBadValues = false) {
        for (pugi::xml_node child = parent.first_child(); child; child = child.next_sibling()) {
            if (child.type() != pugi::node_element) continue;
            Reader reader(child);
            T::Members(record, reader);
            if (reader.error.empty()) continue;
            if (keepBadValues) {
                Debugger::Error("Deserialize {0} keeps a default: {1}", parent.name(),
                                reader.error);
                continue;
            }
            error = std::move(reader.error);
            return false;
        }
        return true;
    }

  private:
    static pugi::xml_node NewDocument(pugi::xml_document& doc, const char* rootName);
    static std::string ToText(const pugi::xml_document& doc);
    // The root element when `xml` is one well-formed element named `rootName`.
    static pugi::xml_node ParseRoot(pugi::xml_document& doc, std::string_view xml,
                                    const char* rootName, std::string& error);
};

template <class T>
std::string SerializerHelper::Serialize(const T& record) {
    try {
        pugi::xml_document doc;
        Writer writer(NewDocument(doc, T::TypeName));
        T::Members(record, writer);
        return ToText(doc);
    } catch (const std::exception& e) {
        Debugger::Error("Serialize {0} found error {1}", T::TypeName, e.what());
        return "";
    }
}

template <class T>
std::unique_ptr<T> SerializerHelper::Deserialize(std::string_view xml, bool keepBadValues) {
    std::string error;
    try {
        pugi::xml_document doc;
        const pugi::xml_node root = ParseRoot(doc, xml, T::TypeName, error);
        if (root) {
            auto record = std::make_unique<T>();
            if (ReadChildren(root, *record, error, keepBadValues)) return record;
        }
    } catch (const std::exception& e) {
        error = e.what();
    }
    Debugger::Error("Deserialize {0} found error {1}", T::TypeName, error);
    return nullptr;
}
