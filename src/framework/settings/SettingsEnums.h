// The settings record's enumerations and their member names, as written in the shipped record.
//
// The ad networks and the analytics services are each one table below: the enum, its member names,
// the table's size and the layer above's installers all follow from it, and the tests walk it too.
#pragma once

#include <array>
#include <optional>
#include <string_view>
#include <utility>

namespace Korvo {

// One line per ad network: X(member as spelled in the record, stored value, adapter class in
// src/ads/adapters/). Values are stored: never renumber; a new network takes the next free value.
// NoAdapter: a network the record may list but this app has no adapter for (set-up logs it).
// clang-format off
#define KORVO_ADVERTISEMENT_PROVIDERS(X)                        \
    X(Pellam, 0, PellamManager)                                 \
    X(AdMob, 1, NoAdapter)                                      \
    X(Ironsource, 2, IronsourceManager)                         \
    X(LumioAds, 3, LumioAdsManager)                             \
    X(Chartboost, 4, ChartboostManager)                         \
    X(AppLovin, 5, AppLovinManager)                             \
    X(AdMobBidding, 6, AdmobBiddingManager)                     \
    /* a new network: a line above this one, with the next value */

// One line per analytics service: X(member, stored value, controller class in
// src/analytics/controllers/). NoController: the consent watcher creates nothing for it.
#define KORVO_ANALYTICS_PROVIDERS(X)                            \
    X(Facebook, 0, FacebookAnalyticsController)                 \
    X(Firebase, 1, NoController)                                \
    X(Kochava, 2, KochavaAnalyticsController)                   \
    X(Singular, 3, SingularAnalyticsController)                 \
    X(Tenjin, 4, TenjinAnalyticsController)                     \
    X(Ironsource, 5, IronsourceAnalyticsController)             \
    /* a new service: a line above this one, with the next value */
// clang-format on

#define KORVO_ENUM_VALUE(member, value, ...) member = value,
enum class AdvertisementProviders { KORVO_ADVERTISEMENT_PROVIDERS(KORVO_ENUM_VALUE) };
enum class AnalyticsProviders { KORVO_ANALYTICS_PROVIDERS(KORVO_ENUM_VALUE) };
#undef KORVO_ENUM_VALUE
enum class BannerPosition { top = 0, bottom = 1 };

template <class E>
using EnumMembers = std::pair<E, std::string_view>;

// Member tables: the record's spelling of each value, in table order.
#define KORVO_AD_MEMBER(member, ...) EnumMembers<AdvertisementProviders>{AdvertisementProviders::member, #member},
#define KORVO_ANALYTICS_MEMBER(member, ...) EnumMembers<AnalyticsProviders>{AnalyticsProviders::member, #member},
inline constexpr std::array kAdvertisementProvidersMembers{KORVO_ADVERTISEMENT_PROVIDERS(KORVO_AD_MEMBER)};
inline constexpr std::array kAnalyticsProvidersMembers{KORVO_ANALYTICS_PROVIDERS(KORVO_ANALYTICS_MEMBER)};
#undef KORVO_AD_MEMBER
#undef KORVO_ANALYTICS_MEMBER
inline constexpr std::array kBannerPositionMembers{
    EnumMembers<BannerPosition>{BannerPosition::top, "top"},
    EnumMembers<BannerPosition>{BannerPosition::bottom, "bottom"},
};

constexpr const auto& EnumMemberTable(AdvertisementProviders) { return kAdvertisementProvidersMembers; }
constexpr const auto& EnumMemberTable(AnalyticsProviders) { return kAnalyticsProvidersMembers; }
constexpr const auto& EnumMemberTable(BannerPosition) { return kBannerPositionMembers; }

// No two lines of a table share a value or a name (a copied line that kept its number would
// otherwise read back as the other member).
template <class E>
constexpr bool EnumMembersDistinct() {
    const auto& table = EnumMemberTable(E{});
    for (std::size_t i = 0; i < table.size(); ++i)
        for (std::size_t j = i + 1; j < table.size(); ++j)
            if (table[i].first == table[j].first || table[i].second == table[j].second) return false;
    return true;
}
static_assert(EnumMembersDistinct<AdvertisementProviders>(), "two ad networks share a value or a name");
static_assert(EnumMembersDistinct<AnalyticsProviders>(), "two analytics services share a value or a name");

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
