/*
 * Turns record text into a storable string and back. Encrypt draws a key, encrypts, encodes the
 * result and inserts the key into it; Decrypt takes these steps in reverse and stops at the first
 * that fails, giving a reason. No state is kept between calls, because the key travels inside the
 * value.
 */
#include "data/Security.h"

#include <nettle/base64.h>

#include "data/TextParse.h"
#include "device/Cryptography.h"
#include "engine/core/Random.h"

namespace {

constexpr std::size_t kKeyLength = 16;

Cryptography::Bytes ToBytes(std::string_view s) {
    return {s.begin(), s.end()};
}

bool IsBase64Char(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' ||
           c == '/';
}

}  // namespace

std::string Security::RandomKey() {
    std::string key;
    key.reserve(kKeyLength);
    // KeySeed holds only Base64 characters, so a key made here passes the test Decrypt applies to
    // it.
    for (std::size_t i = 0; i < kKeyLength; ++i)
        key += KeySeed[static_cast<std::size_t>(engine::Random::Range(0, 64))];
    return key;
}

std::string Security::Base64Encode(std::string_view bytes) {
    std::string out(BASE64_ENCODE_RAW_LENGTH(bytes.size()), '\0');
    base64_encode_raw(out.data(), bytes.size(),
                      reinterpret_cast<const std::uint8_t*>(bytes.data()));
    return out;
}

std::optional<std::string> Security::Base64Decode(std::string_view text) {
    if (text.size() % 4 != 0) return std::nullopt;
    std::size_t padding = 0;
    if (!text.empty() && text.back() == '=') ++padding;
    if (text.size() > 1 && text[text.size() - 2] == '=') ++padding;
    // Only the last two places can count as padding, so an '=' further forward fails here. In
    // "ab=c" the count is 1, the first three characters are tested and the '=' is refused.
    for (std::size_t i = 0; i < text.size() - padding; ++i)
        if (!IsBase64Char(text[i])) return std::nullopt;
    // nettle's decoder would pass over white space; the checks above let none through. It
    // refuses a last character whose unused bits are not zero (which no encoder writes).
    std::string out(BASE64_DECODE_LENGTH(text.size()), '\0');
    base64_decode_ctx ctx;
    base64_decode_init(&ctx);
    std::size_t n = 0;
    if (!base64_decode_update(&ctx, &n, reinterpret_cast<std::uint8_t*>(out.data()), text.size(),
                              text.data()) ||
        !base64_decode_final(&ctx))
        return std::nullopt;
    // The buffer was sized for the longest possible result; n is the number of bytes really
    // decoded.
    out.resize(n);
    return out;
}

bool Security::IsUtf8(std::string_view text) {
    while (!text.empty()) {
        char32_t c = 0;
        const std::size_t n = TextParse::Utf8At(text, c);
        // Besides refusing the text, this ends the loop: removing a prefix of 0 would never
        // shorten it.
        if (n == 0) return false;
        text.remove_prefix(n);
    }
    return true;
}

std::string Security::Encrypt(std::string_view input) {
    const std::string key = RandomKey();
    // A 16-byte key cannot be refused.
    const auto cipher =
        Cryptography::AesEncrypt(key, ToBytes(input)).value_or(Cryptography::Bytes{});
    std::string b =
        Base64Encode(std::string_view(reinterpret_cast<const char*>(cipher.data()), cipher.size()));
    // With 24 Base64 characters the key goes in at 24 % 16 = 8, and the value becomes 40 long.
    b.insert(b.size() % kKeyLength, key);
    return b;
}

std::optional<std::string> Security::Decrypt(std::string_view input, std::string* error) {
    auto fail = [error](std::string why) -> std::optional<std::string> {
        if (error) *error = "Decrypt: " + std::move(why);
        return std::nullopt;
    };
    if (input.size() < kKeyLength) return fail("the value is shorter than its key");
    // The key added exactly 16 characters, so the remainder is unchanged: 40 % 16 = 8 again. The
    // length test above guarantees that p + 16 stays within the input.
    const std::size_t p = input.size() % kKeyLength;
    const std::string_view key = input.substr(p, kKeyLength);
    for (const char c : key)
        if (!IsBase64Char(c)) return fail("the key is not made of Base64 characters");
    std::string b(input.substr(0, p));
    b.append(input.substr(p + kKeyLength));
    const auto cipher = Base64Decode(b);
    if (!cipher) return fail("the value is not a valid Base64 text");
    std::string why;
    const auto plain = Cryptography::AesDecrypt(key, ToBytes(*cipher), &why);
    if (!plain) return fail(why);
    std::string text(plain->begin(), plain->end());
    // Decryption can succeed and still yield bytes that are not text, so callers receive only
    // valid UTF-8.
    if (!IsUtf8(text)) return fail("the plain text is not UTF-8");
    return text;
}
