// The small effects and timing helpers many screens share: coin and star flights towards the
// counters, linear fades of a panel, delayed and end-of-frame calls, the one-second guard
// against double taps, haptics, and the legal and developer pages. Timed helpers run as steps of
// the frame loop bound to an owner node (hiding the owner cancels them); the double-tap guard runs
// on the run itself, so it survives its button's screen being hidden.
//
// Flights: positions are the centres of the given nodes; a "world unit" of the path offsets is a
// tenth of the reference height (kWorldUnit).
#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/Geometry.h"
#include "engine/Scheduler.h"
#include "engine/Services.h"
#include "game/shell/MainMenuController.h"

namespace engine {
class Button;
class CanvasGroup;
class Node;
}

namespace zintora::Utilities {

inline constexpr float kWorldUnit = 192;      // reference units
inline constexpr int kMaxFlyingCoins = 18;
inline constexpr float kFlightScale = 1.5f;
inline constexpr float kStarFlightTime = 1.4f;
inline constexpr float kButtonGuardSeconds = 1;

// How `amount` is split over flying coins: nothing for 0 or less; one each up to 18; above 18,
// 18 coins of amount / 18 and amount % 18 coins of 1.
std::vector<int64_t> SplitCoinAmount(int64_t amount);

// Flies coins carrying `animObjAmount` in total from `startPos` to `target`, created under
// `parent` from `prefab`. Returns the flying objects.
std::vector<engine::Node*> Animation(const FlyingTemplate& prefab, engine::Node* startPos, engine::Node* parent,
                                     engine::Node* target, int64_t animObjAmount);
// Sends one coin: scattered around its start, then to the target in 1 to 1.7 seconds.
void CoinAnim(engine::Node* objToAnim, engine::Vec2 startScreenPoint, engine::Node* target, int64_t amountPerAnim);
// Flies one star carrying `animObjAmount`.
engine::Node* StarAnimation(const FlyingTemplate& prefab, engine::Node* startPos, engine::Node* parent,
                            engine::Node* target, int64_t animObjAmount);
void StarAnim(engine::Node* objToAnim, engine::Node* parent, engine::Node* target, int64_t amountPerAnim);

// The shell's coin and star objects (the default templates of the main scene).
engine::Node* MakeFlyingCoin(engine::Node* parent);
engine::Node* MakeFlyingStar(engine::Node* parent);

// The panel holds for totalTime − fadeTime, then fades linearly over fadeTime and stops changing
// once at or below targetAlpha; with `hide` it is hidden at the end. `owner` bounds the fade
// (default: the panel).
engine::StepId FadeOut(engine::CanvasGroup* canvasGroup, float fadeTime, float totalTime, bool hide = false,
                       float targetAlpha = 0, engine::Node* owner = nullptr);
engine::StepId FadeIn(engine::CanvasGroup* canvasGroup, float fadeTime, float totalTime, float targetAlpha = 1,
                      engine::Node* owner = nullptr);

// `action` after `secToWait` seconds, or at the end of this frame; cancelled with `owner`.
engine::StepId WaitFunction(engine::Node* owner, float secToWait, std::function<void()> action);
engine::StepId WaitFrameFunction(engine::Node* owner, std::function<void()> action);

// The button is unavailable at once and available again one second later, if it still exists.
void DisableButtonAfterClick(engine::Button* button);
void ActiveButton(engine::Button* button);

// A haptic preset, when the player has vibration on.
void Haptic(engine::HapticPreset preset);

void OpenTermOfUse();
void OpenPrivacyPolicy();
void OpenDeveloperPage();
void OpenUrl(const std::string& url);

}  // namespace zintora::Utilities
