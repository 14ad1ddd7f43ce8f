// Digests, Base64, random bytes and AES-256-GCM sealing over OpenSSL's libcrypto.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace Engine {

// MD5 (RFC 1321) of the bytes, as 32 lower-case hexadecimal digits.
std::string Md5Hex(std::string_view bytes);

// Standard alphabet, with padding, no line breaks.
std::string Base64Encode(std::string_view bytes);
// Accepts only the canonical form Base64Encode produces (no white space, no stray bits); nullopt otherwise.
std::optional<std::string> Base64Decode(std::string_view text);

// Lower-case hexadecimal of the bytes; HexDecode accepts either case and needs an even length.
std::string HexEncode(std::string_view bytes);
std::optional<std::string> HexDecode(std::string_view text);

// Bytes from the operating system's random source; nullopt only if that source fails.
std::optional<std::string> RandomBytes(std::size_t count);

using AesKey = std::array<unsigned char, 32>;
constexpr std::size_t kAesGcmNonceSize = 12;
constexpr std::size_t kAesGcmTagSize = 16;

// Seals plaintext under key with a fresh random nonce. Result: nonce (12) + ciphertext + tag (16).
// associatedData is authenticated but not stored. nullopt when the random source or the cipher fails.
std::optional<std::string> AesGcmSeal(const AesKey& key, std::string_view plaintext, std::string_view associatedData);
// Opens what AesGcmSeal produced; nullopt when it is too short or fails authentication.
std::optional<std::string> AesGcmOpen(const AesKey& key, std::string_view sealed, std::string_view associatedData);

}  // namespace Engine
