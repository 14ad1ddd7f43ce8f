// [Crypto] MD5 test-suite digests, Base64 round trips and strictness, AES-256-GCM sealing.
#include "platform/storage/Crypto.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "support/Md5Vectors.h"

namespace {

using namespace Engine;

// Holds the hash, Base64, hex, random-byte and AES-256-GCM helpers to known vectors, round trips
// and refusals. Decoding and opening return an optional: bad input gives an empty one, so tests
// dereference directly only where success is a precondition. The AES tests seal and open with keys
// from a shared fixture, while one separate test opens fixed bytes to pin the stored layout of
// nonce, ciphertext and tag.
TEST(Crypto, Md5MatchesRfc1321TestSuite) {
    for (const auto& [input, digest] : Testing::kMd5Rfc1321Suite) EXPECT_EQ(Md5Hex(input), digest) << input;
}

TEST(Crypto, Base64RoundTripsRfc4648VectorsAndBinary) {
    // One, two and three leftover bytes exercise both padding lengths and none. The binary case
    // passes its length of 3 because the leading NUL would otherwise end the string; 00 FF FE
    // splits into the values 0, 15, 63, 62, which reach both "/" and "+".
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
        {std::string("\0\xff\xfe", 3), "AP/+"},
        {"{\"levelMax\":{\"offset\":7,\"value\":8}}", "eyJsZXZlbE1heCI6eyJvZmZzZXQiOjcsInZhbHVlIjo4fX0="},
    };
    for (const auto& [plain, encoded] : cases) {
        EXPECT_EQ(Base64Encode(plain), encoded);
        EXPECT_EQ(Base64Decode(encoded), plain) << encoded;
    }
}

TEST(Crypto, Base64DecodeRejectsAnythingButTheCanonicalForm) {
    // "Zh==" and "Zm9=" have the right shape but leave nonzero bits in the last symbol: h is 33,
    // binary 100001, and its low four bits belong to no byte. Accepting them would let two texts
    // decode to the same data.
    for (const char* bad : {"Zg=", "Zg", "Z===", "====", "Zm9v\n", " Zm9v",
                            "Zm9v!A==", "=Zg=", "Zg==Zg==", "Zh==", "Zm9=", "Zm-v", "{\"openGameCount\":0}"})
        EXPECT_FALSE(Base64Decode(bad).has_value()) << bad;
}

TEST(Crypto, HexRoundTripAndRejects) {
    EXPECT_EQ(HexEncode(std::string("\x01\xab\xff", 3)), "01abff");
    // Decoding takes both letter cases, although encoding produces lower case.
    EXPECT_EQ(HexDecode("01ABff"), std::string("\x01\xab\xff", 3));
    EXPECT_FALSE(HexDecode("abc").has_value());
    EXPECT_FALSE(HexDecode("zz").has_value());
}

TEST(Crypto, RandomBytesHaveTheLengthAndDiffer) {
    const auto a = RandomBytes(32);
    const auto b = RandomBytes(32);
    // Both results are checked first because the lines below dereference them.
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->size(), 32u);
    EXPECT_NE(*a, *b);
}

class AesGcm : public ::testing::Test {
  protected:
    AesKey key{};
    AesKey otherKey{};
    void SetUp() override {
        for (std::size_t i = 0; i < key.size(); ++i) {
            key[i] = static_cast<unsigned char>(i);
            // Byte i is i in one key and i + 1 in the other, so the two differ at every position.
            otherKey[i] = static_cast<unsigned char>(i + 1);
        }
    }
};

TEST_F(AesGcm, SealOpensAndEveryNonceIsFresh) {
    const auto first = AesGcmSeal(key, "secret values", "hdr");
    const auto second = AesGcmSeal(key, "secret values", "hdr");
    ASSERT_TRUE(first && second);
    // The plaintext is 13 bytes long and the ciphertext has the same length, so only the nonce in
    // front and the tag add to the size.
    EXPECT_EQ(first->size(), kAesGcmNonceSize + 13 + kAesGcmTagSize);
    EXPECT_NE(first->substr(0, kAesGcmNonceSize), second->substr(0, kAesGcmNonceSize));
    EXPECT_EQ(AesGcmOpen(key, *first, "hdr"), "secret values");
    EXPECT_EQ(AesGcmOpen(key, *AesGcmSeal(key, "", ""), ""), "");
}

// Stored files sealed before must still open: the published AES-256 GCM vector (key, 96-bit IV, header).
TEST(AesGcmVector, OpensTheReferenceCiphertext) {
    const std::string rawKey = *HexDecode("feffe9928665731c6d6a8f9467308308feffe9928665731c6d6a8f9467308308");
    AesKey key{};
    std::copy(rawKey.begin(), rawKey.end(), key.begin());
    const std::string header = *HexDecode("feedfacedeadbeeffeedfacedeadbeefabaddad2");
    const std::string sealed = *HexDecode(
        "cafebabefacedbaddecaf888"
        "522dc1f099567d07f47f37a32a84427d643a8cdcbfe5c0c97598a2bd2555d1aa8cb08e48590dbb3da7b08b1056828838c5f61e6393ba7a"
        "0abcc9f662"
        "76fc6ece0f4e1768cddf8853bb2d551b");
    // A failed open becomes an empty string here, so it shows up as a mismatch instead of a
    // dereference of an empty optional.
    EXPECT_EQ(HexEncode(AesGcmOpen(key, sealed, header).value_or("")),
              "d9313225f88406e5a55909c5aff5269a86a7a9531534f7da2e4c303d8a318a721c3c0c95956809532fcf0e2449a6b525b16aedf5"
              "aa0de657ba637b39");
}

TEST_F(AesGcm, AnyChangedByteWrongKeyOrHeaderFailsAuthentication) {
    const std::string sealed = *AesGcmSeal(key, "{\"KORVO_levels\":3}", "hdr");
    // The walk covers nonce, ciphertext and tag alike, and flipping the lowest bit guarantees that
    // the byte really changes.
    for (std::size_t i = 0; i < sealed.size(); ++i) {
        std::string tampered = sealed;
        tampered[i] = static_cast<char>(tampered[i] ^ 0x01);
        EXPECT_FALSE(AesGcmOpen(key, tampered, "hdr").has_value()) << "byte " << i;
    }
    EXPECT_FALSE(AesGcmOpen(otherKey, sealed, "hdr").has_value());
    EXPECT_FALSE(AesGcmOpen(key, sealed, "hdx").has_value());
    EXPECT_FALSE(AesGcmOpen(key, sealed.substr(0, sealed.size() - 1), "hdr").has_value());
    // Ten bytes cannot even hold the nonce, so the length has to be checked before the input is
    // split.
    EXPECT_FALSE(AesGcmOpen(key, sealed.substr(0, 10), "hdr").has_value());
}

}  // namespace
