/*
 * Builds JSON text by appending to one string, with no tree in between. The key, value and
 * opening-bracket methods first call Separate, which decides from first_ and afterKey_ whether a
 * comma is due. The caller keeps the grammar: a Key before each value in an object and one End for
 * each Begin, as neither is checked here.
 */
#include "app/Json.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "engine/core/Numbers.h"

void JsonWriter::Separate() {
    // A value right after its key takes no comma: in {"a":1,"b":2} the comma comes from Key("b"),
    // not from the 2.
    if (afterKey_) {
        afterKey_ = false;
        return;
    }
    if (!first_.empty()) {
        if (!first_.back()) out_ += ',';
        first_.back() = false;
    }
}

JsonWriter& JsonWriter::BeginObject() {
    Separate();
    out_ += '{';
    // Pushed after Separate, which has already counted this object as an element of its parent;
    // the new flag is for the object's own members.
    first_.push_back(true);
    return *this;
}
JsonWriter& JsonWriter::EndObject() {
    out_ += '}';
    first_.pop_back();
    return *this;
}
JsonWriter& JsonWriter::BeginArray() {
    Separate();
    out_ += '[';
    first_.push_back(true);
    return *this;
}
JsonWriter& JsonWriter::EndArray() {
    out_ += ']';
    first_.pop_back();
    return *this;
}
JsonWriter& JsonWriter::Key(std::string_view k) {
    Separate();
    out_ += Escape(k);
    out_ += ':';
    afterKey_ = true;
    return *this;
}
JsonWriter& JsonWriter::String(std::string_view s) {
    Separate();
    out_ += Escape(s);
    return *this;
}
JsonWriter& JsonWriter::Number(double v) {
    Separate();
    // JSON has no NaN or infinity, so null keeps the output parseable.
    if (!std::isfinite(v)) {
        out_ += "null";
        return *this;
    }
    // Shortest text that reads back as the same float: stable across runs.
    char buf[64];
    const float f = static_cast<float>(v);
    auto res = engine::ToCharsShortest(buf, buf + sizeof buf, f);
    out_.append(buf, res.ptr);
    return *this;
}
JsonWriter& JsonWriter::Int(long long v) {
    Separate();
    out_ += std::to_string(v);
    return *this;
}
JsonWriter& JsonWriter::Bool(bool b) {
    Separate();
    out_ += b ? "true" : "false";
    return *this;
}
JsonWriter& JsonWriter::Null() {
    Separate();
    out_ += "null";
    return *this;
}

std::string JsonWriter::Escape(std::string_view s) {
    std::string o = "\"";
    // Unsigned, so that UTF-8 bytes from 0x80 up do not turn negative, fall below 0x20 and get
    // escaped; they pass through unchanged.
    for (unsigned char c : s) {
        switch (c) {
            case '"':
                o += "\\\"";
                break;
            case '\\':
                o += "\\\\";
                break;
            case '\n':
                o += "\\n";
                break;
            case '\r':
                o += "\\r";
                break;
            case '\t':
                o += "\\t";
                break;
            default:
                if (c < 0x20) {
                    char b[8];
                    std::snprintf(b, sizeof b, "\\u%04x", c);
                    o += b;
                } else {
                    o += static_cast<char>(c);
                }
        }
    }
    return o + "\"";
}
