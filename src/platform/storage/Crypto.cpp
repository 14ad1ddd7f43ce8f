// OpenSSL-backed implementations of the digest, encoding, random and AEAD helpers.
#include "platform/storage/Crypto.h"

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <climits>
#include <memory>

namespace Engine {
namespace {

using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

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
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_Digest(bytes.data(), bytes.size(), digest, &length, EVP_md5(), nullptr) != 1) return {};
    return HexEncode(std::string_view(reinterpret_cast<const char*>(digest), length));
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
    std::string out(count, '\0');
    if (!FitsInt(count) || (count > 0 && RAND_bytes(Bytes(out), static_cast<int>(count)) != 1)) return std::nullopt;
    return out;
}

std::optional<std::string> AesGcmSeal(const AesKey& key, std::string_view plaintext, std::string_view associatedData) {
    if (!FitsInt(plaintext.size()) || !FitsInt(associatedData.size())) return std::nullopt;
    std::optional<std::string> nonce = RandomBytes(kAesGcmNonceSize);
    if (!nonce) return std::nullopt;
    CipherContext ctx(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
    if (!ctx) return std::nullopt;

    std::string out = *nonce;
    out.resize(kAesGcmNonceSize + plaintext.size() + kAesGcmTagSize);
    unsigned char* cipher = Bytes(out) + kAesGcmNonceSize;
    int length = 0;
    int finalLength = 0;
    if (EVP_EncryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, key.data(), Bytes(*nonce)) != 1) return std::nullopt;
    if (!associatedData.empty() && EVP_EncryptUpdate(ctx.get(), nullptr, &length, Bytes(associatedData),
                                                     static_cast<int>(associatedData.size())) != 1)
        return std::nullopt;
    if (EVP_EncryptUpdate(ctx.get(), cipher, &length, Bytes(plaintext), static_cast<int>(plaintext.size())) != 1)
        return std::nullopt;
    if (EVP_EncryptFinal_ex(ctx.get(), cipher + length, &finalLength) != 1) return std::nullopt;
    if (EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_GET_TAG, kAesGcmTagSize, cipher + plaintext.size()) != 1)
        return std::nullopt;
    return out;
}

std::optional<std::string> AesGcmOpen(const AesKey& key, std::string_view sealed, std::string_view associatedData) {
    if (sealed.size() < kAesGcmNonceSize + kAesGcmTagSize || !FitsInt(sealed.size()) || !FitsInt(associatedData.size()))
        return std::nullopt;
    const std::string_view nonce = sealed.substr(0, kAesGcmNonceSize);
    const std::string_view cipher = sealed.substr(kAesGcmNonceSize, sealed.size() - kAesGcmNonceSize - kAesGcmTagSize);
    std::string tag(sealed.substr(sealed.size() - kAesGcmTagSize));
    CipherContext ctx(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
    if (!ctx) return std::nullopt;

    std::string out(cipher.size(), '\0');
    int length = 0;
    int finalLength = 0;
    if (EVP_DecryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, key.data(), Bytes(nonce)) != 1) return std::nullopt;
    if (!associatedData.empty() && EVP_DecryptUpdate(ctx.get(), nullptr, &length, Bytes(associatedData),
                                                     static_cast<int>(associatedData.size())) != 1)
        return std::nullopt;
    if (EVP_DecryptUpdate(ctx.get(), Bytes(out), &length, Bytes(cipher), static_cast<int>(cipher.size())) != 1)
        return std::nullopt;
    if (EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_TAG, kAesGcmTagSize, tag.data()) != 1) return std::nullopt;
    // Nothing decrypted is handed out unless the tag matches.
    if (EVP_DecryptFinal_ex(ctx.get(), Bytes(out) + length, &finalLength) != 1) return std::nullopt;
    return out;
}

}  // namespace Engine
