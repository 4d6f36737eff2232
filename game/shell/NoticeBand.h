// A short notice in a dark band just below the top bar, over every screen and window, taking no
// taps: the failed save, the link put on the clipboard. One band per name on the main scene;
// showing it again while it is up restarts its time. Nothing shows while the main scene is not
// loaded.
#pragma once
#include <string>

#include "game/locale/Languagecontroller.h"

namespace engine {
class Node;
}

namespace zintora {

engine::Node* ShowNoticeBand(const std::string& name, const Languagecontroller::Translation& text, float seconds);

// The share sheet's "copied" notice ("ShareNotice"), for a share that went to the clipboard.
class ShareNotice {
 public:
  static constexpr float kSeconds = 2.0f;
  static void Show();
};

}  // namespace zintora
