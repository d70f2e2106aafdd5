/*
 * Checks AES encryption and decryption against fixed ciphertexts, the refusal of bad keys, lengths
 * and padding, and which ad types a provider supports. Texts and hex strings are first turned into
 * byte vectors, so results are compared as whole values in both directions. A refusal is a result
 * without a value, and a caller that passes an error string also gets the reason.
 */
#include <gtest/gtest.h>

#include "device/AdProvider.h"
#include "device/AdSettings.h"
#include "device/Cryptography.h"

namespace {
// Copies the text byte for byte without a terminator, so a UTF-8 character may count as several
// bytes.
Cryptography::Bytes B(std::string_view s) {
    return {s.begin(), s.end()};
}
}  // namespace

Cryptography::Bytes Hex(std::string_view hex) {
    Cryptography::Bytes out;
    // Adding to i instead of subtracting from size() keeps an empty string from wrapping around;
    // an odd last digit is dropped.
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
        out.push_back(
            static_cast<std::uint8_t>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16)));
    return out;
}

// Stored records hold these bytes: a change of cipher, mode, padding or IV must not change
// them. Each made with `openssl enc -aes-128-cbc -K <hex of the key> -iv <the same>`.
TEST(Cryptography, GivesTheStoredRecordsBytes) {
    struct Case {
        const char* key;
        std::string plain;
        const char* cipher;
    };
    // The lengths sit around the block size: 15 bytes take one byte of padding and fill 16, while
    // 16 bytes take a whole block of padding and give 32. The 16 and 17 byte texts under the first
    // key share their first cipher block.
    const Case cases[] = {
        {"ABCDEFGHIJKLMNOP", "", "32ba8e31fa4b961da6a745bbe9c95a02"},
        {"ABCDEFGHIJKLMNOP", "A", "de6a006d8ca1cee4edfaefd66081006a"},
        {"ABCDEFGHIJKLMNOP", "0123456789abcde", "4e1b82f445092500890a63d1521322a3"},
        {"ABCDEFGHIJKLMNOP", "0123456789abcdef",
         "1c4ef560b49eac3d5f8a2ce0fa05c9e1e04675cbb25f7b4bc91e12eba6e42495"},
        {"ABCDEFGHIJKLMNOP", "0123456789abcdef0",
         "1c4ef560b49eac3d5f8a2ce0fa05c9e13a91204cf11412bba15c97549c4012ca"},
        {"ABCDEFGHIJKLMNOP", "Fennick Solitaire",
         "94dd56818a67f322bd214ab47a85d9118a720f14849ba6c867ed95f3e4529447"},
        {"ABCDEFGHIJKLMNOP", "Grüße, 日本語 🂡",
         "ff50deff4fd834a47568c873aed3f287332ee38bac186dc8058bbd0e193914c2"},
        {"q8+Zr/0aXm3Tc7Lw", "", "e6d60602b0d3e3dc4f66ee28afdeb911"},
        {"q8+Zr/0aXm3Tc7Lw", "0123456789abcdef",
         "1fa10c6ed7004b9330835a81bb451b20053c6d4e4780a2a57e0648567d39436d"},
        {"q8+Zr/0aXm3Tc7Lw", "<CommonSetting Sound=\"1\" Music=\"0\" />",
         "f03a908db41e7843600a77891bb6964b1dcef0b8585bb9681710adf05164927a93818d201075886365695781e"
         "d1"
         "8a753"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Cryptography::AesEncrypt(c.key, B(c.plain)), Hex(c.cipher)) << c.plain;
        EXPECT_EQ(Cryptography::AesDecrypt(c.key, Hex(c.cipher)), B(c.plain)) << c.plain;
    }
}

// One block each, its plain bytes ending as given, made with `openssl enc -nopad`.
TEST(Cryptography, RefusesPaddingThatIsNotOneToSixteenBytesOfItsCount) {
    const char* key = "ABCDEFGHIJKLMNOP";
    const char* bad[] = {
        "3a5311103735c2eb4535f7c054344440",  // ... 41 00: a count of 0
        "b33b6cc05dec60d92959d7432a0f2fd1",  // ... 41 11: 17, more than a block
        "dd808504a07a85a137e6b169484709d9",  // ... 41 01 02: 2, the byte before it 1
        "b140112c4f5984fae1815a43c3e99ae5",  // 0f 10 ... 10: 16, the first byte 15
    };
    for (const char* c : bad) {
        // Fresh for each block, so a message left by an earlier refusal cannot pass the check.
        std::string error;
        EXPECT_FALSE(Cryptography::AesDecrypt(key, Hex(c), &error)) << c;
        EXPECT_EQ(error, "padding is invalid") << c;
    }
    // ... 41 03 03 03: three bytes of padding.
    EXPECT_EQ(Cryptography::AesDecrypt(key, Hex("0283892263b916d81324fd54c6389b4d")),
              B(std::string(13, 'A')));
}

// A key has exactly 16 bytes: 5 and 17 are refused, with or without an error string to fill.
TEST(Cryptography, RefusesBadKeysAndCiphertexts) {
    std::string error;
    EXPECT_FALSE(Cryptography::AesEncrypt("short", B("x"), &error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(Cryptography::AesEncrypt("ABCDEFGHIJKLMNOPQ", B("x")));
    const auto cipher = Cryptography::AesEncrypt("ABCDEFGHIJKLMNOP", B("x")).value();
    EXPECT_FALSE(Cryptography::AesDecrypt("ABCDEFGHIJKLMNOP", {}));
    // One byte short of the single block, so 15 bytes.
    EXPECT_FALSE(Cryptography::AesDecrypt("ABCDEFGHIJKLMNOP", {cipher.begin(), cipher.end() - 1}));
    EXPECT_FALSE(Cryptography::AesDecrypt("BBCDEFGHIJKLMNOP", cipher));
}

// The index gives a reference to the stored provider, so an id set through p shows in the next
// lookup. Banner counts as supported once its unit id is set; Video stays unsupported even with
// one.
TEST(AdProvider, OnlyBannerAndFullscreenWithTheirUnitIds) {
    AdSettings settings;
    EXPECT_EQ(settings.AutoRefreshBannerInterval, 60);
    AdProvider& p = settings[AdProviderName::Facebook];
    EXPECT_EQ(p.Name, AdProviderName::Facebook);
    EXPECT_FALSE(p.SupportAdType(AdType::Banner));
    p.BannerUnitId = "b";
    p.VideoUnitId = "v";
    EXPECT_TRUE(settings[AdProviderName::Facebook].SupportAdType(AdType::Banner));
    EXPECT_FALSE(p.SupportAdType(AdType::Fullscreen));
    EXPECT_FALSE(p.SupportAdType(AdType::Video));
    EXPECT_FALSE(p.SupportAdType(AdType::Custom));
}
