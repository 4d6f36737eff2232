/*
 * Assembles the main scene's node tree in code and wires it to one MainMenuController on the root.
 * RegisterMainScene hands BuildMainScene to the world; the build makes sure the audio node exists,
 * adds screens, fade overlay, top bar and pop-up container in that order, and finally runs the
 * added steps. Sibling order matters, because later children lie over earlier ones. The step list
 * lives on the session and is not emptied by a build, so a step must be added before the build
 * that should include it, and it runs again on the next one.
 */
#include "game/shell/MainScene.h"

#include <vector>

#include "game/data/GameSession.h"
#include "engine/Button.h"
#include "engine/Image.h"
#include "engine/Node.h"
#include "engine/Text.h"
#include "engine/World.h"
#include "game/shell/CanvasAdjust.h"
#include "game/shell/CoinController.h"
#include "game/shell/MainMenuController.h"
#include "game/shell/SaveNotice.h"
#include "game/shell/MusicBackround.h"
#include "game/shell/PopUp.h"
#include "game/shell/PopUpManager.h"
#include "game/shell/PopUpNoInternet.h"
#include "game/shell/SafeAreaFiltter.h"
#include "game/shell/SoundController.h"
#include "game/shell/StarController.h"
#include "game/shell/Ui.h"
#include "game/shell/UiEffects.h"

namespace zintora {
using namespace engine;

namespace {

// The run's steps, on its session.
struct SceneStepList {
  std::vector<std::function<void(Node*)>> steps;
};
std::vector<std::function<void(Node*)>>& SceneSteps() { return Session().Part<SceneStepList>().steps; }

// A counter pill of the top bar: a dark rounded field with the icon overlapping its left end.
template <class Counter>
Counter* AddCounter(Node* bar, std::string name, ui::IconKind icon, Color iconColor, Vec2 anchor, Vec2 offset,
                    Node** iconNode) {
  Node* pill = ui::Panel(bar, std::move(name), anchor, {300, 96}, ui::kTopBarDark, 48, offset);
  Image* iconImage = ui::Icon(pill, "icon", icon, {0, 0.5f}, {110, 110}, iconColor, {30, 0});
  *iconNode = iconImage->node();
  ui::TextOptions o;
  o.fontSize = 54;
  o.color = ui::kTextLight;
  o.wrap = false;
  Text* label = ui::AddText(pill, "amount", {0.5f, 0.5f}, {180, 80}, "0", o, {40, 0});
  auto* counter = pill->AddBehaviour<Counter>();
  // The discarded branch is not compiled, so CoinController needs no starText and StarController
  // no coinText; any further counter type would have to offer starText.
  if constexpr (std::is_same_v<Counter, CoinController>)
    counter->coinText = label;
  else
    counter->starText = label;
  return counter;
}

Button* TopBarButton(Node* bar, std::string name, ui::IconKind icon) {
  ui::ButtonStyle s;
  s.face = Color::Rgb(72, 122, 226);
  s.edge = ui::kTopBarDark;
  s.cornerRadius = 34;
  s.edgeDepth = 8;
  // Back and settings both come through here and so land on the same spot, half the bar's height
  // below the top edge.
  Button* b = ui::RoundButton(bar, std::move(name), {0, 1}, {124, 124}, "", s, {100, -ui::kTopBarHeight / 2});
  ui::Icon(b->node(), "icon", icon, {0.5f, 0.5f}, {64, 64}, ui::kTextLight, {0, 4});
  return b;
}

}  // namespace

void AddMainSceneStep(std::function<void(Node* root)> step) { SceneSteps().push_back(std::move(step)); }
void ClearMainSceneSteps() { SceneSteps().clear(); }

void BuildMainScene(Node* root) {
  EnsureRunObjects();
  root->AddBehaviour<CanvasAdjust>();
  root->AddBehaviour<Image>()->color = ui::kBackground;
  auto* controller = root->AddBehaviour<MainMenuController>();
  controller->mainCanvas = root;

  // ---- Screens, inside the safe area and below the top bar ----
  Node* screens = root->AddChild("Screens");
  screens->AddBehaviour<SafeAreaFiltter>();
  for (int i = 0; i < kScreenCount; ++i) {
    auto which = static_cast<Screens>(i);
    Node* screen = nullptr;
    if (const ScreenBuilder* build = MainMenuController::RegisteredScreen(which)) screen = (*build)(screens);
    // A missing builder and a builder that returns null end the same way, with an empty named
    // slot, so every entry of gameScreens is set and its index equals the Screens value.
    if (!screen) {
      screen = screens->AddChild(std::string(ScreenSlotName(which)));
      screen->rect.Stretch(0, 0, 0, ui::kTopBarHeight);
    }
    screen->SetActive(false);
    controller->gameScreens[i] = screen;
  }
  Node* fade = ui::Fill(screens, "FadeScreen", ui::kBackground.WithAlpha(0));
  fade->rect.Stretch(0, 0, 0, ui::kTopBarHeight);
  controller->fadeScreenAnimator = fade->GetBehaviour<Image>();
  // The overlay covers the screens even at alpha 0, so it must let taps through to them.
  controller->fadeScreenAnimator->raycastTarget = false;

  // ---- Top bar ----
  Node* topBar = root->AddChild("TopBar");
  topBar->AddBehaviour<SafeAreaFiltter>();
  Node* bar = topBar->AddChild("bar");
  // The band reaches above the safe area, under any notch.
  bar->rect.anchorMin = {0, 1};
  bar->rect.anchorMax = {1, 1};
  bar->rect.pivot = {0.5f, 0};
  // With the pivot on the lower edge, a bar height of 160 would put that edge 160 below the safe
  // area's top, and the 560 units of height would reach 400 above it.
  bar->rect.sizeDelta = {0, ui::kTopBarHeight + 400};
  bar->rect.anchoredPosition = {0, -ui::kTopBarHeight};
  auto* barImage = bar->AddBehaviour<Image>();
  barImage->color = ui::kTopBar;
  Node* edge = bar->AddChild("edge");
  edge->rect.anchorMin = {0, 0};
  edge->rect.anchorMax = {1, 0};
  edge->rect.pivot = {0.5f, 1};
  edge->rect.sizeDelta = {0, 8};
  edge->AddBehaviour<Image>()->color = ui::kTopBarDark;

  // The buttons and counters hang on topBar rather than on bar, whose top edge lies 400 units
  // higher and would shift everything anchored to it.
  Button* back = TopBarButton(topBar, "topBarBack", ui::IconKind::Back);
  back->AddListener([controller] {
    controller->SoundClick();
    controller->BackClick();
  });
  Button* settings = TopBarButton(topBar, "topBarSettings", ui::IconKind::Settings);
  settings->AddListener([controller] { controller->SettingsClick(); });
  controller->topBarBack = back->node();
  controller->topBarSettings = settings->node();

  Node* starIcon = nullptr;
  Node* coinIcon = nullptr;
  auto* stars = AddCounter<StarController>(topBar, "StarController", ui::IconKind::Star, ui::kStar, {0.5f, 1},
                                           {-40, -ui::kTopBarHeight / 2}, &starIcon);
  auto* coins = AddCounter<CoinController>(topBar, "CoinController", ui::IconKind::Coin, ui::kCoin, {1, 1},
                                           {-200, -ui::kTopBarHeight / 2}, &coinIcon);
  auto* coinButton = coins->node()->AddBehaviour<Button>();
  coinButton->AddListener([controller] { controller->OpenStore(); });
  (void)stars;
  controller->coinAnimTarget = coinIcon;
  controller->starAnimTarget = starIcon;
  controller->coinAnimPrefab = Utilities::MakeFlyingCoin;
  controller->starAnimPrefab = Utilities::MakeFlyingStar;

  // ---- Pop-ups, above everything ----
  Node* popUps = root->AddChild("PopUpManager");
  popUps->rect.Stretch();
  popUps->AddBehaviour<PopUpParent>();
  auto* manager = popUps->AddBehaviour<PopUpManager>();
  manager->popUpParent = popUps;

  // Steps must not add or clear steps while this loop runs, as that would invalidate the vector's
  // iterators.
  for (auto& step : SceneSteps())
    if (step) step(root);
  // Once the scene has faded in.
  World::Get().scheduler().After(root, 0.6f, [] { SaveNotice::ShowLostProgress(); });
}

void RegisterShellPopUps() {
  PopUpManager::RegisterTemplate(std::string(PopUpManager::kNoInternet), PopUpNoInternet::Create);
}

void RegisterMainScene(World& world) {
  // Templates go in first, since a manager copies them when it wakes and would miss later ones.
  RegisterShellPopUps();
  world.RegisterScene(kMainSceneIndex, kMainSceneName, BuildMainScene);
}

Node* EnsureRunObjects() {
  World& w = World::Get();
  // The node's name is the once-only guard, so the string here and in CreateRoot must stay equal;
  // otherwise each call would connect the notice again and add another audio root.
  if (Node* existing = w.Find("Audio")) return existing;
  SaveNotice::Connect();
  Node* audio = w.CreateRoot("Audio", -100);
  w.DontDestroyOnLoad(audio);
  Node* sounds = audio->AddChild("SoundController");
  sounds->AddBehaviour<SoundController>();
  Node* music = audio->AddChild("MusicBackround");
  music->AddBehaviour<MusicBackround>();
  return audio;
}

}  // namespace zintora
