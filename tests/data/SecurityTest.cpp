/*
 * Checks the scrambled text that Security makes of a stored value: AES ciphertext in Base64 with
 * its own 16-character key inserted at position length mod 16. Round trips are backed by taking a
 * value apart by hand with Base64Decode and Cryptography::AesDecrypt, and by fixed values made
 * with another tool, which catch a change made to Encrypt and Decrypt alike. The rest covers
 * strict Base64, fresh keys and input that must be refused with an error text.
 */
#include <gtest/gtest.h>

#include "data/Security.h"
#include "device/Cryptography.h"
#include "support/EngineFixture.h"

class SecurityTest : public EngineFixture {};

TEST_F(SecurityTest, RoundTripAndKeyPosition) {
    const std::string inputs[] = {
        "",
        "<CommonSetting />",
        "Grüße, 日本語, 🂡 and \x7f",
        std::string(30 * 1024, 'x') + "end",
    };
    for (const std::string& x : inputs) {
        const std::string e = Security::Encrypt(x);
        // Padding adds 1 to 16 bytes, so a text that fills its last block still grows by another.
        // The 17 bytes of "<CommonSetting />" become 32, then 44 characters of Base64 and 60 with
        // the key, which puts the key at 60 mod 16 = 12.
        const std::string b64 = Security::Base64Encode(
            std::string(((x.size() / 16) + 1) * 16, '\0'));  // length of the ciphertext's Base64
        EXPECT_EQ(e.size(), b64.size() + 16);
        EXPECT_EQ(Security::Decrypt(e), x);

        // The key sits at (length mod 16) and unlocks the rest by itself.
        const std::size_t p = e.size() % 16;
        const std::string key = e.substr(p, 16);
        const auto cipher = Security::Base64Decode(e.substr(0, p) + e.substr(p + 16));
        ASSERT_TRUE(cipher);
        const auto plain =
            Cryptography::AesDecrypt(key, Cryptography::Bytes(cipher->begin(), cipher->end()));
        ASSERT_TRUE(plain);
        EXPECT_EQ(std::string(plain->begin(), plain->end()), x);
        for (char c : key)
            EXPECT_NE(Security::KeySeed.find(c), std::string_view::npos);
    }
}

// Padding turns the empty text into one block of 16 bytes, 24 characters of Base64 and 40 with the
// key; 40 mod 16 is 8, and the Base64 resumes at 8 + 16 = 24.
TEST_F(SecurityTest, EmptyTextIsOneBlockWithTheKeyAfterEightCharacters) {
    const std::string e = Security::Encrypt("");
    ASSERT_EQ(e.size(), 40u);
    const std::string key = e.substr(8, 16);
    const auto cipher = Security::Base64Decode(e.substr(0, 8) + e.substr(24));
    ASSERT_TRUE(cipher);
    EXPECT_EQ(cipher->size(), 16u);
    EXPECT_TRUE(Cryptography::AesDecrypt(key, {cipher->begin(), cipher->end()}));
    EXPECT_EQ(Security::Decrypt(e), "");
}

TEST_F(SecurityTest, ReadsValuesScrambledElsewhere) {
    // Made with the openssl command line: key and IV "ABCDEFGHIJKLMNOP".
    EXPECT_EQ(Security::Decrypt("lN1WgYpn8yK9ABCDEFGHIJKLMNOPIUq0eoXZEYpyDxSEm6bIZ+2V8+RSlEc="),
              "Fennick Solitaire");
    EXPECT_EQ(Security::Decrypt("MrqOMfpLABCDEFGHIJKLMNOPlh2mp0W76claAg=="), "");
}

TEST_F(SecurityTest, Base64IsStandardAndStrict) {
    // The last entry yields both / and +, the two characters in which the standard alphabet
    // differs from the URL one.
    const std::pair<std::string, std::string> known[] = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"foobar", "Zm9vYmFy"},
        {std::string("\0\xff\xfe", 3), "AP/+"},
    };
    for (const auto& [bytes, text] : known) {
        EXPECT_EQ(Security::Base64Encode(bytes), text);
        EXPECT_EQ(Security::Base64Decode(text), bytes) << text;
    }
    // Not whole quads, padding inside, white space, another alphabet, and a last character
    // whose unused bits are set (no encoder writes that; "Zg==" is the one spelling of "f").
    for (const char* bad :
         {"Zg=", "Zg", "Z===", "=Zg=", "Zg==Zg==", "Zm 9", "Zm9v\n", "Zm9-", "Zh=="})
        EXPECT_FALSE(Security::Base64Decode(bad)) << bad;
}

TEST_F(SecurityTest, RandomKeysDiffer) {
    const std::string a = Security::RandomKey(), b = Security::RandomKey();
    EXPECT_EQ(a.size(), 16u);
    EXPECT_NE(a, b);
    // Encrypt draws a new key for each call, so stored values cannot be compared to find out
    // whether their content is the same.
    EXPECT_NE(Security::Encrypt("same"), Security::Encrypt("same"));
}

TEST_F(SecurityTest, DamagedValuesFail) {
    const std::string good = Security::Encrypt("Fennick Solitaire");
    std::string wrongKey = good;
    const std::size_t p = good.size() % 16;
    wrongKey[p] = wrongKey[p] == 'A' ? 'B' : 'A';
    std::string badChar = good;
    badChar[good.size() - 3] = '*';
    const char* badUtf8 = "\xff\xfe";
    // Adding or removing a character also shifts the place of the key, which depends on the
    // length. The three encrypted cases decrypt properly and fail only because the text is not
    // valid UTF-8.
    const std::string cases[] = {
        "",
        "short",
        good.substr(0, 15),
        good.substr(1),
        good.substr(0, good.size() - 1),
        good + "A",
        badChar,
        wrongKey,
        Security::Encrypt(badUtf8),
        Security::Encrypt("\xc0\xaf"),      // overlong "/"
        Security::Encrypt("\xed\xa0\x80"),  // a surrogate
        std::string(40, 'A'),
        "lN1WgYpn8yK9ABCDEFGHIJKLMNOPIUq0eoXZEYpyDxSEm6bIZ+2V8+RSlE==",
        "lN1WgYpn8yK9ABCDEFGHIJKLMNOPIUq0eoXZEYpyDxSEm6bIZ+2V8+RS=Ec=",
        "lN1WgYpn8yK9ABCDEFGHIJKLMNOPIUq0eoXZ YpyDxSEm6bIZ+2V8+RSlEc=",
        "lN1WgYpn8yK9ABCDEFGH\xc3\xa9JKLMNOIUq0eoXZEYpyDxSEm6bIZ+2V8+RSlEc=",
    };
    for (const std::string& c : cases) {
        // Declared inside the loop so that a message left by one case cannot pass for the next
        // one's.
        std::string error;
        EXPECT_FALSE(Security::Decrypt(c, &error)) << c;
        EXPECT_FALSE(error.empty()) << c;
    }
}
