/*
 * Encrypts and decrypts byte buffers with nettle's AES-128 in CBC mode. Both directions check
 * their sizes first, since nettle takes whole blocks and a key without a length. Encryption pads a
 * copy of the input and then runs the cipher; decryption runs the cipher and then checks and
 * strips the padding. Nothing is kept between calls, and a refused input leaves through Fail.
 */
#include "device/Cryptography.h"

#include <nettle/aes.h>
#include <nettle/cbc.h>

#include <algorithm>
#include <cstring>

namespace {

constexpr std::size_t kBlock = AES_BLOCK_SIZE;
static_assert(kBlock == AES128_KEY_SIZE, "the key doubles as the initialisation vector");

// nettle's CBC takes its block cipher through a pointer of this exact type.
void EncryptBlocks(const void* ctx, std::size_t length, std::uint8_t* dst,
                   const std::uint8_t* src) {
    aes128_encrypt(static_cast<const aes128_ctx*>(ctx), length, dst, src);
}

void DecryptBlocks(const void* ctx, std::size_t length, std::uint8_t* dst,
                   const std::uint8_t* src) {
    aes128_decrypt(static_cast<const aes128_ctx*>(ctx), length, dst, src);
}

// A view of the key's own bytes, not a copy, so it is valid only as long as the key.
const std::uint8_t* Raw(std::string_view key) {
    return reinterpret_cast<const std::uint8_t*>(key.data());
}

// Lets a caller refuse in one return statement; `error` may be null.
std::optional<Cryptography::Bytes> Fail(std::string* error, const char* why) {
    if (error) *error = why;
    return std::nullopt;
}

}  // namespace

std::optional<Cryptography::Bytes> Cryptography::AesEncrypt(std::string_view key,
                                                            const Bytes& input,
                                                            std::string* error) {
    if (key.size() != kBlock) return Fail(error, "the key is not 16 bytes long");
    aes128_ctx ctx;
    aes128_set_encrypt_key(&ctx, Raw(key));
    // PKCS#7: 1 to 16 bytes, each holding their count, so that a whole block of padding
    // follows a text of whole blocks.
    const std::size_t pad = kBlock - input.size() % kBlock;
    // 20 bytes gain 12 bytes of value 12 and become 32; an empty input becomes 16 bytes of value
    // 16.
    Bytes out(input);
    out.insert(out.end(), pad, static_cast<std::uint8_t>(pad));
    // The CBC calls overwrite this buffer with the last ciphertext block, so they work on a copy.
    std::uint8_t iv[kBlock];
    std::memcpy(iv, key.data(), kBlock);
    cbc_encrypt(&ctx, &EncryptBlocks, kBlock, iv, out.size(), out.data(), out.data());
    return out;
}

std::optional<Cryptography::Bytes> Cryptography::AesDecrypt(std::string_view key,
                                                            const Bytes& input,
                                                            std::string* error) {
    if (key.size() != kBlock) return Fail(error, "the key is not 16 bytes long");
    // Padding adds at least one byte, so an empty ciphertext cannot be genuine; refusing it also
    // keeps out.back() below valid.
    if (input.empty() || input.size() % kBlock != 0)
        return Fail(error, "the ciphertext is not a whole number of blocks");
    aes128_ctx ctx;
    aes128_set_decrypt_key(&ctx, Raw(key));
    Bytes out(input.size());
    std::uint8_t iv[kBlock];
    std::memcpy(iv, key.data(), kBlock);
    cbc_decrypt(&ctx, &DecryptBlocks, kBlock, iv, input.size(), out.data(), input.data());
    // A wrong key shows as padding that is not 1 to 16 bytes all holding their count.
    const std::size_t pad = out.back();
    // This range check must precede padStart: a count of 200 in a 16-byte buffer would place it
    // before the beginning.
    if (pad == 0 || pad > kBlock) return Fail(error, "padding is invalid");
    const auto padStart = out.end() - static_cast<std::ptrdiff_t>(pad);
    if (!std::all_of(padStart, out.end(), [pad](std::uint8_t b) { return b == pad; }))
        return Fail(error, "padding is invalid");
    out.erase(padStart, out.end());
    return out;
}
