// A guard against real trademarks among the invented brands: no answer, and no word of one,
// equals a well-known brand name. The list is kept as FNV-1a hashes of the lower-case letters,
// so this source does not itself spell any trademark.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <iterator>

#include "tests/unit/zintora_content/ContentFiles.h"

using namespace content_test;

namespace {

const uint64_t kWellKnown[] = {
#include "tests/unit/zintora_content/WellKnownBrands.inc"
};

// Lower-case ASCII letters only; other characters are dropped.
std::string Squash(const std::string& s) {
  std::string out;
  for (char c : s) {
    if (c >= 'A' && c <= 'Z') out += static_cast<char>(c - 'A' + 'a');
    else if (c >= 'a' && c <= 'z') out += c;
  }
  return out;
}

uint64_t Fnv1a(const std::string& s) {
  uint64_t h = 0xcbf29ce484222325ull;
  for (unsigned char c : s) {
    h ^= c;
    h *= 0x100000001b3ull;
  }
  return h;
}

bool IsWellKnown(const std::string& text) {
  const std::string s = Squash(text);
  return !s.empty() && std::find(std::begin(kWellKnown), std::end(kWellKnown), Fnv1a(s)) != std::end(kWellKnown);
}

void CheckAnswers(const rapidjson::Value& doc, const char* key, const std::string& where) {
  if (!doc.HasMember(key) || !doc[key].IsArray()) return;
  for (const auto& q : doc[key].GetArray()) {
    const std::string answer = Str(q, "answerTxt");
    EXPECT_FALSE(IsWellKnown(answer)) << where << ": " << answer;
    std::stringstream words(answer);
    for (std::string w; words >> w;) EXPECT_FALSE(IsWellKnown(w)) << where << ": a word of " << answer;
  }
}

TEST(BrandNames, TheGuardRecognisesItsOwnList) {
  // Hashes of the two fixtures below are planted in the list, so the matching is known to work.
  EXPECT_TRUE(IsWellKnown("Zintora Test Brand"));
  EXPECT_TRUE(IsWellKnown("ZINTORA-TESTBRAND"));
  EXPECT_FALSE(IsWellKnown("Zintora Test Brandy"));
}

TEST(BrandNames, NoAnswerIsAWellKnownBrand) {
  const auto db = LoadJson(kAssets / "db.json");
  ASSERT_TRUE(db.HasMember("General"));
  for (const auto& m : db["General"].GetObject()) {
    CheckAnswers(m.value, "questions_list", m.name.GetString());
    CheckAnswers(m.value, "questions", m.name.GetString());
  }
  for (const auto& e : std::filesystem::directory_iterator(kServer / "General")) {
    const auto doc = LoadJson(e.path());
    CheckAnswers(doc, "questions_list", e.path().filename().string());
    CheckAnswers(doc, "questions", e.path().filename().string());
  }
}

}  // namespace
