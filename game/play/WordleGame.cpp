/*
 * Turns an answer into what the round needs: a layout on one or two lines, the letters to enter, a
 * shuffled keyboard, and tests of how far a question's tiles are filled or solved. For the layout,
 * SetWord converts the text to UTF-16 and SplitIndex picks a rule by the number of words; each
 * rule ends in BreakAt or OneLine, which also work out the clean answer. Keyboard joins the
 * answer's letters with decoys from GetLetters and shuffles them. Nothing is kept between calls,
 * but the draws are random, so two keyboards for one answer can differ.
 */
#include "game/play/WordleGame.h"

#include <algorithm>

#include "game/data/Random.h"
#include "game/data/TextCodec.h"

namespace zintora {

namespace {

// Split on every space, empty parts included.
std::vector<std::u16string> SplitOnSpace(std::u16string_view s) {
  // Starting with one part means an empty string still gives one empty part. Two spaces in a row
  // add an empty part, which SplitIndex counts as a word.
  std::vector<std::u16string> parts(1);
  for (char16_t c : s) {
    if (c == u' ') parts.emplace_back();
    else parts.back().push_back(c);
  }
  return parts;
}

// The space at `spaceIndex` becomes the line break.
SplitString BreakAt(std::u16string_view answer, size_t spaceIndex) {
  SplitString out;
  out.formatedStr = std::u16string(answer);
  out.cleanStr = WordleGame::Clean(answer);
  // An index of 0, npos or one past the end leaves the answer on one line with splitIndex at -1.
  // Otherwise one unit replaces another, so the length and all other positions stay the same.
  if (spaceIndex == std::u16string::npos || spaceIndex < 1 || spaceIndex >= answer.size()) return out;
  out.formatedStr[spaceIndex] = WordleGame::kLineBreak;
  out.splitIndex = static_cast<int32_t>(spaceIndex);
  return out;
}

SplitString OneLine(std::u16string_view answer) {
  SplitString out;
  out.formatedStr = std::u16string(answer);
  out.cleanStr = WordleGame::Clean(answer);
  return out;
}

}  // namespace

SplitString WordleGame::SetWord(std::string_view answerUtf8) {
  return SplitIndex(text::Utf8ToUtf16(answerUtf8));
}

std::vector<char16_t> WordleGame::SetWordFireStore(std::string_view answerUtf8) {
  const std::u16string clean = Clean(text::Utf8ToUtf16(answerUtf8));
  return std::vector<char16_t>(clean.begin(), clean.end());
}

// One word, or five and more, stay on one line.
SplitString WordleGame::SplitIndex(std::u16string_view answer) {
  std::vector<std::u16string> parts = SplitOnSpace(answer);
  switch (parts.size()) {
    case 2: return Place2Word(answer);
    case 3: return Place3Word(answer, parts);
    case 4: return Place4Word(answer, parts);
    default: return OneLine(answer);
  }
}

SplitString WordleGame::Place2Word(std::u16string_view answer) {
  // Short two-word answers fit one line; the space then shows as a blank cell.
  if (answer.size() < 10) return OneLine(answer);
  return BreakAt(answer, answer.find(u' '));
}

// The middle word counts in both sums, so the outer words decide. For "THE RED BALLOON" a is 6 and
// b is 10; the search starts at the D, index 6, and breaks at 7: "THE RED|BALLOON". For "ORANGE IS
// RED" 8 is not below 5, so the first space, at 6, is taken.
SplitString WordleGame::Place3Word(std::u16string_view answer, const std::vector<std::u16string>& parts) {
  size_t a = parts[0].size() + parts[1].size();
  size_t b = parts[1].size() + parts[2].size();
  // A short first word goes with the second; otherwise the first word stands alone.
  size_t start = a < b ? a : 0;
  return BreakAt(answer, answer.find(u' ', start));
}

// Two words go on each line: the sum plus one skips the first space and lands on the second, 3 + 3
// + 1 = 7 in "ONE TWO THREE FOUR".
SplitString WordleGame::Place4Word(std::u16string_view answer, const std::vector<std::u16string>& parts) {
  return BreakAt(answer, parts[0].size() + parts[1].size() + 1);
}

// Aims at an even total between 10 and 18, but never below the answer's own length: 5 letters give
// 10 keys, 9 give 12, and 20 give 20 with no decoys.
int32_t WordleGame::KeyboardSize(int32_t length) {
  int32_t total = length % 2 == 1 ? length + 3 : length + 2;
  total = std::clamp(total, 10, 18);
  return length + std::max(0, total - length);
}

std::vector<char16_t> WordleGame::Keyboard(std::u16string_view cleanAnswer, std::string_view keyboardLang) {
  const int32_t length = static_cast<int32_t>(cleanAnswer.size());
  // Repeated letters are kept, so each tile of the answer has a key of its own.
  std::vector<char16_t> keys(cleanAnswer.begin(), cleanAnswer.end());
  std::vector<char16_t> decoys = GetLetters(cleanAnswer, KeyboardSize(length) - length, keyboardLang);
  keys.insert(keys.end(), decoys.begin(), decoys.end());
  Shuffle(keys);
  return keys;
}

// Several lists hold the basic letters twice and the special ones once, so GetLetters draws a
// given basic letter twice as often.
std::u16string WordleGame::Alphabet(std::string_view lang) {
  const char* s = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
  if (lang == "fr") s = "ABCDEFGHIJKLMNOPQRSTUVWXYZABCDEFGHIJKLMNOPQRSTUVWXYZÉÈÇ";
  else if (lang == "he") s = "אבגדהוזחטיכלמנסעפצטקרשתאבגדהוזחטיכלמנסעפצטקרשתךםןףץ";
  else if (lang == "de") s = "ABCDEFGHIJKLMNOPQRSTUVWXYZABCDEFGHIJKLMNOPQRSTUVWXYZÄÖÜ";
  else if (lang == "es") s = "ABCDEFGHIJKLMNOPQRSTUVWXYZABCDEFGHIJKLMNOPQRSTUVWXYZÁÉÍÓÚÜÑ";
  else if (lang == "pt") s = "ABCDEFGHIJKLMNOPQRSTUVWXYZABCDEFGHIJKLMNOPQRSTUVWXYZÁÂÃÀÇÉÊÍÓÔÕÚ";
  else if (lang == "ru") s = "АБВГДЕЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯ";
  else if (lang == "pl") s = "ABCDEFGHIJKLMNOPQRSTUVWXYZABCDEFGHIJKLMNOPQRSTUVWXYZĄĆĘŁŃÓŚŹŻ";
  else if (lang == "it") s = "ABCDEFGHIJKLMNOPQRSTUVWXYZABCDEFGHIJKLMNOPQRSTUVWXYZÀÈÙ";
  else if (lang == "ar") s = "تأبتثجحخدذرزسشصضطظعغفقكلمنهوي";
  else if (lang == "jp")
    s = "あいうえおかきくけこさしすせそたちつてとなにぬねのはひふへほまみむめもやゆよらりるれろわをん"
        "アイウエオカキクケコサシスセソタチツテトナニヌネノハヒフヘホマミムメモヤユヨラリルレロワン";
  return text::Utf8ToUtf16(s);
}

std::vector<char16_t> WordleGame::GetLetters(std::u16string_view answerLetters, int32_t size,
                                             std::string_view keyboardLang) {
  // Leaving out the answer's letters keeps decoys from adding spare copies of them. Draws do not
  // use up the pool, so a decoy can repeat.
  std::u16string pool;
  for (char16_t c : Alphabet(keyboardLang))
    if (answerLetters.find(c) == std::u16string_view::npos) pool.push_back(c);
  std::vector<char16_t> out;
  if (pool.empty()) return out;
  for (int32_t i = 0; i < size; ++i) out.push_back(GetLetter(pool));
  return out;
}

char16_t WordleGame::GetLetter(std::u16string_view alphabet) {
  if (alphabet.empty()) return kEmpty;
  // Range's upper bound has to be exclusive, as size() is one past the last index; Shuffle relies
  // on the same.
  return alphabet[Random::Range(0, static_cast<int32_t>(alphabet.size()))];
}

std::vector<char16_t>& WordleGame::Shuffle(std::vector<char16_t>& array) {
  const int32_t n = static_cast<int32_t>(array.size());
  // Each position swaps with itself or a later one, so places already settled are not touched
  // again.
  for (int32_t i = 0; i < n; ++i) std::swap(array[i], array[Random::Range(i, n)]);
  return array;
}

// Gives -1 both when the record has no tiles and when none is empty.
int32_t WordleGame::NextEmptyIndex(const QuestionProgress& q) {
  if (!q.word) return -1;
  for (size_t i = 0; i < q.word->size(); ++i)
    if ((*q.word)[i] == kEmpty) return static_cast<int32_t>(i);
  return -1;
}

bool WordleGame::IsFinishTry(const QuestionProgress& q) {
  return q.word && std::none_of(q.word->begin(), q.word->end(), [](char16_t c) { return c == kEmpty; });
}

// Judges by the tile colours alone, not the letters. Missing colours count as unsolved.
bool WordleGame::IsFinishLevel(const QuestionProgress& q) {
  return q.wordColorState && std::all_of(q.wordColorState->begin(), q.wordColorState->end(),
                                         [](ColorLetterState s) { return s == ColorLetterState::green; });
}

}  // namespace zintora
