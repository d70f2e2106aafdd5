#pragma once
// AES in CBC mode with PKCS#7 padding; the key's UTF-8 bytes serve as both key and
// initialisation vector, so the key must be 16 bytes (AES-128).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class Cryptography {
  public:
    using Bytes = std::vector<std::uint8_t>;
    // nullopt (with the reason in `error` when given) for a key that is not 16 bytes, or
    // for a ciphertext that is not whole blocks or whose padding is wrong.
    static std::optional<Bytes> AesEncrypt(std::string_view key, const Bytes& input,
                                           std::string* error = nullptr);
    static std::optional<Bytes> AesDecrypt(std::string_view key, const Bytes& input,
                                           std::string* error = nullptr);
};
