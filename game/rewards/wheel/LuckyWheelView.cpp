// The lucky wheel screen's nodes: the title and the big-prize header, the wheel (a back plate, the
// turning part with the eight pieces and the rim, the hub and the pointer), the spin and
// video-spin buttons, the countdown and the input blocker. Every layout number of the screen
// lives here.
#include "engine/Button.h"
#include "engine/Image.h"
#include "engine/Node.h"
#include "engine/Text.h"
#include "game/rewards/wheel/LuckyWheelController.h"
#include "game/rewards/wheel/LuckyWheelTimer.h"
#include "game/rewards/wheel/WheelArt.h"
#include "game/shell/Ui.h"

namespace zintora {
using namespace engine;

namespace {

// Offsets run down from the top of the screen as negative numbers. The wheel's centre is at -330 -
// 430 = -760 and the buttons are at -760 - 430 - 135 = -1325, so a new diameter moves the buttons
// and the countdown along with the wheel.
constexpr float kDiameter = 860;
constexpr float kWheelY = -330 - kDiameter / 2;
constexpr float kButtonsY = kWheelY - kDiameter / 2 - 135;

ui::TextOptions Opt(float size, Color color) {
  ui::TextOptions o;
  o.fontSize = size;
  o.color = color;
  o.wrap = false;
  return o;
}

// Stretches a picture over its parent without catching taps. A missing texture makes it fully
// transparent, so no plain rectangle shows in its place.
Image* Picture(Node* parent, std::string name, std::shared_ptr<Texture> texture) {
  Node* n = parent->AddChild(std::move(name));
  n->rect.Stretch();
  auto* img = n->AddBehaviour<Image>();
  img->sprite = std::move(texture);
  img->raycastTarget = false;
  if (!img->sprite) img->color = {0, 0, 0, 0};
  return img;
}

}  // namespace

// Creates all nodes up front, leaves the screen inactive and stores the pointers the controller
// works with. The localised texts start empty and are filled by TextsLocalize on show.
Node* LuckyWheelController::Build(Node* screensParent) {
  Node* screen = screensParent->AddChild("LuckyWheelController");
  screen->SetActive(false);
  screen->rect.Stretch(0, 0, 0, ui::kTopBarHeight);
  auto* c = screen->AddBehaviour<LuckyWheelController>();
  // Must be set before CreateWheel below, which passes it on to size each piece's icon and text.
  c->wheelDiameter = kDiameter;

  // ---- Title and the big-prize header ----
  c->title = ui::AddText(screen, "title", {0.5f, 1}, {980, 100}, "", Opt(72, ui::kTopBarDark), {0, -75});
  Node* header = ui::Panel(screen, "rewardHeader", {0.5f, 1}, {340, 84}, ui::kTopBarDark, 42, {0, -170});
  c->rewardImageHeader = ui::Icon(header, "rewardImageHeader", ui::IconKind::Coin, {0, 0.5f}, {96, 96}, ui::kCoin, {30, 0});
  c->rewardTextHeader = ui::AddText(header, "rewardTextHeader", {0.5f, 0.5f}, {220, 72}, "", Opt(54, ui::kTextLight), {40, 0});
  // Stays hidden until ShowHeader fills in the prize.
  header->SetActive(false);
  c->rewardHeader = header;

  // ---- The wheel ----
  Node* area = screen->AddChild("wheel");
  area->rect.Place({0.5f, 1}, {kDiameter, kDiameter}, {0, kWheelY});
  // A corner radius of half the width makes the panel a circle: 900 wide, radius 450.
  Node* shadow = ui::Panel(area, "shadow", {0.5f, 0.5f}, {kDiameter + 40, kDiameter + 40}, ui::kCardShadow,
                           (kDiameter + 40) / 2, {0, -16});
  shadow->GetBehaviour<Image>()->raycastTarget = false;
  Node* plate = ui::Panel(area, "plate", {0.5f, 0.5f}, {kDiameter + 24, kDiameter + 24}, ui::kGoldDark,
                          (kDiameter + 24) / 2);
  plate->GetBehaviour<Image>()->raycastTarget = false;
  // Only this node is rotated. The shadow, plate, hub and pointer are its siblings and stay still.
  Node* turning = area->AddChild("wheelParent");
  turning->rect.Stretch();
  c->wheelParent = turning;
  c->CreateWheel();
  // Added after the pieces so that the rim lies over their outer edges.
  Picture(turning, "rim", WheelArt::Rim());

  Button* hub = ui::RoundButton(area, "turnButton", {0.5f, 0.5f}, {190, 190}, "", {}, {0, 0});
  if (auto* face = hub->node()->GetBehaviour<Image>()) {
    face->sprite = WheelArt::Hub();
    // Without the hub texture the button falls back to a plain gold disc; the radius of 95 is half
    // its 190 width.
    face->color = face->sprite ? Color{1, 1, 1, 1} : ui::kGold;
    face->cornerRadius = 95;
  }
  if (Node* face = hub->node()->Find("face")) face->SetActive(false);
  // The hub stays solid while the wheel turns.
  hub->disabledTint = hub->normalTint;
  // The hub and the spin button share TurnWheel, which also handles the case where no spin is
  // ready.
  hub->AddListener([c, hub] { c->TurnWheel(hub); });
  c->turnButton = hub;

  Node* pointer = area->AddChild("pointer");
  // Centred 30 above the wheel's top edge, so its lower part reaches over the rim.
  pointer->rect.Place({0.5f, 1}, {110, 143}, {0, 30});
  auto* pointerImage = pointer->AddBehaviour<Image>();
  pointerImage->sprite = WheelArt::Pointer();
  pointerImage->preserveAspect = true;
  pointerImage->raycastTarget = false;
  if (!pointerImage->sprite) pointerImage->color = ui::kRed;

  // ---- Spin buttons ----
  ui::ButtonStyle green;
  green.face = ui::kGreen;
  green.fontSize = 76;
  green.cornerRadius = 60;
  Button* spin = ui::RoundButton(screen, "spinButton", {0.5f, 1}, {620, 170}, "", green, {0, kButtonsY});
  spin->AddListener([c, spin] { c->TurnWheel(spin); });
  c->spinButton = spin;
  c->spinText = ui::ButtonLabel(spin);

  ui::ButtonStyle orange;
  orange.face = ui::kOrange;
  orange.fontSize = 76;
  orange.cornerRadius = 60;
  // Sits exactly where the spin button does; UpdateButtonsSpins keeps just one of the two active.
  Button* video = ui::RoundButton(screen, "watchVideoButton", {0.5f, 1}, {620, 170}, "", orange, {0, kButtonsY});
  Node* marker = ui::Panel(video->node(), "videoSpin", {0, 0.5f}, {116, 116}, ui::Rgb(255, 255, 255, 0.25f), 58, {96, 6});
  marker->GetBehaviour<Image>()->raycastTarget = false;
  ui::Icon(marker, "icon", ui::IconKind::Play, {0.5f, 0.5f}, {70, 70}, ui::kTextLight, {4, 0});
  c->videoSpin = marker;
  c->spinTextButton = ui::ButtonLabel(video);
  // Leaves room for the marker, which is 116 wide around x = 96 and so ends at 154; the label
  // starts at 170.
  if (c->spinTextButton) c->spinTextButton->node()->rect.Stretch(170, 16, 40, 6);
  video->AddListener([c, video] { c->GetFreeSpin(video); });
  c->watchVideoButton = video;

  // ---- The countdown to the next free spin ----
  Node* timerArea = screen->AddChild("timerArea");
  timerArea->rect.Place({0.5f, 1}, {900, 170}, {0, kButtonsY - 175});
  c->freeSpinInText = ui::AddText(timerArea, "freeSpinInText", {0.5f, 1}, {900, 70}, "", Opt(50, ui::kTextMuted), {0, -35});
  Text* time = ui::AddText(timerArea, "LuckyWheelTimer", {0.5f, 1}, {900, 90}, "", Opt(76, ui::kTopBarDark), {0, -115});
  auto* timer = time->node()->AddBehaviour<LuckyWheelTimer>();
  timer->timer = time;
  // Must match the size given to the text above, because TakeInternetTime writes it back onto the
  // text.
  timer->fontSize = 76;
  // The timer hides this line itself when there is no countdown to introduce.
  timer->caption = c->freeSpinInText->node();
  c->timer = timer;

  // ---- Over everything while the wheel turns ----
  Node* block = ui::Fill(screen, "imageBlock", {0, 0, 0, 0});
  block->SetActive(false);
  c->imageBlock = block;
  return screen;
}

}  // namespace zintora
