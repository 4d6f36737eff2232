/*
 * Judges the tiles of one question against its clean answer, which is worked out once in the
 * constructor. Judge combines the two letter tests, right place first and anywhere second. The
 * keyboard is drawn on the first request and then kept, so the keys stay put between calls.
 */
#include "game/play/Attempt.h"

#include "game/data/TextCodec.h"

namespace zintora {

Attempt::Attempt(std::string_view answerUtf8) : layout_(WordleGame::SetWord(answerUtf8)) {
  answer_ = layout_.cleanStr;
}

// The language matters only on the first call; later calls return the kept keys whatever language
// they pass.
const std::vector<char16_t>& Attempt::Keyboard(std::string_view keyboardLang) {
  if (!keyboard_) keyboard_ = WordleGame::Keyboard(answer_, keyboardLang);
  return *keyboard_;
}

char16_t Attempt::GetLetterInIndex(int32_t index) const {
  if (index < 0 || index >= length()) return WordleGame::kEmpty;
  return answer_[size_t(index)];
}

bool Attempt::LetterExists(char16_t letter) const {
  return letter != WordleGame::kEmpty && answer_.find(letter) != std::u16string::npos;
}

bool Attempt::LetterCorrent(const std::vector<char16_t>& word, int32_t index) const {
  if (index < 0 || index >= int32_t(word.size()) || index >= length()) return false;
  return word[size_t(index)] == answer_[size_t(index)];
}

std::vector<ColorLetterState> Attempt::Judge(const std::vector<char16_t>& word) const {
  std::vector<ColorLetterState> out(word.size(), ColorLetterState::white);
  for (int32_t t = 0; t < int32_t(word.size()); ++t) {
    const char16_t c = word[size_t(t)];
    if (c == WordleGame::kEmpty) continue;
    // Each tile is judged alone and uses up no letter: for the answer ABC, the word AAB gives
    // green, yellow, yellow.
    if (LetterCorrent(word, t)) out[size_t(t)] = ColorLetterState::green;
    else if (LetterExists(c)) out[size_t(t)] = ColorLetterState::yellow;
    else out[size_t(t)] = ColorLetterState::disable;
  }
  return out;
}

}  // namespace zintora
