// Holder of the social-account state and owner of the social-account message IDs.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/objects/Component.h"
#include "platform/objects/Handle.h"
#include "platform/ui/Sprite.h"

namespace Korvo {

// One friend of the account.
struct FriendData {
    std::string userID;
    std::string name;
    Engine::Sprite picture;
};

// No social login exists yet: Login does nothing and nothing posts the messages below. A layer that
// logs in sets userID and userName first and then posts; the back-end client reads them from here.
// A second manager destroys its own object when created. Main thread only.
class FacebookManager : public Engine::Component {
  public:
    // Message IDs. Keep in step with the back-end client's observers (BackEndManager.cpp).
    static constexpr std::string_view LoginMessageID = "FacebookManager.LoginMessage";
    static constexpr std::string_view ShareMessageID = "FacebookManager.ShareMessage";
    static constexpr std::string_view InviteMessageID = "FacebookManager.InviteMessage";
    static constexpr std::string_view ProfilePictureMessageID = "FacebookManager.ProfilePicture";
    static constexpr std::string_view FriendPictureMessageID = "FacebookManager.FriendPicture";
    static constexpr std::string_view NameMessageID = "FacebookManager.Name";

    // The account, one per app; absent until a login sets it.
    static inline std::optional<std::string> userID;
    static inline std::optional<std::string> userName;
    static inline std::vector<FriendData> friends;
    static inline Engine::Sprite profilePicture;

    // Authored on the manager's object, for the login layer.
    bool emailPermission = true;
    bool friendsPermission = true;
    std::string shareURL;
    int pictureSize = 256;

    static FacebookManager* Instance() { return _instance.get(); }
    static bool IsInitialized() { return false; }
    static bool IsLoggedIn() { return false; }
    void Login() {}

    void Awake() override;
    void OnDestroy() override;

  private:
    static inline Engine::Ref<FacebookManager> _instance;
};

}  // namespace Korvo
