// Opens every pop-up window of a scene by its text id, one at a time: while a window is shown,
// the next ones are created hidden and wait in the order asked for; when the shown window starts
// closing, the oldest waiting one is shown. `popUpQueueEmpty` is raised when the last window
// closes with nothing waiting. One per scene that shows pop-ups (the session's `popUpManager`).
//
// Templates: a template builds a window under the container and returns its PopUp (usually with
// PopUp::CreateWindow). Subsystems register theirs once per run with RegisterTemplate; each new
// manager starts from those, and a scene may add its own to `popupInfos`.
#pragma once
#include "game/data/GameSession.h"
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Behaviour.h"
#include "game/shell/ActionList.h"

namespace engine {
class Node;
}

namespace zintora {

class PopUp;
class PopUpLanguages;
class PopUpNoInternet;

using PopUpTemplate = std::function<PopUp*(engine::Node* popUpParent)>;

struct PopupInfo {
  std::string popupId;
  PopUpTemplate popup;
};

class PopUpManager : public engine::Behaviour {
 public:

  // Ids of the game's windows.
  static constexpr std::string_view kNoInternet = "no_internet";
  static constexpr std::string_view kSettings = "settings";
  static constexpr std::string_view kResetGame = "reset_game";
  static constexpr std::string_view kStatistics = "statistics";
  static constexpr std::string_view kChangeLanguage = "change_language";
  static constexpr std::string_view kLanguages = "languages";
  static constexpr std::string_view kInviteFriends = "invite_friends";
  static constexpr std::string_view kLevelUnlocked = "level_unlocked";
  static constexpr std::string_view kLevelCompleted = "level_completed";
  static constexpr std::string_view kNewLevelOpen = "new_level_open";
  static constexpr std::string_view kOutOfHearts = "out_of_hearts";
  static constexpr std::string_view kWatchVideo = "watch_video";
  static constexpr std::string_view kNoAds = "no_ads";
  static constexpr std::string_view kRateUs = "rate_us";
  static constexpr std::string_view kNotifications = "notifications";
  static constexpr std::string_view kUserName = "user_name";
  static constexpr std::string_view kQuitChampion = "quit_champion";

  ~PopUpManager() override;

  // Run-wide templates, copied into every manager created afterwards (a later registration of
  // the same id replaces the earlier one).
  static void RegisterTemplate(std::string popupId, PopUpTemplate popup);
  static const std::vector<PopupInfo>& RegisteredTemplates();
  static void ClearRegisteredTemplates();  // tests

  std::vector<PopupInfo> popupInfos;
  engine::Node* popUpParent = nullptr;
  int32_t openPopUpsCounter = 0;
  std::vector<PopUp*> waitingPopUps;
  ActionList popUpQueueEmpty;

  // Creates the window of `id`: shown at once when none is open, else hidden and queued. Null
  // when no template is registered under the id (reported on the console).
  PopUp* Show(std::string_view id);
  template <class T>
  T* ShowAs(std::string_view id) {
    return dynamic_cast<T*>(Show(id));
  }
  const PopUpTemplate* GetPopupById(std::string_view id) const;
  // Adds or replaces a template of this manager.
  void Register(std::string popupId, PopUpTemplate popup);
  // Called by PopUp::ClosePopUp once per window.
  void PopUpClose(PopUp* closing = nullptr);
  // The window shown now (the latest shown that has not started closing), or null.
  PopUp* CurrentPopUp() const { return current_; }
  // No window on its way in or out and none waiting while nothing is shown: what a player sees
  // stays as it is until they act.
  bool IsSettled() const;

  // Openers.
  PopUpNoInternet* OpenNoInternetPopUp(std::function<void()> action = nullptr);
  PopUp* OpenSettingsPopup() { return Show(kSettings); }
  PopUp* OpenResetGamePopup() { return Show(kResetGame); }
  PopUp* OpenStatisticsPopup() { return Show(kStatistics); }
  PopUp* OpenChangeLanguagePopUp() { return Show(kChangeLanguage); }
  // The caller sets `isFromSettings` and `canClosePopUp` on the returned window. A template so
  // that the window's class, which lives above the shell, is needed only where it is called.
  template <class Window = PopUpLanguages>
  Window* OpenLanguagesPopup() {
    return ShowAs<Window>(kLanguages);
  }
  PopUp* OpenInviteFriendsPopup() { return Show(kInviteFriends); }
  PopUp* OpenLevelCompleted() { return Show(kLevelCompleted); }
  PopUp* OpenNewLevelOpen() { return Show(kNewLevelOpen); }
  PopUp* OpenOutOfHearts() { return Show(kOutOfHearts); }
  PopUp* OpenWatchVideo() { return Show(kWatchVideo); }
  PopUp* OpenNoAds() { return Show(kNoAds); }
  PopUp* OpenNotificationPopUp() { return Show(kNotifications); }
  PopUp* OpenUserNamePopUp() { return Show(kUserName); }
  PopUp* OpenQuitChampionPopUp() { return Show(kQuitChampion); }

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  PopUp* current_ = nullptr;
};

}  // namespace zintora
