#include "game/play/Letter.h"

#include "engine/Button.h"
#include "engine/Image.h"
#include "engine/Node.h"
#include "engine/Text.h"
#include "game/data/TextCodec.h"
#include "game/play/Gameplay.h"
#include "game/shell/SoundController.h"
#include "game/shell/Ui.h"

namespace zintora {

void Letter::Awake() {
  if (!button) button = node()->GetBehaviour<engine::Button>();
  if (!image) image = node()->GetBehaviour<engine::Image>();
}

void Letter::CreateLetter(int32_t index, char16_t character) {
  keyBoardindex = index;
  character_ = character;
  if (label) label->text = GetLetterText();
  if (button) button->interactable = true;
  letterColorLetterState = ColorLetterState::white;
  if (image) image->color = ui::kTileWhite;
  if (label) label->color = ui::kTextDark;
  isKeyBoard = true;
}

std::string Letter::GetLetterText() const { return text::Utf16ToUtf8(std::u16string(1, character_)); }

void Letter::OnClick() {
  SoundClick();
  if (Gameplay::Instance) Gameplay::Instance->OnLetterClick(this);
}

void Letter::SetGreen() {
  if (button) button->interactable = false;
  // Green keys keep their full colour: the disabled tint is for grey keys only.
  if (button) button->disabledTint = engine::Color{1, 1, 1, 1};
  letterColorLetterState = ColorLetterState::green;
  if (image) image->color = ui::kTileGreen;
  if (label) label->color = ui::kTextLight;
}

void Letter::SetYellow() {
  letterColorLetterState = ColorLetterState::yellow;
  if (image) image->color = ui::kTileYellow;
  if (label) label->color = ui::kTextDark;
}

void Letter::DisableLetter() {
  letterColorLetterState = ColorLetterState::disable;
  if (button) {
    button->interactable = false;
    button->disabledTint = engine::Color{0.55f, 0.58f, 0.64f, 1};
  }
}

void Letter::SoundClick() { SoundController::PlaySound(SoundController::kClick); }

Letter* MakeKey(engine::Node* parent, const std::string& name) {
  engine::Node* n = parent->AddChild(name);
  n->rect.Stretch();
  auto* face = n->AddBehaviour<engine::Image>();
  face->color = ui::kTileWhite;
  face->cornerRadius = 18;
  auto* button = n->AddBehaviour<engine::Button>();
  ui::TextOptions opt;
  opt.fontSize = 64;
  opt.minSize = 20;
  opt.wrap = false;
  engine::Text* label = ui::FillText(n, "label", "", opt, 6);
  label->maxSize = 88;
  auto* letter = n->AddBehaviour<Letter>();
  letter->label = label;
  letter->image = face;
  letter->button = button;
  button->AddListener([letter] { letter->OnClick(); });
  return letter;
}

}  // namespace zintora
