#pragma once
// Scrambles record texts: AES-128 under a fresh random key, Base64, with the key's 16
// characters inserted at (length mod 16) so that Decrypt can find them again.
#include <optional>
#include <string>
#include <string_view>

class Security {
  public:
    static constexpr std::string_view KeySeed =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

    static std::string RandomKey();
    // `input` is UTF-8 text.
    static std::string Encrypt(std::string_view input);
    // The plain text, or nullopt with the reason in `error` (when given) for a value that
    // is too short, not Base64, wrongly padded, scrambled with another key or not UTF-8.
    static std::optional<std::string> Decrypt(std::string_view input, std::string* error = nullptr);

    // Standard Base64 with padding; decoding is strict (no white space, whole quads,
    // padding only at the end).
    static std::string Base64Encode(std::string_view bytes);
    static std::optional<std::string> Base64Decode(std::string_view text);
    static bool IsUtf8(std::string_view text);
};
