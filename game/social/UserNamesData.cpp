/*
 * Holds the rules for player names and draws random ones. The names functions decode UTF-8 into
 * code points, so that filtering and upper-casing work on whole characters, and encode the result
 * again. GenerateRandomNamePopUp loads the word lists on first use into the session's RunData and
 * falls back to built-in words when a list is empty.
 */
#include "game/social/UserNamesData.h"

#include "engine/Console.h"
#include "engine/Json.h"
#include "engine/Resources.h"
#include "engine/Utf8.h"
#include "game/data/GameSession.h"
#include "game/data/NameRules.h"
#include "game/data/Random.h"

namespace zintora {
namespace {

std::u32string Decode(std::string_view text) {
  std::u32string out;
  for (size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    size_t n = engine::utf8::SequenceLength(lead);
    // A bad lead byte or a sequence cut off by the end costs one byte, and decoding goes on after
    // it.
    if (n == 0 || i + n > text.size()) {
      ++i;
      continue;
    }
    // Keeps the payload bits of the lead byte. For é (C3 A9), n is 2 and the mask 0x1F leaves 3;
    // the loop then makes (3 << 6) | 0x29, which is 0xE9.
    char32_t cp = n == 1 ? lead : lead & (0xFF >> (n + 1));
    for (size_t k = 1; k < n; ++k) cp = (cp << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
    out.push_back(cp);
    i += n;
  }
  return out;
}

// A missing key or a value that is not an array gives an empty list, which later selects the
// fallback word.
std::vector<std::string> Words(const engine::json::Value& doc, const char* key) {
  std::vector<std::string> words;
  if (const auto* list = engine::json::Member(doc, key); list && list->IsArray())
    for (const auto& w : list->GetArray())
      if (w.IsString()) words.emplace_back(names::AsciiLower(w.GetString()));
  return words;
}

}  // namespace

namespace names {

const std::string_view kStringInput =
    "abcdefghijklmnopqrstuvwxyzàèùéèçäöüáéíóúüñáâãàçéêíóôõúABCDEFGHIJKLMNOPQRSTUVWXYZÀÈÙÉÈÇÄÖÜÁÉÍÓÚÜÑÁÂÃÀÇÉÊÍÓÔÕÚ"
    "0123456789_!|?@#$%^&*()+ ";

std::string FilterName(std::string_view value) {
  // Decoded once and compared by code point; a search by bytes could match half of an accented
  // letter.
  static const std::u32string allowed = Decode(kStringInput);
  std::string out;
  for (char32_t cp : Decode(value))
    if (allowed.find(cp) != std::u32string::npos) engine::utf8::Append(out, cp);
  return out;
}

std::string UpperName(std::string_view value) {
  std::string out;
  for (char32_t cp : Decode(value)) {
    // Upper case lies 0x20 lower in both ranges: a (0x61) becomes A (0x41), é (0xE9) becomes É
    // (0xC9).
    if (cp >= 'a' && cp <= 'z') cp -= 0x20;
    // à..þ to À..Þ, but not the division sign.
    else if (cp >= 0xE0 && cp <= 0xFE && cp != 0xF7) cp -= 0x20;
    engine::utf8::Append(out, cp);
  }
  return out;
}

bool AcceptName(std::string_view value) {
  size_t begin = 0, end = value.size();
  while (begin < end && (value[begin] == ' ' || value[begin] == '\t')) ++begin;
  while (end > begin && (value[end - 1] == ' ' || value[end - 1] == '\t')) --end;
  // Counts characters, not bytes, without the outer blanks: " é " counts as one and is refused, "
  // Al " counts as two.
  if (engine::utf8::CountCodePoints(value.substr(begin, end - begin)) < 2) return false;
  return !ContainsRefusedWord(value);
}

}  // namespace names

UserNamesData::RunData& UserNamesData::Run() { return Session().Part<RunData>(); }

void UserNamesData::InitUserNames() {
  if (Run().loaded) return;
  // Set before loading, so a failed load is neither repeated nor reported again in this run.
  Run().loaded = true;
  auto text = engine::Resources::Load("names");
  auto doc = text ? engine::json::Parse(*text) : std::nullopt;
  if (!doc || !doc->IsObject()) {
    engine::Console::Warning("The packaged name lists could not be read; random names use built-in words");
    return;
  }
  Run().userData.first_word = Words(*doc, "first_word");
  Run().userData.second_word = Words(*doc, "second_word");
}

std::string UserNamesData::GenerateRandomNamePopUp() {
  InitUserNames();
  auto pick = [](const std::vector<std::string>& words, const char* fallback) {
    if (words.empty()) return std::string(fallback);
    // The upper bound is exclusive: three words give the indexes 0 to 2.
    return words[static_cast<size_t>(Random::Range(0, static_cast<int32_t>(words.size())))];
  };
  std::string name = pick(Run().userData.first_word, "happy") + "_" + pick(Run().userData.second_word, "player");
  // Each pass adds one digit; with both lists empty a result could be "happy_player042".
  for (int i = 0; i < 3; ++i) name.push_back(static_cast<char>('0' + Random::Range(0, 10)));
  return name;
}

}  // namespace zintora
