// The answer rules: the clean answer (the letters a player must enter), the line split of the
// answer as written, the keyboard of answer letters plus decoys, and the predicates over a
// question record's tiles. Stateless: the open question's answer is the round's `Attempt`.
//
// Characters are UTF-16 code units, as the question record stores its tiles and keys.
//
// Deliberate spelling, kept from the game (README, "Kept names"): `formatedStr`.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "game/data/AnswerText.h"
#include "game/data/ContentRecords.h"

namespace zintora {

// The result of laying out an answer.
struct SplitString {
  // Index, in formatedStr, of the U+007C that separates the two lines; -1 for one line.
  int32_t splitIndex = -1;
  // The answer with the breaking space replaced by U+007C (or unchanged without a break).
  std::u16string formatedStr;
  // The clean answer.
  std::u16string cleanStr;
};

class WordleGame {
 public:
  static constexpr char16_t kLineBreak = u'|';
  static constexpr char16_t kEmpty = u'\0';

  // The characters that are never typed (answer::IsSpecialSymbol).
  static bool IsSpecialSymbol(char16_t c) { return answer::IsSpecialSymbol(c); }
  // The answer without special symbols.
  static std::u16string Clean(std::u16string_view answer) { return answer::Clean(answer); }

  // The layout of the answer as written, with its clean answer.
  static SplitString SetWord(std::string_view answerUtf8);
  // The clean answer's characters without layout (rebuilding the tiles of a solved question).
  static std::vector<char16_t> SetWordFireStore(std::string_view answerUtf8);

  static SplitString SplitIndex(std::u16string_view answer);
  static SplitString Place2Word(std::u16string_view answer);
  static SplitString Place3Word(std::u16string_view answer, const std::vector<std::u16string>& parts);
  static SplitString Place4Word(std::u16string_view answer, const std::vector<std::u16string>& parts);

  // Keys for a clean answer: every answer letter and the decoys, shuffled (Attempt keeps the draw).
  static std::vector<char16_t> Keyboard(std::u16string_view cleanAnswer, std::string_view keyboardLang);
  // Number of keys for a clean answer of `length` letters.
  static int32_t KeyboardSize(int32_t length);
  // `size` decoys from the keyboard language's alphabet without the answer's letters. When the
  // answer uses every letter of the alphabet there is nothing to draw and no decoy is given.
  static std::vector<char16_t> GetLetters(std::u16string_view answerLetters, int32_t size,
                                          std::string_view keyboardLang);
  static char16_t GetLetter(std::u16string_view alphabet);
  static std::vector<char16_t>& Shuffle(std::vector<char16_t>& array);
  // The alphabet string of a keyboard language ("en" for any language without its own).
  static std::u16string Alphabet(std::string_view keyboardLang);

  // Predicates over a question record's tiles (the answer's are Attempt's).
  static int32_t NextEmptyIndex(const QuestionProgress& q);
  static bool IsFinishTry(const QuestionProgress& q);
  static bool IsFinishLevel(const QuestionProgress& q);
};

}  // namespace zintora
