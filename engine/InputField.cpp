/*
 * Holds the edited string and mirrors it into the text component. Typing and Backspace work only
 * while focused and go through SetText, which refreshes the display before onValueChanged runs;
 * Update redraws each time to blink the caret.
 */
#include "engine/InputField.h"

#include <cmath>

#include "engine/Node.h"
#include "engine/Text.h"
#include "engine/Utf8.h"

namespace engine {
void InputField::SetText(const std::string& value) {
  if (value == text_) return;
  text_ = value;
  Refresh();
  if (onValueChanged) onValueChanged(text_);
}

void InputField::SetTextWithoutNotify(const std::string& value) {
  text_ = value;
  Refresh();
}

void InputField::Focus() {
  if (focused_ || !interactable) return;
  focused_ = true;
  caretTime_ = 0;
  if (onSelect) onSelect();
  Refresh();
}

void InputField::Unfocus() {
  if (!focused_) return;
  focused_ = false;
  Refresh();
  if (onEndEdit) onEndEdit(text_);
}

void InputField::TypeText(const std::string& text) {
  if (!focused_) return;
  std::string next = text_;
  // Append code point by code point so the limit never splits a character.
  for (size_t i = 0; i < text.size();) {
    size_t len = utf8::SequenceLength(static_cast<unsigned char>(text[i]));
    // Counted again before each append: with a limit of 3 and "ab" present, typing "cde" adds only
    // "c".
    if (characterLimit > 0 && utf8::CountCodePoints(next) >= size_t(characterLimit)) break;
    next.append(text, i, len);
    i += len;
  }
  SetText(next);
}

void InputField::Backspace() {
  if (!focused_ || text_.empty()) return;
  // Steps back over UTF-8 continuation bytes: for 61 C3 A9, end goes from 2 to 1, leaving 61.
  size_t end = text_.size() - 1;
  while (end > 0 && (static_cast<unsigned char>(text_[end]) & 0xC0) == 0x80) --end;
  SetText(text_.substr(0, end));
}

void InputField::OnHide() {
  if (focused_) Unfocus();
}

void InputField::Update(float dt) {
  if (!focused_) return;
  caretTime_ += dt;
  Refresh();
}

void InputField::Refresh() {
  if (textComponent) {
    // Visible in the first half of each second: 1.3 gives 0.3 and shows it, 1.7 hides it.
    bool caret = focused_ && std::fmod(caretTime_, 1.0f) < 0.5f;
    textComponent->text = text_ + (caret ? "|" : "");
  }
  if (placeholder) placeholder->node()->SetActive(text_.empty() && !focused_);
}

}  // namespace engine
