// A short notice in a dark band, over every screen and window, taking no taps: just below the top
// bar (the failed save) or near the bottom edge, clear of a window's card (the link put on the
// clipboard). One band per name on the main scene;
// showing it again while it is up restarts its time. Nothing shows while the main scene is not
// loaded.
#pragma once
#include <string>

#include "game/locale/Languagecontroller.h"

namespace engine {
class Node;
}

namespace zintora {

enum class NoticePlace { UnderTopBar, NearBottom };
engine::Node* ShowNoticeBand(const std::string& name, const Languagecontroller::Translation& text, float seconds,
                             NoticePlace place = NoticePlace::UnderTopBar);

// The share sheet's "copied" notice ("ShareNotice"), for a share that went to the clipboard.
class ShareNotice {
 public:
  static constexpr float kSeconds = 2.0f;
  static void Show();
};

}  // namespace zintora
