/*
 * Calls chain, because the writing methods return the writer itself, and str() gives the text
 * written so far.
 */
#pragma once
// A small streaming JSON writer for the automation dump.
#include <string>
#include <string_view>
#include <vector>

class JsonWriter {
  public:
    JsonWriter& BeginObject();
    JsonWriter& EndObject();
    JsonWriter& BeginArray();
    JsonWriter& EndArray();
    JsonWriter& Key(std::string_view k);
    JsonWriter& String(std::string_view s);
    JsonWriter& Number(double v);
    JsonWriter& Int(long long v);
    JsonWriter& Bool(bool b);
    JsonWriter& Null();
    const std::string& str() const { return out_; }
    static std::string Escape(std::string_view s);

  private:
    void Separate();
    std::string out_;
    // One flag per open container, innermost last: true until something is written in it.
    std::vector<bool> first_;
    bool afterKey_ = false;
};
