/*
 * Draws one slice of the wheel: a coloured sector, a white light over it, an icon and an amount.
 * Create builds the nodes and sets the slice's rotation, then SetValues fills them from a
 * PieceFeatures, which is kept so that Localize can rewrite the text later. SetLight is what the
 * controller animates once a piece has won.
 */
#include "game/rewards/wheel/PieceObject.h"

#include <string>

#include "engine/Image.h"
#include "engine/Node.h"
#include "engine/Text.h"
#include "game/data/Utilities.h"
#include "game/locale/Languagecontroller.h"
#include "game/rewards/wheel/WheelArt.h"
#include "game/shell/Ui.h"

namespace zintora {
using namespace engine;

PieceObject* PieceObject::Create(Node* wheelParent, int32_t index, float diameter) {
  Node* n = wheelParent->AddChild("Piece " + std::to_string(index + 1));
  n->rect.Stretch();
  // Eight pieces at 45 degrees fill the circle. Piece 2 is turned by 90, plus 90 from its content,
  // so it points straight up when the wheel itself stands at 180.
  n->rect.rotation = float(index) * 45.f;
  auto* piece = n->AddBehaviour<PieceObject>();
  // The drawing is made pointing up and turned a quarter, so the wheel angles of the pieces put
  // the won one under the pointer at the top.
  Node* content = n->AddChild("content");
  content->rect.Stretch();
  content->rect.rotation = 90;

  Node* sector = content->AddChild("backgroundImage");
  sector->rect.Stretch();
  piece->backgroundImage = sector->AddBehaviour<Image>();
  piece->backgroundImage->raycastTarget = false;

  Node* light = content->AddChild("light");
  light->rect.Stretch();
  piece->light = light->AddBehaviour<Image>();
  piece->light->sprite = WheelArt::Sector(0xFFFFFF);
  // The light starts with zero alpha; SetLight changes the alpha and leaves the colour white.
  piece->light->color = {1, 1, 1, 0};
  piece->light->raycastTarget = false;

  const float r = diameter / 2;
  Node* icon = content->AddChild("rewardIcon");
  // Icon and text scale with the radius. At a diameter of 860 the icon is about 112 wide and sits
  // 215 from the centre.
  icon->rect.Place({0.5f, 0.5f}, {r * 0.26f, r * 0.26f}, {0, r * 0.50f});
  piece->rewardIcon = icon->AddBehaviour<Image>();
  piece->rewardIcon->preserveAspect = true;
  piece->rewardIcon->raycastTarget = false;

  ui::TextOptions o;
  o.fontSize = r * 0.14f;
  o.color = ui::kTextLight;
  o.wrap = false;
  o.minSize = 16;
  piece->rewardAmount = ui::AddText(content, "rewardAmount", {0.5f, 0.5f}, {r * 0.50f, r * 0.16f}, "", o, {0, r * 0.76f});
  return piece;
}

void PieceObject::SetValues(int32_t pieceNo, const PieceFeatures& features) {
  index = pieceNo;
  features_ = features;
  rewardCategory = features.rewardCategory;
  if (backgroundImage) {
    backgroundImage->color = {1, 1, 1, 1};
    backgroundImage->sprite = WheelArt::Sector(features.sectorColour);
    // A sector without a texture is hidden instead of showing as a white square.
    if (!backgroundImage->sprite) backgroundImage->color = {0, 0, 0, 0};
  }
  if (rewardIcon) {
    const bool coins = features.rewardCategory == RewardEnum::Coins;
    rewardIcon->sprite = ui::IconTexture(coins ? ui::IconKind::Coin : ui::IconKind::Heart,
                                         coins ? ui::kCoin : ui::kTextLight);
    rewardIcon->color = rewardIcon->sprite ? Color{1, 1, 1, 1} : Color{0, 0, 0, 0};
  }
  Localize();
}

void PieceObject::Localize() {
  if (!rewardAmount) return;
  if (features_.rewardCategory == RewardEnum::life) {
    Languagecontroller::Localize(*rewardAmount, Languagecontroller::luckyspin_refill_hearts);
  } else {
    rewardAmount->text = Utilities::ConvertToShortFormatNum(features_.originalReward);
    // Digits read left to right, whatever direction the text had before.
    rewardAmount->rightToLeft = false;
  }
}

void PieceObject::SetLight(float amount) {
  // An amount of 1 gives an alpha of 0.55, so the sector and its prize stay visible through the
  // brightest light.
  if (light) light->color = {1, 1, 1, 0.55f * amount};
}

}  // namespace zintora
