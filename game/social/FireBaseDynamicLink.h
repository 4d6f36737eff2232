// The invitation link: made once per run through the link service (a short link to the game's web
// page carrying this device's id as "udid"), and received when a friend's link opened the game.
// A received link registers the player as that friend's invitee, but only on the first start of
// the install and never for the player's own id. Run state, not saved; main thread only.
#pragma once
#include <string>

#include "game/shell/ActionList.h"

namespace zintora {

// Where the invitation links lead and how they are made: settings. An empty web page is the
// server's own address (FireStoreData::ServerBase()), an empty prefix the web page + "/l".
struct InviteLinkSettings {
  std::string webPage;
  std::string domainPrefix;
  std::string appPackage = "org.zintora.game";
  std::string iosStoreId = "0";
  bool unguessable = true;
};

class FireBaseDynamicLink {
 public:
  // The run's link: a part of the session.
  struct RunData {
    InviteLinkSettings settings;
    std::string link;         // the short link of this run, or empty
    std::string udidInviter;  // from the received link
    ActionList generateDynamicLink;
  };
  static RunData& Run();

  // Listens for received links (the start-up's links service).
  static void Initialize();
  static void OnDynamicLink(const std::string& url);
  static void HandleDynamicLink();
  // Raises generateDynamicLink at once when the link exists; otherwise asks for it under the
  // waiting overlay. Every subscriber is removed in all cases.
  static void GenerateLinkForAFriend();
  // The long link: the web page, "/?udid=" and this device's id.
  static std::string LongLink();
};

}  // namespace zintora
