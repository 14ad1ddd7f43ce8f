// OpenSSL-backed implementations of the digest, encoding and AEAD helpers; random bytes from the system
// (getentropy: the kernel on the desktop, crypto.getRandomValues in the browser).
#include "platform/storage/Crypto.h"

// libcrypto's one-shot MD5 and its AES block and GCM mode functions: they touch no provider, config
// file or algorithm table, so a statically linked libcrypto brings in a few kilobytes of code where
// the EVP interface would load and initialise most of the library at start-up.
#define OPENSSL_SUPPRESS_DEPRECATED
#include <openssl/aes.h>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/md5.h>
#include <openssl/modes.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <memory>

namespace Engine {
namespace {

using GcmContext = std::unique_ptr<GCM128_CONTEXT, decltype(&CRYPTO_gcm128_release)>;

// The expanded key is wiped when it goes; the GCM context holds a pointer to it.
struct AesGcm {
    AES_KEY key{};
    GcmContext gcm{nullptr, &CRYPTO_gcm128_release};

    AesGcm(const AesKey& raw, std::string_view nonce) {
        if (AES_set_encrypt_key(raw.data(), static_cast<int>(raw.size() * 8), &key) != 0) return;
        gcm.reset(CRYPTO_gcm128_new(&key, reinterpret_cast<block128_f>(AES_encrypt)));
        if (gcm) CRYPTO_gcm128_setiv(gcm.get(), reinterpret_cast<const unsigned char*>(nonce.data()), nonce.size());
    }
    ~AesGcm() {
        gcm.reset();
        OPENSSL_cleanse(&key, sizeof key);
    }
    AesGcm(const AesGcm&) = delete;
    AesGcm& operator=(const AesGcm&) = delete;
};

const unsigned char* Bytes(std::string_view text) { return reinterpret_cast<const unsigned char*>(text.data()); }
unsigned char* Bytes(std::string& text) { return reinterpret_cast<unsigned char*>(text.data()); }

bool IsBase64Char(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/';
}

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// OpenSSL takes int lengths.
bool FitsInt(std::size_t size) { return size <= static_cast<std::size_t>(INT_MAX) / 2; }

}  // namespace

std::string Md5Hex(std::string_view bytes) {
    unsigned char digest[MD5_DIGEST_LENGTH];
    MD5(Bytes(bytes), bytes.size(), digest);
    return HexEncode(std::string_view(reinterpret_cast<const char*>(digest), sizeof digest));
}

std::string Base64Encode(std::string_view bytes) {
    if (bytes.empty() || !FitsInt(bytes.size())) return {};
    std::string out(4 * ((bytes.size() + 2) / 3), '\0');
    const int written = EVP_EncodeBlock(Bytes(out), Bytes(bytes), static_cast<int>(bytes.size()));
    out.resize(static_cast<std::size_t>(written));
    return out;
}

std::optional<std::string> Base64Decode(std::string_view text) {
    if (text.empty()) return std::string();
    if (text.size() % 4 != 0 || !FitsInt(text.size())) return std::nullopt;
    std::size_t padding = 0;
    if (text.back() == '=') padding = text[text.size() - 2] == '=' ? 2 : 1;
    for (std::size_t i = 0; i < text.size() - padding; ++i)
        if (!IsBase64Char(text[i])) return std::nullopt;
    std::string out(3 * (text.size() / 4), '\0');
    if (EVP_DecodeBlock(Bytes(out), Bytes(text), static_cast<int>(text.size())) < 0) return std::nullopt;
    out.resize(out.size() - padding);
    // Bits left over in the last group must be zero, so every text has exactly one accepted form.
    if (Base64Encode(out) != text) return std::nullopt;
    return out;
}

std::string HexEncode(std::string_view bytes) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string out;
    out.reserve(bytes.size() * 2);
    for (unsigned char b : bytes) {
        out.push_back(kDigits[b >> 4]);
        out.push_back(kDigits[b & 0x0f]);
    }
    return out;
}

std::optional<std::string> HexDecode(std::string_view text) {
    if (text.size() % 2 != 0) return std::nullopt;
    std::string out;
    out.reserve(text.size() / 2);
    for (std::size_t i = 0; i < text.size(); i += 2) {
        const int high = HexValue(text[i]);
        const int low = HexValue(text[i + 1]);
        if (high < 0 || low < 0) return std::nullopt;
        out.push_back(static_cast<char>(high * 16 + low));
    }
    return out;
}

std::optional<std::string> RandomBytes(std::size_t count) {
    constexpr std::size_t kMostPerCall = 256;  // getentropy's limit
    std::string out(count, '\0');
    for (std::size_t got = 0; got < count; got += kMostPerCall)
        if (getentropy(out.data() + got, std::min(kMostPerCall, count - got)) != 0) return std::nullopt;
    return out;
}

std::optional<std::string> AesGcmSeal(const AesKey& key, std::string_view plaintext, std::string_view associatedData) {
    std::optional<std::string> nonce = RandomBytes(kAesGcmNonceSize);
    if (!nonce) return std::nullopt;
    AesGcm cipher(key, *nonce);
    if (!cipher.gcm) return std::nullopt;
    std::string out = *nonce;
    out.resize(kAesGcmNonceSize + plaintext.size() + kAesGcmTagSize);
    unsigned char* sealed = Bytes(out) + kAesGcmNonceSize;
    if (CRYPTO_gcm128_aad(cipher.gcm.get(), Bytes(associatedData), associatedData.size()) != 0) return std::nullopt;
    if (CRYPTO_gcm128_encrypt(cipher.gcm.get(), Bytes(plaintext), sealed, plaintext.size()) != 0) return std::nullopt;
    CRYPTO_gcm128_tag(cipher.gcm.get(), sealed + plaintext.size(), kAesGcmTagSize);
    return out;
}

std::optional<std::string> AesGcmOpen(const AesKey& key, std::string_view sealed, std::string_view associatedData) {
    if (sealed.size() < kAesGcmNonceSize + kAesGcmTagSize) return std::nullopt;
    const std::string_view nonce = sealed.substr(0, kAesGcmNonceSize);
    const std::string_view body = sealed.substr(kAesGcmNonceSize, sealed.size() - kAesGcmNonceSize - kAesGcmTagSize);
    const std::string_view tag = sealed.substr(sealed.size() - kAesGcmTagSize);
    AesGcm cipher(key, nonce);
    if (!cipher.gcm) return std::nullopt;
    std::string out(body.size(), '\0');
    if (CRYPTO_gcm128_aad(cipher.gcm.get(), Bytes(associatedData), associatedData.size()) != 0) return std::nullopt;
    if (CRYPTO_gcm128_decrypt(cipher.gcm.get(), Bytes(body), Bytes(out), body.size()) != 0) return std::nullopt;
    // Nothing decrypted is handed out unless the tag matches (compared in constant time).
    if (CRYPTO_gcm128_finish(cipher.gcm.get(), Bytes(tag), kAesGcmTagSize) != 0) {
        OPENSSL_cleanse(out.data(), out.size());
        return std::nullopt;
    }
    return out;
}

}  // namespace Engine
