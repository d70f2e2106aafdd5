/*
 * Expands placeholders in a single pass from left to right, with `i` at the next unread character.
 * Plain text and literal braces are copied at once; a placeholder is split into index, width and
 * spec, and FormatArg::Text supplies its text. Every branch moves `i` forward or leaves the loop,
 * so the pass always ends.
 */
#include "device/TextFormat.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>

std::string TextFormat::Format(std::string_view format, const std::vector<FormatArg>& args) {
    std::string out;
    out.reserve(format.size() + 16);
    std::size_t i = 0;
    while (i < format.size()) {
        const char c = format[i];
        if (c == '}') {
            out += '}';
            // A single '}' outside a placeholder is kept as it is; a pair counts as one.
            i += i + 1 < format.size() && format[i + 1] == '}' ? 2 : 1;
            continue;
        }
        if (c != '{') {
            out += c;
            ++i;
            continue;
        }
        if (i + 1 < format.size() && format[i + 1] == '{') {
            out += '{';
            i += 2;
            continue;
        }
        const std::size_t close = format.find('}', i + 1);
        if (close == std::string_view::npos) {
            out.append(format.substr(i));
            break;
        }
        const std::string_view item = format.substr(i + 1, close - i - 1);
        // The colon is found first, so a comma inside the spec is not taken for a width.
        const std::size_t colon = item.find(':');
        const std::string_view head = item.substr(0, colon);
        const std::string_view spec =
            colon == std::string_view::npos ? std::string_view{} : item.substr(colon + 1);
        const std::size_t comma = head.find(',');
        const std::string_view indexText = head.substr(0, comma);
        int index = -1, width = 0;
        // Comparing the end pointer refuses trailing characters such as "0x"; an index too large
        // for int leaves -1 and fails the range test.
        bool ok =
            !indexText.empty() &&
            std::from_chars(indexText.data(), indexText.data() + indexText.size(), index).ptr ==
                indexText.data() + indexText.size() &&
            index >= 0 && static_cast<std::size_t>(index) < args.size();
        if (ok && comma != std::string_view::npos) {
            std::string_view w = head.substr(comma + 1);
            while (!w.empty() && w.front() == ' ')
                w.remove_prefix(1);
            ok = !w.empty() &&
                 std::from_chars(w.data(), w.data() + w.size(), width).ptr == w.data() + w.size();
            // Limits the padding one placeholder can add: "{0,5000}" pads to 1000.
            width = std::clamp(width, -1000, 1000);
        }
        if (!ok) {
            out.append(format.substr(i, close - i + 1));
            i = close + 1;
            continue;
        }
        std::string text = args[static_cast<std::size_t>(index)].Text(spec);
        // "abc" gets two spaces in front for width 5 and two behind for -5; a longer text is never
        // cut.
        const auto pad = static_cast<std::size_t>(std::abs(width));
        if (text.size() < pad) {
            if (width > 0)
                text.insert(0, pad - text.size(), ' ');
            else
                text.append(pad - text.size(), ' ');
        }
        out += text;
        i = close + 1;
    }
    return out;
}
