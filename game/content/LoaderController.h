// The loading scene's controller: it takes the app from the loading screen to the main scene.
// On the very first start it shows the terms panel and waits for the player's acceptance; then
// (at once for a returning player) it runs the loading bar, looks up the player's country when it
// is not known, lets the player choose a country when none can be derived, starts the cloud
// platform and the content loading, and loads the main scene once the bar has run its
// `loadingTime` and the content loading has signalled its end. Every cloud failure on the way
// falls back to the packaged copy, so the loading always ends.
//
// The content readers reach it through LoaderCallbacks (installed while it exists). One per
// loading scene (the session's `loaderController`).
//
// Lifecycle: InitLoaderContoller runs when the loading screen is first shown (Start); Update runs
// the bar; deferred steps are bound to the controller's node.
//
// Deliberate spelling, kept from the game (README, "Kept names"): `InitLoaderContoller`.
#pragma once
#include "game/data/GameSession.h"
#include <cstdint>

#include "engine/Behaviour.h"
#include "game/content/LoaderCallbacks.h"

namespace engine {
class Button;
class Image;
class Node;
class Text;
}  // namespace engine

namespace zintora {

class LoaderController : public engine::Behaviour, public ILoaderCallbacks {
 public:

  // Builds the loading scene under its root: background, loading panel, terms panel, pop-ups.
  static void BuildScene(engine::Node* root);

  // ---- Settings and scene objects ----
  float loadingTime = 3;
  engine::Node* loadingImage = nullptr;  // the bar's fill, moved by its horizontal position
  engine::Node* loading = nullptr;
  engine::Node* accept_ = nullptr;
  engine::Image* mainImage = nullptr;
  engine::Text* loaderText = nullptr;
  engine::Text* acceptButton = nullptr;
  engine::Text* acceptPolicy = nullptr;
  engine::Text* acceptPolicyTerms = nullptr;
  engine::Text* acceptPolicyPrivacy = nullptr;
  engine::Text* acceptPolicyAnd = nullptr;

  // ---- State ----
  float currentTime = 0;
  bool startloader = false;
  bool startloadData = false;
  bool finishLoadingData = false;
  // Times the content loading signalled its end in this start-up.
  int32_t finishSignals = 0;

  void InitLoaderContoller();
  void AcceptButton();
  void OpenTermOfUse();
  void OpenPrivacyPolicy();
  // Looks the country up (GameHelper::HandleCountryFlag), then goes on or lets the player choose.
  void HandleCountryFlag();
  void SecondInit();

  // ILoaderCallbacks.
  void FirestoreFaulted() override;
  void FirestoreCanceled() override;
  void FirestoreDataFailed() override;
  void FinishLoadingFirestoreData() override;

  // The bar's fill position for the current time (0 = full).
  float FillPosition() const;

 protected:
  void Awake() override;
  void Start() override;
  void Update(float dt) override;
  void OnDestroy() override;

 private:
  void PlatformStep();
  void CountryLookupEnded();
  void FailedRead();
  void LocalizeAcceptance();
  void LocalizeLoadingText();
  void Redraw();
  bool mainRequested_ = false;
};

}  // namespace zintora
