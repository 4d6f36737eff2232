// The player's accessibility switches as the screens apply them: judged colours that do not rely
// on telling green from yellow (each judged tile also carries a shape), motion cut down to short
// cross-fades, and a larger text scale for the round's tiles and keys and the windows' bodies.
// The switches live in GameData and are read at each use, so a change shows on the next screen.
#pragma once
#include <functional>

#include "engine/Geometry.h"
#include "engine/Scheduler.h"

namespace engine {
class Node;
class Text;
}

namespace zintora::Accessibility {

inline constexpr float kBigTextScale = 1.2f;
inline constexpr float kCrossFadeTime = 0.25f;
// How long the lucky wheel turns once it lands, with reduced motion.
inline constexpr float kReducedWheelSpinSeconds = 1.5f;

bool ColorBlind();
bool ReducedMotion();
float TextScale();

// Judged colours: right place and wrong place.
engine::Color RightPlaceColor();
engine::Color WrongPlaceColor();

// The mark of a judged tile in colour-blind colours: a dot for the right place, a ring for the
// wrong place, nothing for white or grey, and nothing at all in the usual colours. Adds or updates
// the child "judgedMark" of `tile` in `color`; a ring's hole shows the tile's `face`.
inline constexpr float kMarkSize = 32;  // 16 px on a 540-wide screen
enum class Mark { None, Dot, Ring };
void SetMark(engine::Node* tile, Mark mark, engine::Color color, engine::Color face);

// A text grows by the text scale once (its node remembers it), also its auto-size bounds.
void ScaleText(engine::Text* text);

// Every endless animation (a turning shine, a bobbing hand, a shaking box, a passing gleam) starts
// here: `step` runs each frame on `owner` until it returns false. With reduced motion it never
// starts and `still` (when given) sets the resting look at once; 0 is returned then.
engine::StepId Loop(engine::Node* owner, std::function<bool(float dt)> step, std::function<void()> still = nullptr);

// A one-off tween's time: `normal`, or 0 (straight to its end) with reduced motion.
float TweenTime(float normal);

// The wheel's turning time after landing: `normal`, or 1.5 s with reduced motion.
float WheelSpinSeconds(float normal);

// The body texts of a window grow by the text scale: every text but the header's title and the
// labels of buttons.
void ScaleBodyTexts(engine::Node* window);

// Instead of a flight: the object appears at `position` (its anchored position) in a short
// cross-fade of its picture, then `done` runs.
void CrossFadeAt(engine::Node* node, engine::Vec2 position, std::function<void()> done);

// A pop to full size (scale from small, with an overshoot), or with reduced motion a short
// cross-fade in at full size. `node` needs nothing beyond its rect.
void PopIn(engine::Node* node, engine::Vec2 to, float time);

}  // namespace zintora::Accessibility
