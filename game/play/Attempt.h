// The open question's answer as the round judges it: the clean answer (tile i must receive
// letter i), the layout of the answer as written, the keyboard drawn for it, and the judging of
// the tiles' letters (the question record's `word`). A plain value: the round holds the one of
// the open question, and a test makes its own without a screen.
//
// Characters are UTF-16 code units, as the question record stores its tiles and keys.
//
// Deliberate spelling, kept from the game (README, "Kept names"): `LetterCorrent`.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/data/DataEnums.h"
#include "game/play/WordleGame.h"

namespace zintora {

class Attempt {
 public:
  Attempt() = default;
  explicit Attempt(std::string_view answerUtf8);

  // The clean answer: the letters a player must enter.
  const std::u16string& answer() const { return answer_; }
  int32_t length() const { return int32_t(answer_.size()); }
  // The line split of the answer as written.
  const SplitString& layout() const { return layout_; }

  // Every answer letter and the decoys of `keyboardLang`, shuffled; drawn once per Attempt.
  const std::vector<char16_t>& Keyboard(std::string_view keyboardLang);

  // The letter tile `index` must receive (U+0000 outside the answer).
  char16_t GetLetterInIndex(int32_t index) const;
  // The letter occurs anywhere in the answer.
  bool LetterExists(char16_t letter) const;
  // Tile `index` of `word` holds its right letter.
  bool LetterCorrent(const std::vector<char16_t>& word, int32_t index) const;

  // What a full row gives each tile: green for the right letter in its place, yellow for a letter
  // of the answer in another place (however often it occurs there), disable for a letter not in
  // the answer; an empty tile stays white.
  std::vector<ColorLetterState> Judge(const std::vector<char16_t>& word) const;

 private:
  std::u16string answer_;
  SplitString layout_;
  std::optional<std::vector<char16_t>> keyboard_;
};

}  // namespace zintora
