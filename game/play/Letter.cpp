#include "game/play/Letter.h"

#include "engine/Button.h"
#include "engine/Image.h"
#include "engine/Node.h"
#include "engine/Text.h"
#include "game/data/TextCodec.h"
#include "game/play/Gameplay.h"
#include "game/play/GameplayRound.h"
#include "game/shell/Accessibility.h"
#include "game/shell/SoundController.h"
#include "game/shell/Ui.h"

namespace zintora {

namespace {
// The label fits its letter's line into the key's face. A line is about a third taller than a
// capital (the room of accents and descenders), so bigger letters may let that empty room
// overhang the face by the text scale: the letter grows even where the key cannot, and stays on
// the face. They also take the face's whole width.
void PlaceLabel(engine::Text* label, float scale) {
  engine::RectTransform& r = label->node()->rect;
  const float inset = scale > 1 ? 2.f : 6.f;
  r.Stretch(inset, 10, inset, 2);
  const float overhang = (scale - 1) / 2;
  r.anchorMin.y = -overhang;
  r.anchorMax.y = 1 + overhang;
}
}  // namespace

void Letter::Awake() {
  // Looks for a button on the same node only when none has been assigned.
  if (!button) button = node()->GetBehaviour<engine::Button>();
}

void Letter::Paint(engine::Color face, engine::Color text) {
  if (image) image->color = face;
  if (edge) edge->color = ui::Darker(face, 0.25f);
  if (label) label->color = text;
}

void Letter::CreateLetter(int32_t index, char16_t character) {
  keyBoardindex = index;
  character_ = character;
  if (label) label->text = GetLetterText();
  if (button) button->interactable = true;
  letterColorLetterState = ColorLetterState::white;
  Paint(ui::kTileWhite, ui::kTextDark);
  if (edge) edge->color = ui::kTileBorder;
  Accessibility::SetMark(node(), Accessibility::Mark::None, {}, {});
  if (label) {
    const float scale = Accessibility::TextScale();
    label->fontSize = kLabelSize * scale;
    label->maxSize = kLabelMaxSize * scale;
    label->minSize = kLabelMinSize * scale;
    PlaceLabel(label, scale);
  }
  isKeyBoard = true;
}

// The key holds a single UTF-16 unit, so a character that needs a surrogate pair doesn't fit on
// it.
std::string Letter::GetLetterText() const { return text::Utf16ToUtf8(std::u16string(1, character_)); }

void Letter::OnClick() {
  SoundClick();
  if (Session().gameplay) Session().gameplay->round().OnLetterClick(this);
}

void Letter::SetGreen() {
  if (button) button->interactable = false;
  // Green keys keep their full colour: the disabled tint is for grey keys only.
  if (button) button->disabledTint = engine::Color{1, 1, 1, 1};
  letterColorLetterState = ColorLetterState::green;
  Paint(Accessibility::RightPlaceColor(), ui::kTextLight);
  Accessibility::SetMark(node(), Accessibility::Mark::Dot, ui::kTextLight, Accessibility::RightPlaceColor());
}

// Leaves the button's interactable flag as it finds it.
void Letter::SetYellow() {
  letterColorLetterState = ColorLetterState::yellow;
  // Dark letters read on yellow, light ones on the colour-blind blue.
  const engine::Color text = Accessibility::ColorBlind() ? ui::kTextLight : ui::kTextDark;
  Paint(Accessibility::WrongPlaceColor(), text);
  Accessibility::SetMark(node(), Accessibility::Mark::Ring, text, Accessibility::WrongPlaceColor());
}

void Letter::DisableLetter() {
  letterColorLetterState = ColorLetterState::disable;
  // Multiplied into the face's current colour below, so a second call without a repaint in between
  // darkens the face further.
  const engine::Color tint{0.55f, 0.58f, 0.64f, 1};
  if (button) {
    button->interactable = false;
    button->disabledTint = tint;
  }
  // The tint reaches the edge on the button's node; the face takes it the same way.
  if (image) image->color = image->color * tint;
}

void Letter::SoundClick() { SoundController::PlaySound(SoundController::kClick); }

Letter* MakeKey(engine::Node* parent, const std::string& name) {
  engine::Node* n = parent->AddChild(name);
  n->rect.Stretch();
  // A darker lower edge under the face gives the key its depth, as the buttons have.
  auto* edge = n->AddBehaviour<engine::Image>();
  edge->color = ui::kTileBorder;
  edge->cornerRadius = 18;
  engine::Node* faceNode = n->AddChild("face");
  faceNode->rect.Stretch(0, 7, 0, 0);
  auto* face = faceNode->AddBehaviour<engine::Image>();
  face->color = ui::kTileWhite;
  face->cornerRadius = 18;
  face->raycastTarget = false;
  auto* button = n->AddBehaviour<engine::Button>();
  ui::TextOptions opt;
  opt.fontSize = Letter::kLabelSize;
  opt.minSize = Letter::kLabelMinSize;
  opt.wrap = false;
  engine::Text* label = ui::FillText(n, "label", "", opt, 6);
  PlaceLabel(label, 1);
  label->maxSize = Letter::kLabelMaxSize;
  auto* letter = n->AddBehaviour<Letter>();
  letter->label = label;
  letter->image = face;
  letter->edge = edge;
  letter->button = button;
  button->AddListener([letter] { letter->OnClick(); });
  return letter;
}

}  // namespace zintora
