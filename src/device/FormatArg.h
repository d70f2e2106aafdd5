#pragma once
// One argument of a composite format: an integer, a float, a boolean or a text.
#include <concepts>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

class FormatArg {
  public:
    template <std::integral T>
    requires(!std::same_as<T, bool> && !std::same_as<T, char>) FormatArg(T v) {
        if constexpr (std::is_signed_v<T>)
            value_ = static_cast<std::int64_t>(v);
        else
            value_ = static_cast<std::uint64_t>(v);
    }
    FormatArg(bool v) : value_(v) {}
    FormatArg(char v) : value_(std::string(1, v)) {}
    FormatArg(float v) : value_(v) {}
    FormatArg(double v) : value_(v) {}
    FormatArg(std::string v) : value_(std::move(v)) {}
    FormatArg(std::string_view v) : value_(std::string(v)) {}
    FormatArg(const char* v) : value_(std::string(v ? v : "")) {}

    // The text for one format spec (the part after ':', may be empty).
    std::string Text(std::string_view spec) const;

  private:
    std::variant<std::int64_t, std::uint64_t, bool, float, double, std::string> value_;
};
