// The open question's answer model: the clean answer (the letters a player must enter), the line
// split of the answer as written, the keyboard of answer letters plus decoys, and the predicates
// with which the round and the hints judge an attempt. Process-wide state for the one question
// that is open; only the question round sets it (SetWord and `question`). The predicates read the
// open question's record through `question`; each also has a form that takes the record, so the
// rules can be called without a screen.
//
// Characters are UTF-16 code units, as the question record stores its tiles and keys.
//
// Deliberate spelling, kept from the game (README, "Kept names"): `LetterCorrent`, `formatedStr`.
#pragma once
#include <cstdint>
#include <optional>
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
  // The clean answer (WordleGame::answerTxt).
  std::u16string cleanStr;
};

class WordleGame {
 public:
  static constexpr char16_t kLineBreak = u'|';
  static constexpr char16_t kEmpty = u'\0';

  static std::u16string answerTxt;
  static std::vector<char16_t> answerArray;
  static std::optional<std::vector<char16_t>> keyboard;
  // The open question (its keyboardLang draws the decoys; its tiles feed the predicates).
  static QuestionProgress* question;

  // The characters that are never typed (answer::IsSpecialSymbol).
  static bool IsSpecialSymbol(char16_t c) { return answer::IsSpecialSymbol(c); }
  // The answer without special symbols.
  static std::u16string Clean(std::u16string_view answer) { return answer::Clean(answer); }

  // Starts a question: the clean answer, its characters, an empty keyboard cache; returns the
  // layout of the answer as written.
  static SplitString SetWord(std::string_view answerUtf8);
  // The same cleaning without layout (rebuilding the tiles of a solved question).
  static std::vector<char16_t> SetWordFireStore(std::string_view answerUtf8);

  static SplitString SplitIndex(std::u16string_view answer);
  static SplitString Place2Word(std::u16string_view answer);
  static SplitString Place3Word(std::u16string_view answer, const std::vector<std::u16string>& parts);
  static SplitString Place4Word(std::u16string_view answer, const std::vector<std::u16string>& parts);

  // Keys of the open question: every answer letter and the decoys, shuffled; drawn once per SetWord.
  static std::vector<char16_t> Keyboard();
  static std::vector<char16_t> Keyboard(std::string_view keyboardLang);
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

  // Predicates over the open question (or the given one).
  static int32_t NextEmptyIndex();
  static int32_t NextEmptyIndex(const QuestionProgress& q);
  static bool IsFinishTry();
  static bool IsFinishTry(const QuestionProgress& q);
  static bool IsFinishLevel();
  static bool IsFinishLevel(const QuestionProgress& q);
  static bool LetterCorrent(int32_t index);
  static bool LetterCorrent(const QuestionProgress& q, int32_t index);
  static bool LetterExists(char16_t letter);
  static bool LetterExists(std::u16string_view letter);
  static char16_t GetLetterInIndex(int32_t index);
};

}  // namespace zintora
