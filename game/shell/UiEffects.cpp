/*
 * Runs the visual effects and small services that screens share. For a coin reward, Animation
 * splits the amount, spawns one object per part at the start point and hands each to CoinAnim,
 * whose tween reports that part on arrival; a star reward takes the same route with a single
 * object carrying the whole amount. Fades and delayed calls are steps on the world's scheduler,
 * tied to an owner node, and return the step's id. The button guard also uses the scheduler but
 * belongs to no node, so it checks for itself that the button still exists.
 */
#include "game/shell/UiEffects.h"

#include <algorithm>
#include <memory>

#include "engine/Button.h"
#include "engine/CanvasGroup.h"
#include "engine/Image.h"
#include "engine/Layout.h"
#include "engine/Node.h"
#include "engine/World.h"
#include "game/data/FireStoreData.h"
#include "game/data/GameData.h"
#include "game/data/Random.h"
#include "game/shell/Accessibility.h"
#include "game/shell/FlyingObjects.h"
#include "game/shell/Ui.h"

namespace zintora::Utilities {
using namespace engine;

namespace {

float Uniform(float lo, float hi) {
  constexpr int32_t kSteps = 1000000;
  // The draw is a whole number, so results lie on a grid of a millionth of the span: between -1.3
  // and 1.3, a draw of 500000 gives 0.
  return lo + (hi - lo) * float(Random::Range(0, kSteps + 1)) / float(kSteps);
}

Vec2 ScreenPoint(Node* node) { return node ? node->WorldCenter() : Vec2{}; }

// A new object under `parent` from its template, laid out once so that screen points can be
// converted into its position space.
Node* Spawn(const FlyingTemplate& prefab, Node* parent) {
  Node* obj = prefab ? prefab(parent) : nullptr;
  if (!obj) return nullptr;
  Layout::Place(obj, parent->LocalRect(), parent->WorldMatrix());
  return obj;
}

// Stops a button from clicking forever once its node is gone.
class ButtonLifeToken : public Behaviour {
 public:
  std::shared_ptr<bool> alive = std::make_shared<bool>(true);
  ~ButtonLifeToken() override { *alive = false; }
};

}  // namespace

std::vector<int64_t> SplitCoinAmount(int64_t amount) {
  std::vector<int64_t> parts;
  if (amount <= 0) return parts;
  if (amount <= kMaxFlyingCoins) return std::vector<int64_t>(size_t(amount), 1);
  // The quotient goes to a full set of coins and the remainder flies as extra coins of 1, so the
  // parts always add up to the amount. If the limit were 10, an amount of 23 would give ten coins
  // of 2 and three of 1. The count therefore can exceed the limit, but stays below twice it.
  parts.assign(kMaxFlyingCoins, amount / kMaxFlyingCoins);
  parts.insert(parts.end(), size_t(amount % kMaxFlyingCoins), 1);
  return parts;
}

std::vector<Node*> Animation(const FlyingTemplate& prefab, Node* startPos, Node* parent, Node* target,
                             int64_t animObjAmount) {
  std::vector<Node*> flying;
  if (!parent) return flying;
  Vec2 start = ScreenPoint(startPos);
  for (int64_t part : SplitCoinAmount(animObjAmount)) {
    Node* coin = Spawn(prefab, parent);
    // Coins already launched keep flying and are still returned.
    if (!coin) break;
    coin->rect.rotation = 0;
    coin->rect.scale = coin->rect.scale * kFlightScale;
    coin->rect.anchoredPosition = coin->ScreenToAnchoredPosition(start);
    CoinAnim(coin, start, target, part);
    flying.push_back(coin);
  }
  return flying;
}

void CoinAnim(Node* objToAnim, Vec2 startScreenPoint, Node* target, int64_t amountPerAnim) {
  if (!objToAnim) return;
  // The class needs its namespace here because this function has the same name and hides it. A
  // template may already carry the behaviour; adding it only when absent avoids a second one.
  auto* anim = objToAnim->GetBehaviour<zintora::CoinAnim>();
  if (!anim) anim = objToAnim->AddBehaviour<zintora::CoinAnim>();
  anim->amount = amountPerAnim;
  float dx = Uniform(-1.3f, 1.3f) * kWorldUnit, dy = Uniform(-1.3f, 1.3f) * kWorldUnit;
  Vec2 start = objToAnim->ScreenToAnchoredPosition(startScreenPoint);
  Vec2 scatter = start + Vec2{dx, dy};
  Vec2 end = objToAnim->ScreenToAnchoredPosition(ScreenPoint(target));
  if (Accessibility::ReducedMotion()) {
    // The shorter effect still reports the amount, so whatever counts arrivals gets the same total
    // as with the full flight.
    Accessibility::CrossFadeAt(objToAnim, end, [anim, amountPerAnim] { anim->OnMoveComplete(amountPerAnim); });
    return;
  }
  // A separate random time for each coin spreads out the arrivals of one batch.
  float time = Uniform(1.f, 1.7f);
  World::Get().tweens().MovePath(objToAnim, {start, scatter, scatter, end}, time, Ease::Linear,
                                 [anim, amountPerAnim] { anim->OnMoveComplete(amountPerAnim); });
}

Node* StarAnimation(const FlyingTemplate& prefab, Node* startPos, Node* parent, Node* target, int64_t animObjAmount) {
  if (!parent) return nullptr;
  Node* star = Spawn(prefab, parent);
  if (!star) return nullptr;
  star->rect.scale = star->rect.scale * kFlightScale;
  star->rect.anchoredPosition = star->ScreenToAnchoredPosition(ScreenPoint(startPos));
  StarAnim(star, parent, target, animObjAmount);
  return star;
}

void StarAnim(Node* objToAnim, Node* parent, Node* target, int64_t amountPerAnim) {
  if (!objToAnim) return;
  auto* anim = objToAnim->GetBehaviour<zintora::StarAnim>();
  if (!anim) anim = objToAnim->AddBehaviour<zintora::StarAnim>();
  anim->amount = amountPerAnim;
  // The world point (-1.5, 0): left of the screen's centre.
  World& w = World::Get();
  // The offset goes from world units to reference units and then, through the scale factor, to
  // screen pixels, because the conversion below expects a screen point.
  Vec2 centre{w.screenSize.x / 2 - 1.5f * kWorldUnit * w.scaleFactor, w.screenSize.y / 2};
  // The flight starts wherever the star is now, so the caller must position it first, as
  // StarAnimation does; CoinAnim is given its start point instead.
  Vec2 start = objToAnim->rect.anchoredPosition;
  Vec2 via = objToAnim->ScreenToAnchoredPosition(centre);
  Vec2 end = objToAnim->ScreenToAnchoredPosition(ScreenPoint(target));
  if (Accessibility::ReducedMotion()) {
    Accessibility::CrossFadeAt(objToAnim, end, [anim, amountPerAnim] { anim->OnMoveComplete(amountPerAnim); });
    return;
  }
  w.tweens().MovePath(objToAnim, {start, via, end}, kStarFlightTime, Ease::InOutQuad,
                      [anim, amountPerAnim] { anim->OnMoveComplete(amountPerAnim); }, PathType::CatmullRom);
}

Node* MakeFlyingCoin(Node* parent) {
  Image* img = ui::Icon(parent, "CoinAnim", ui::IconKind::Coin, {0.5f, 0.5f}, {70, 70}, ui::kCoin);
  img->node()->AddBehaviour<zintora::CoinAnim>();
  return img->node();
}

Node* MakeFlyingStar(Node* parent) {
  Image* img = ui::Icon(parent, "StarAnim", ui::IconKind::Star, {0.5f, 0.5f}, {90, 90}, ui::kStar);
  img->node()->AddBehaviour<zintora::StarAnim>();
  return img->node();
}

StepId FadeOut(CanvasGroup* canvasGroup, float fadeTime, float totalTime, bool hide, float targetAlpha, Node* owner) {
  if (!canvasGroup) return 0;
  Node* panel = canvasGroup->node();
  // The elapsed time is shared because the step's function may be copied, and a plain captured
  // float could not be changed inside it.
  auto t = std::make_shared<float>(0.f);
  return World::Get().scheduler().EveryFrame(owner ? owner : panel, [=](float dt) {
    *t += dt;
    // The fade fills the last part of the total time. With a total of 3 seconds and a fade of 1,
    // alpha is untouched for 2 seconds, is 0.5 at 2.5 and reaches 0 at 3. The ramp aims at 0;
    // targetAlpha only stops the writes once alpha is no longer above it.
    float remaining = totalTime - *t;
    if (remaining <= fadeTime && canvasGroup->alpha > targetAlpha)
      canvasGroup->alpha = fadeTime > 0 ? std::clamp(remaining / fadeTime, 0.f, 1.f) : 0.f;
    if (*t < totalTime) return true;
    if (hide) panel->SetActive(false);
    return false;
  });
}

StepId FadeIn(CanvasGroup* canvasGroup, float fadeTime, float totalTime, float targetAlpha, Node* owner) {
  if (!canvasGroup) return 0;
  Node* panel = canvasGroup->node();
  auto t = std::make_shared<float>(0.f);
  return World::Get().scheduler().EveryFrame(owner ? owner : panel, [=](float dt) {
    *t += dt;
    // The mirror of FadeOut: with the same times, alpha is 0.5 at 2.5 seconds and 1 at 3. The
    // panel is not activated and its starting alpha is not set here, so the caller does both.
    float remaining = totalTime - *t;
    if (remaining <= fadeTime && canvasGroup->alpha < targetAlpha)
      canvasGroup->alpha = fadeTime > 0 ? std::clamp(1 - remaining / fadeTime, 0.f, 1.f) : 1.f;
    return *t < totalTime;
  });
}

StepId WaitFunction(Node* owner, float secToWait, std::function<void()> action) {
  return World::Get().scheduler().After(owner, secToWait, std::move(action));
}

StepId WaitFrameFunction(Node* owner, std::function<void()> action) {
  return World::Get().scheduler().EndOfFrame(owner, std::move(action));
}

void DisableButtonAfterClick(Button* button) {
  if (!button) return;
  button->interactable = false;
  auto* token = button->node()->GetBehaviour<ButtonLifeToken>();
  if (!token) token = button->node()->AddBehaviour<ButtonLifeToken>();
  // This copy keeps the flag alive after the token and its node are destroyed, so the delayed call
  // can still read it.
  std::shared_ptr<bool> alive = token->alive;
  // Owned by no node, so that hiding the button's screen does not cancel the release; the token
  // tells whether the button still exists.
  World::Get().scheduler().After(nullptr, kButtonGuardSeconds, [button, alive] {
    if (*alive) ActiveButton(button);
  });
}

void ActiveButton(Button* button) {
  if (button) button->interactable = true;
}

void Haptic(HapticPreset preset) {
  if (!GameData::Instance().isVibrationOn) return;
  if (auto& h = Services::Get().haptics) h->Play(preset);
}

void OpenUrl(const std::string& url) {
  if (url.empty()) return;
  // Without a web service the request is dropped, just like an empty address.
  if (auto& web = Services::Get().web) web->OpenUrl(url);
}

void OpenTermOfUse() { OpenUrl(FireStoreData::ServerBase() + "/legal/terms-of-use"); }
void OpenPrivacyPolicy() { OpenUrl(FireStoreData::ServerBase() + "/legal/privacy-policy"); }
void OpenDeveloperPage() { OpenUrl(FireStoreData::Instance().androidDeveloperPage); }

}  // namespace zintora::Utilities
