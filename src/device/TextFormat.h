#pragma once
// Composite formatting with numbered placeholders: "{0}", "{1,-6}", "{0:00}", "{2:D3}",
// "{0:F2}", "{0:X6}", "{0:0.0}"; "{{" and "}}" are literal braces. A placeholder that
// cannot be filled is copied as it stands, so a log line is never lost to a bad format.
#include <string>
#include <string_view>
#include <vector>

#include "device/FormatArg.h"

class TextFormat {
  public:
    static std::string Format(std::string_view format, const std::vector<FormatArg>& args);

    template <class... Args>
    static std::string Of(std::string_view format, const Args&... args) {
        return Format(format, {FormatArg(args)...});
    }
};
