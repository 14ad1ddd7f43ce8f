// The services registry: every platform facility and outside service the app reaches, installed as one set.
#pragma once

namespace Engine {

class Application;
class AssetCatalog;
class AudioBackend;
class FileBackedPrefs;
class FontMetrics;
class IActivityAnalyticsSdk;
class IAdImpressionFeed;
class IAdNetworkSdk;
class IAppEventsSdk;
class IAttributionSdk;
class ICrossPromotionService;
class IConsentDialogService;
class IHttpClient;
class ILocalNotificationService;
class IShareService;
class IStoreReviewService;
class ITrackingAuthorizationService;
class PlayerPrefs;
class Resources;
class TemplateCatalog;

// Non-owning pointers; whoever builds the set (the app runner, a test fixture) owns the services and
// keeps them alive while the set is installed. A member left null reads as that facility's own fallback
// (see each interface's Current()), so a test fills in only what it swaps.
// A new service is one forward declaration and one member here, one interface, one desktop implementation
// (src/local/) and one recording fake (tests/support/).
struct Services {
    Application* application = nullptr;
    const Resources* resources = nullptr;
    AssetCatalog* assets = nullptr;
    TemplateCatalog* templates = nullptr;
    const FontMetrics* fonts = nullptr;
    AudioBackend* audio = nullptr;
    PlayerPrefs* playerPrefs = nullptr;     // the engine preference store
    FileBackedPrefs* korvoPrefs = nullptr;  // the file-backed preference store
    IConsentDialogService* consentDialog = nullptr;
    ITrackingAuthorizationService* trackingAuthorization = nullptr;
    ICrossPromotionService* crossPromotion = nullptr;
    IAttributionSdk* attribution = nullptr;      // ad revenue (ads) and attribution events (analytics)
    IAdImpressionFeed* adImpressions = nullptr;  // the ad network client's impression events
    IAdNetworkSdk* adNetwork = nullptr;          // the working ad network's client
    IStoreReviewService* storeReview = nullptr;
    IShareService* share = nullptr;  // a result to the share sheet or the clipboard
    ILocalNotificationService* localNotifications = nullptr;
    // Analytics clients: app events; user activities and impressions.
    IAppEventsSdk* appEvents = nullptr;
    IActivityAnalyticsSdk* activityAnalytics = nullptr;
    IHttpClient* http = nullptr;  // polled once a frame by World::Update

    // The installed set; an empty set (every member null) when none is installed. Read from any thread;
    // sets are installed on the main thread before workers start and removed after they stop.
    static const Services& Current();
};

// Installs a copy of `services` for its lifetime and puts the previous set back when it ends.
// Scopes nest last-in first-out.
class ServicesScope {
  public:
    explicit ServicesScope(const Services& services);
    ~ServicesScope();
    ServicesScope(const ServicesScope&) = delete;
    ServicesScope& operator=(const ServicesScope&) = delete;

  private:
    Services _installed;
    const Services* _previous;
};

}  // namespace Engine
