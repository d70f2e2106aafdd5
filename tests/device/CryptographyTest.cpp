#include <gtest/gtest.h>

#include "device/AdProvider.h"
#include "device/AdSettings.h"
#include "device/Cryptography.h"

namespace {
Cryptography::Bytes B(std::string_view s) {
    return {s.begin(), s.end()};
}
}  // namespace

TEST(Cryptography, KeyIsAlsoTheInitialisationVector) {
    // openssl enc -aes-128-cbc -K <hex of the key> -iv <the same>, of "Fennick Solitaire".
    const Cryptography::Bytes expected = {0x94, 0xdd, 0x56, 0x81, 0x8a, 0x67, 0xf3, 0x22,
                                          0xbd, 0x21, 0x4a, 0xb4, 0x7a, 0x85, 0xd9, 0x11,
                                          0x8a, 0x72, 0x0f, 0x14, 0x84, 0x9b, 0xa6, 0xc8,
                                          0x67, 0xed, 0x95, 0xf3, 0xe4, 0x52, 0x94, 0x47};
    EXPECT_EQ(Cryptography::AesEncrypt("ABCDEFGHIJKLMNOP", B("Fennick Solitaire")), expected);
    EXPECT_EQ(Cryptography::AesDecrypt("ABCDEFGHIJKLMNOP", expected), B("Fennick Solitaire"));
}

TEST(Cryptography, RefusesBadKeysAndCiphertexts) {
    std::string error;
    EXPECT_FALSE(Cryptography::AesEncrypt("short", B("x"), &error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(Cryptography::AesEncrypt("ABCDEFGHIJKLMNOPQ", B("x")));
    const auto cipher = Cryptography::AesEncrypt("ABCDEFGHIJKLMNOP", B("x")).value();
    EXPECT_FALSE(Cryptography::AesDecrypt("ABCDEFGHIJKLMNOP", {}));
    EXPECT_FALSE(Cryptography::AesDecrypt("ABCDEFGHIJKLMNOP", {cipher.begin(), cipher.end() - 1}));
    EXPECT_FALSE(Cryptography::AesDecrypt("BBCDEFGHIJKLMNOP", cipher));
}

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
