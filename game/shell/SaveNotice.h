// A small notice that tells the player their progress could not be saved: a dark band under the
// top bar for a few seconds, over whatever screen is up. The save manager keeps trying at each
// later save; the notice shows again if that one fails too. Connect() ties it to the save
// manager's reports once per run.
//
// Its sibling tells the player, once, at the first main scene after the start-up read, that the
// saved progress could not be read and what of it starts afresh (the unreadable copies are kept
// aside by the save manager).
#pragma once

namespace engine {
class Node;
}

namespace zintora {

class SaveNotice {
 public:
  static constexpr float kSeconds = 4.0f;
  static void Connect();
  // Shows the notice on the main scene (nothing while it is not loaded); a second call while it
  // is up restarts its time.
  static void Show();
  static engine::Node* Current();

  static constexpr float kLostSeconds = 8.0f;
  static constexpr const char* kLostName = "LostSaveNotice";
  // Shows what the start-up read of the player's record lost, if anything not told yet.
  static void ShowLostProgress();
};

}  // namespace zintora
