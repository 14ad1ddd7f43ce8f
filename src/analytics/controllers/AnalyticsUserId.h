// The user id the attribution and activity-analytics controllers report.
#pragma once

#include <string>
#include <string_view>

namespace Korvo {

// File-backed preference key; nothing in the app writes it.
inline constexpr std::string_view kSingularUserIdKey = "Korvo.SingularUserId";

// The text under kSingularUserIdKey, or a fresh GUID (not stored) when the key is absent.
std::string AnalyticsUserId();

// A random GUID text from the operating system's cryptographic source: 36 characters, 32 lower-case
// hexadecimal digits in groups 8-4-4-4-12 (version 4, variant 1). Throws when the source fails.
std::string NewGuidText();

}  // namespace Korvo
