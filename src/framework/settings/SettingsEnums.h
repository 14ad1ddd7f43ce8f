// The settings record's enumerations and their member names, as written in the shipped record.
#pragma once

#include <array>
#include <optional>
#include <string_view>
#include <utility>

namespace Korvo {

// Values are stored; never renumber.
enum class AdvertisementProviders {
    Pellam = 0,
    AdMob = 1,
    Ironsource = 2,
    LumioAds = 3,
    Chartboost = 4,
    AppLovin = 5,
    AdMobBidding = 6
};
enum class AnalyticsProviders { Facebook = 0, Firebase = 1, Kochava = 2, Singular = 3, Tenjin = 4, Ironsource = 5 };
enum class BannerPosition { top = 0, bottom = 1 };

// Member tables: the record's spelling of each value.
constexpr std::array<std::pair<AdvertisementProviders, std::string_view>, 7> kAdvertisementProvidersMembers{{
    {AdvertisementProviders::Pellam, "Pellam"},
    {AdvertisementProviders::AdMob, "AdMob"},
    {AdvertisementProviders::Ironsource, "Ironsource"},
    {AdvertisementProviders::LumioAds, "LumioAds"},
    {AdvertisementProviders::Chartboost, "Chartboost"},
    {AdvertisementProviders::AppLovin, "AppLovin"},
    {AdvertisementProviders::AdMobBidding, "AdMobBidding"},
}};
constexpr std::array<std::pair<AnalyticsProviders, std::string_view>, 6> kAnalyticsProvidersMembers{{
    {AnalyticsProviders::Facebook, "Facebook"},
    {AnalyticsProviders::Firebase, "Firebase"},
    {AnalyticsProviders::Kochava, "Kochava"},
    {AnalyticsProviders::Singular, "Singular"},
    {AnalyticsProviders::Tenjin, "Tenjin"},
    {AnalyticsProviders::Ironsource, "Ironsource"},
}};
constexpr std::array<std::pair<BannerPosition, std::string_view>, 2> kBannerPositionMembers{{
    {BannerPosition::top, "top"},
    {BannerPosition::bottom, "bottom"},
}};

constexpr const auto& EnumMemberTable(AdvertisementProviders) { return kAdvertisementProvidersMembers; }
constexpr const auto& EnumMemberTable(AnalyticsProviders) { return kAnalyticsProvidersMembers; }
constexpr const auto& EnumMemberTable(BannerPosition) { return kBannerPositionMembers; }

// "Ironsource" for AdvertisementProviders::Ironsource; empty for a value outside the table.
template <class E>
constexpr std::string_view EnumMemberName(E value) {
    for (const auto& [member, name] : EnumMemberTable(E{}))
        if (member == value) return name;
    return {};
}

// The member spelled exactly `name` (case-sensitive); nullopt for anything else.
template <class E>
constexpr std::optional<E> ParseEnumMember(std::string_view name) {
    for (const auto& [member, spelled] : EnumMemberTable(E{}))
        if (spelled == name) return member;
    return std::nullopt;
}

}  // namespace Korvo
