// Payload values by type.
#include "analytics/Payload.h"

#include <limits>

namespace Korvo {
namespace {

// Reads type-erased payload values as text or int by trying stored types in turn; any_cast matches
// only the exact type and, in its pointer form, gives null instead of throwing. Find separates a
// missing map or key from a present value. Missing data yields the caller's fallback, while a
// present value of the wrong type yields nullopt in TextOrAbsent but the fallback in TextOr.
template <class T>
std::optional<int> FitInt(const std::any& value) {
    const T* v = std::any_cast<T>(&value);
    if (!v) return std::nullopt;
    if constexpr (std::numeric_limits<T>::is_signed) {
        if (*v < std::numeric_limits<int>::min() || *v > std::numeric_limits<int>::max()) return std::nullopt;
    } else {
        // The limit is widened to unsigned so the comparison doesn't mix signs. An unsigned
        // 3000000000 gives nullopt here instead of wrapping to a negative int.
        if (*v > static_cast<unsigned long long>(std::numeric_limits<int>::max())) return std::nullopt;
    }
    return static_cast<int>(*v);
}

// The result points into the caller's map, so it holds only while that entry exists.
const std::any* Find(const std::optional<ParamMap>& data, std::string_view key) {
    if (!data) return nullptr;
    const auto it = data->find(key);
    return it == data->end() ? nullptr : &it->second;
}

}  // namespace

std::optional<std::string> TextValue(const std::any& value) {
    if (const auto* s = std::any_cast<std::string>(&value)) return *s;
    if (const auto* v = std::any_cast<std::string_view>(&value)) return std::string(*v);
    // A null pointer counts as no text, because building a std::string from it is undefined.
    if (const auto* c = std::any_cast<const char*>(&value)) return *c ? std::optional<std::string>(*c) : std::nullopt;
    return std::nullopt;
}

std::optional<int> IntegerValue(const std::any& value) {
    for (const auto& fit : {FitInt<int>, FitInt<long>, FitInt<long long>, FitInt<short>, FitInt<unsigned>,
                            FitInt<unsigned long>, FitInt<unsigned long long>})
        if (const std::optional<int> n = fit(value)) return n;
    return std::nullopt;
}

std::optional<std::string> TextOrAbsent(const std::optional<ParamMap>& data, std::string_view key,
                                        std::string_view fallback) {
    const std::any* value = Find(data, key);
    if (!value) return std::string(fallback);
    return TextValue(*value);
}

std::string TextOr(const std::optional<ParamMap>& data, std::string_view key, std::string_view fallback) {
    const std::any* value = Find(data, key);
    if (!value) return std::string(fallback);
    return TextValue(*value).value_or(std::string(fallback));
}

std::optional<int> IntegerUnder(const std::optional<ParamMap>& data, std::string_view key) {
    const std::any* value = Find(data, key);
    return value ? IntegerValue(*value) : std::nullopt;
}

}  // namespace Korvo
