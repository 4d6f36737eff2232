// The coin panel (`StoreScreen`): a full-screen panel of the main scene over the screens and the
// top bar (windows still open above it) with the coin balance, the day's video offer and up to
// four follow cards. Tapping a card or its button opens the game's page on that network (from the
// remote setting socialLinks) and, 0.1 s later, pays a one-time 100 coins with its event. A card
// whose network has no address, whose address is not a web address, or whose prize was paid is
// hidden. Opened by MainMenuController::OpenStore, closed by CloseStore (its close button).
//
// Lifecycle: built once per main scene (Build, a scene step); ButtonsInitialize binds the cards
// when created; each show localises, restarts the opening animation, refreshes the counter and
// hides the cards that must go.
#pragma once
#include <array>
#include <string>

#include "engine/Behaviour.h"

namespace engine {
class Button;
class Node;
class Text;
}  // namespace engine

namespace zintora {

class CoinController;
class GameData;

class StoreScreen : public engine::Behaviour {
 public:
  static constexpr int32_t kPrize = 100;
  static constexpr float kPrizeDelay = 0.1f;

  // The four networks, in card order.
  enum Network { facebook, instagram, tiktok, youtube };
  static constexpr int kNetworkCount = 4;
  static const char* NetworkKey(Network n);
  static bool GameData::*CollectedFlag(Network n);
  static const char* EventName(Network n);

  engine::Node* facebookLike = nullptr;
  engine::Button* facebookLikeButton = nullptr;
  engine::Text* facebookMainText = nullptr;
  engine::Node* instagramFollow = nullptr;
  engine::Button* instagramFollowButton = nullptr;
  engine::Text* instagramMainText = nullptr;
  engine::Node* tikTokFollow = nullptr;
  engine::Button* tikTokFollowButton = nullptr;
  engine::Text* tikTokMainText = nullptr;
  engine::Node* youtubeSuscribe = nullptr;
  engine::Button* youtubeSuscribeButton = nullptr;
  engine::Text* youtubeMainText = nullptr;
  engine::Text* store_title = nullptr;
  engine::Node* storeAnim = nullptr;  // the part that plays the opening animation
  CoinController* coinController = nullptr;
  engine::Node* coinTarget = nullptr;  // the panel's coin icon

  // The address of a network's page, when it has a usable one.
  static std::string PageAddress(Network n);

  void ButtonsInitialize();
  void TextLocalize();
  void OpenFacebookPage() { OpenPage(facebook); }
  void OpenInstagramPage() { OpenPage(instagram); }
  void OpenTikTokPage() { OpenPage(tiktok); }
  void OpenYoutubePage() { OpenPage(youtube); }
  void FacebookPrize() { Prize(facebook); }
  void InstagramPrize() { Prize(instagram); }
  void TikTokPrize() { Prize(tiktok); }
  void YoutubePrize() { Prize(youtube); }

  void OpenPage(Network n);
  void Prize(Network n);

  // Builds the panel under the main scene's root, hidden, and hands it to MainMenuController.
  static void Build(engine::Node* root);

 protected:
  void OnShow() override;

 private:
  engine::Node* Card(Network n) const;
  engine::Text* AmountText(Network n) const;
  void Arrange();
  std::array<engine::Node*, kNetworkCount> cards_{};
  std::array<engine::Button*, kNetworkCount> cardButtons_{};
  std::array<engine::Text*, kNetworkCount> labels_{};
  std::array<engine::Text*, kNetworkCount> amounts_{};
  std::array<engine::Text*, kNetworkCount> followLabels_{};
  engine::Text* watchTitle_ = nullptr;
  engine::Text* watchButtonLabel_ = nullptr;
  engine::Text* newOffersText_ = nullptr;
  float restY_ = 0;  // where the animated part rests
};

}  // namespace zintora
