#include "device/Cryptography.h"

#include <openssl/evp.h>

#include <memory>

namespace {

constexpr std::size_t kKeyBytes = 16;

// OpenSSL 3 looks the cipher up among its providers each time it is named by
// EVP_aes_128_cbc(), which costs more than a record's whole cipher: it is looked up once.
const EVP_CIPHER* Aes128Cbc() {
    static const EVP_CIPHER* const cipher = [] {
        const EVP_CIPHER* fetched = EVP_CIPHER_fetch(nullptr, "AES-128-CBC", nullptr);
        return fetched ? fetched : EVP_aes_128_cbc();
    }();
    return cipher;
}

std::optional<Cryptography::Bytes> Run(bool encrypt, std::string_view key,
                                       const Cryptography::Bytes& input, std::string* error) {
    auto fail = [error](const char* why) -> std::optional<Cryptography::Bytes> {
        if (error) *error = why;
        return std::nullopt;
    };
    if (key.size() != kKeyBytes) return fail("the key is not 16 bytes long");
    if (!encrypt && (input.empty() || input.size() % kKeyBytes != 0))
        return fail("the ciphertext is not a whole number of blocks");
    if (input.size() > static_cast<std::size_t>(INT32_MAX) - kKeyBytes)
        return fail("the input is too long");

    const std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> ctx(EVP_CIPHER_CTX_new(),
                                                                              &EVP_CIPHER_CTX_free);
    if (!ctx) return fail("no cipher context");
    const auto* k = reinterpret_cast<const unsigned char*>(key.data());
    if (EVP_CipherInit_ex(ctx.get(), Aes128Cbc(), nullptr, k, k, encrypt ? 1 : 0) != 1)
        return fail("cipher set-up failed");

    Cryptography::Bytes out(input.size() + kKeyBytes);
    int written = 0, last = 0;
    if (EVP_CipherUpdate(ctx.get(), out.data(), &written, input.data(),
                         static_cast<int>(input.size())) != 1)
        return fail("cipher failed");
    if (EVP_CipherFinal_ex(ctx.get(), out.data() + written, &last) != 1)
        return fail(encrypt ? "cipher failed" : "padding is invalid");
    out.resize(static_cast<std::size_t>(written + last));
    return out;
}

}  // namespace

std::optional<Cryptography::Bytes> Cryptography::AesEncrypt(std::string_view key,
                                                            const Bytes& input,
                                                            std::string* error) {
    return Run(true, key, input, error);
}

std::optional<Cryptography::Bytes> Cryptography::AesDecrypt(std::string_view key,
                                                            const Bytes& input,
                                                            std::string* error) {
    return Run(false, key, input, error);
}
