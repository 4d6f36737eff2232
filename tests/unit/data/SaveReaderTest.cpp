// The save reader: numbers read back exactly as they were written, texts the writer would not
// produce read the same as the ones it does, and what is not JSON is refused or lost per list.
#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "game/data/FieldCodec.h"
#include "game/data/FireStoreData.h"
#include "game/data/GameData.h"
#include "game/data/SaveReader.h"
#include "game/data/Utilities.h"

namespace zintora::testing {
namespace {

// A settings record whose content set catalogue holds one entry per number, as a settings
// document leaves them; JSON text of the list escaped once more, as the file holds it.
std::string SettingsWithNumbers(const std::vector<std::string>& numbers) {
  std::string list = "[";
  // The list starts as a lone bracket, so a size above 1 means an entry is already in and a comma
  // is due: 1 and 2 give [{"n":1},{"n":2}]. Each number goes in bare, so the reader meets its
  // exact digits.
  for (const std::string& n : numbers) list += (list.size() > 1 ? ",{\"n\":" : "{\"n\":") + n + "}";
  list += "]";
  std::string quoted;
  fields::AppendJsonString(quoted, list);
  return "{\"db_info\":" + quoted + "}";
}

// The expected value comes from std::from_chars, which rounds to the nearest double. Its error is
// not looked at: a text out of range leaves d at 0, and "1e-400" gets its expected 0 in just that
// way.
double Exact(const std::string& text) {
  double d = 0;
  std::from_chars(text.data(), text.data() + text.size(), d);
  return d;
}

struct NumberCase {
  std::string text;
  JsonAny::Kind kind;
};

TEST(SaveReader, NumbersOfASettingsRecordReadBackExactly) {
  // Whole numbers that fit 64 signed bits must stay integers: 9007199254740993 is 2^53 + 1, which
  // a double would turn into 9007199254740992. The long text ending in 125 is exactly 1 + 2^-53,
  // halfway to the next double, and goes down to 1; the one ending in 126 lies just above and must
  // go up, so late digits may not be dropped.
  const std::vector<NumberCase> cases = {
      {"0.1", JsonAny::Kind::Double},
      {"3.141592653589793", JsonAny::Kind::Double},
      {"0.30000000000000004", JsonAny::Kind::Double},
      {"2.2250738585072011e-308", JsonAny::Kind::Double},
      {"4.9406564584124654e-324", JsonAny::Kind::Double},
      {"1.7976931348623157e308", JsonAny::Kind::Double},
      {"8.98846567431158e307", JsonAny::Kind::Double},
      {"123456.7890123456789", JsonAny::Kind::Double},
      {"1.00000000000000011102230246251565404236316680908203125", JsonAny::Kind::Double},  // a tie: to even
      {"1.00000000000000011102230246251565404236316680908203126", JsonAny::Kind::Double},
      {"0.1000000000000000055511151231257827021181583404541015625", JsonAny::Kind::Double},
      {"123456789012345678901234567890", JsonAny::Kind::Double},  // past 64 bits
      {"-98765432109876543210987", JsonAny::Kind::Double},
      {"1e-400", JsonAny::Kind::Double},
      {"9007199254740993", JsonAny::Kind::Int},
      {"-9223372036854775808", JsonAny::Kind::Int},
      {"9223372036854775807", JsonAny::Kind::Int},
      {"1234567890123456789", JsonAny::Kind::Int},
  };
  std::vector<std::string> texts;
  for (const auto& c : cases) texts.push_back(c.text);
  const std::string file = SettingsWithNumbers(texts);

  FireStoreData settings;
  ASSERT_TRUE(settings.LoadSaveText(file));
  ASSERT_EQ(settings.dbInfo.size(), cases.size());
  for (size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(cases[i].text);
    const JsonAny* n = settings.dbInfo[i].Find("n");
    ASSERT_NE(n, nullptr);
    ASSERT_EQ(n->kind(), cases[i].kind);
    if (cases[i].kind == JsonAny::Kind::Int) {
      int64_t expected = 0;
      std::from_chars(cases[i].text.data(), cases[i].text.data() + cases[i].text.size(), expected);
      EXPECT_EQ(*n->AsInt(), expected);
    } else {
      // Bits are compared, not values, so an error in the last place counts and 0 would not pass
      // for -0.
      EXPECT_EQ(std::bit_cast<uint64_t>(*n->AsDouble()), std::bit_cast<uint64_t>(Exact(cases[i].text)));
    }
  }
  // What was read saves as text that reads back to the same text.
  const std::string saved = Utilities::ConvertToJsonString(settings.Save());
  FireStoreData again;
  ASSERT_TRUE(again.LoadSaveText(saved));
  EXPECT_EQ(Utilities::ConvertToJsonString(again.Save()), saved);
}

TEST(SaveReader, EveryDoubleAndFloatSurvivesASaveAndALoad) {
  std::mt19937_64 random(19);
  std::vector<double> doubles;
  while (doubles.size() < 4000) {
    // Raw bit patterns spread over all exponents and both signs, tiny subnormal numbers included.
    // About 1 in 2048 is an infinity or a NaN, which JSON cannot write; the loop draws again until
    // 4000 are in.
    const double d = std::bit_cast<double>(random());
    if (std::isfinite(d)) doubles.push_back(d);
  }
  FireStoreData settings;
  for (double d : doubles) settings.dbInfo.push_back(FireStoreData::DbInfoEntry{{"n", JsonAny::Double(d)}});
  FireStoreData loaded;
  ASSERT_TRUE(loaded.LoadSaveText(Utilities::ConvertToJsonString(settings.Save())));
  ASSERT_EQ(loaded.dbInfo.size(), doubles.size());
  int wrong = 0;
  for (size_t i = 0; i < doubles.size(); ++i) {
    const auto d = loaded.dbInfo[i].Find("n")->AsDouble();
    // An empty result counts as wrong and, tested first, keeps the next part from reading it.
    // Adding up gives one total instead of thousands of failures.
    wrong += !d || std::bit_cast<uint64_t>(*d) != std::bit_cast<uint64_t>(doubles[i]);
  }
  EXPECT_EQ(wrong, 0) << "of " << doubles.size() << " doubles";

  wrong = 0;
  for (int i = 0; i < 1500; ++i) {
    const float f = std::bit_cast<float>(static_cast<uint32_t>(random()));
    // A skipped value is not drawn again here, so somewhat fewer than 1500 floats are tried: about
    // 1 pattern in 256 is not finite.
    if (!std::isfinite(f)) continue;
    GameData data;
    data.totalLTV = f;
    GameData back;
    ASSERT_TRUE(back.LoadSaveText(Utilities::ConvertToJsonString(data.Save())));
    wrong += std::bit_cast<uint32_t>(back.totalLTV) != std::bit_cast<uint32_t>(f);
  }
  EXPECT_EQ(wrong, 0) << "floats";
}

// The played set of a content list with a tile, a keyboard and every kind of field.
GameData Played() {
  // The cases below find their places by the texts set here, such as the slash in the title,
  // brand_a and the coins of 321. ReplaceAll returns its input unchanged when nothing matches, so
  // changing one of them can turn a case into a plain reload without a failure. No text here holds
  // a comma or a colon, so replacing those touches only the JSON between values.
  GameData data;
  QuestionProgress q;
  q.imageName = "brand_a";
  q.answer = "A \"B\" \\ C";
  q.timeNextLifeURL = 1767225600;
  q.word = std::vector<char16_t>{u'A', u'\0', u'\u05D0', u'"'};
  q.wordColorState = std::vector<ColorLetterState>{ColorLetterState::green, ColorLetterState::white,
                                                   ColorLetterState::yellow, ColorLetterState::disable};
  LevelProgress level;
  level.title = "Cars / Autos";
  level.titleLang = OrderedMap<std::string>{{"en", "Cars"}, {"ja", "車"}};
  level.levels = {q, QuestionProgress{}};
  LevelsDataBase set;
  set.levelProgresses = {level};
  set.stars = 7;
  data.levelsDataBase = {set};
  data.coins = 321;
  return data;
}

std::string ReplaceAll(std::string s, const std::string& from, const std::string& to) {
  // The search goes on behind the inserted text. The replacement may hold the text sought, as ","
  // becoming " , " does, and searching from the same place would find it again without end. An
  // empty from is not allowed: it matches everywhere and the loop would not finish.
  for (size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size()))
    s.replace(at, from.size(), to);
  return s;
}

// The content list as the file holds it, between its quotes.
std::string ListOf(const std::string& file) {
  const std::string key = "\"level_data_base\":\"";
  const size_t at = file.find(key) + key.size();
  // The list ends where the next key begins, so this relies on heart_notification_objects being
  // written straight after level_data_base without spaces. The end mark cannot match inside the
  // list, whose own quotes each have a backslash before them. The result is still escaped.
  return file.substr(at, file.find("\",\"heart_notification_objects\"") - at);
}

// Puts list into the place ListOf reads from, in a copy of the file. Nothing is escaped here, so
// list must come escaped already: a bare quote in it would end the file's string.
std::string WithList(std::string file, const std::string& list) {
  const std::string key = "\"level_data_base\":\"";
  const size_t at = file.find(key) + key.size();
  const size_t end = file.find("\",\"heart_notification_objects\"");
  return file.replace(at, end - at, list);
}

TEST(SaveReader, TextsOtherWritersMightProduceReadAsTheSameRecord) {
  const GameData played = Played();
  const std::string file = Utilities::ConvertToJsonString(played.Save());
  const std::string list = ListOf(file);
  struct Case {
    const char* name;
    std::string file;
  };
  const std::vector<Case> cases = {
      {"as written", file},
      {"quotes as \\u0022", WithList(file, ReplaceAll(list, "\\\"", "\\u0022"))},
      {"slashes escaped", WithList(file, ReplaceAll(list, "/", "\\/"))},
      {"line breaks between the list's values", WithList(file, ReplaceAll(list, ",", "\\n,\\t"))},
      {"spaces between the list's values", WithList(file, ReplaceAll(list, ",", " , "))},
      {"whitespace around the file's values", ReplaceAll(ReplaceAll(file, ",\"", ",\n \""), ":", " : ")},
      {"members out of order", "{\"coins\":321," + WithList(ReplaceAll(file, "\"coins\":321,", "").substr(1),
                                                          ReplaceAll(list, R"(\"imageName\":\"brand_a\",\"isDone\":false)",
                                                                     R"(\"isDone\":false,\"imageName\":\"brand_a\")"))},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    GameData loaded;
    std::vector<std::string> lost;
    // A true result is not enough: a list that cannot be read still lets the load succeed and is
    // only named in lost.
    ASSERT_TRUE(loaded.LoadSaveText(c.file, &lost));
    EXPECT_TRUE(lost.empty());
    EXPECT_EQ(loaded.levelsDataBase, played.levelsDataBase);
    EXPECT_EQ(loaded.coins, 321);
  }
}

TEST(SaveReader, TextThatIsNotJsonIsRefusedAndAListThatIsNotIsLost) {
  const std::string file = Utilities::ConvertToJsonString(Played().Save());
  const std::string list = ListOf(file);
  struct Case {
    const char* name;
    std::string file;
    bool readable;  // else the whole copy is refused
  };
  // A broken file is refused as a whole, while a broken list inside a sound file costs that list
  // alone. Bytes that are not UTF-8 refuse the file even in a list or under a key no field reads.
  // 1e400 is refused, though 1e-400 reads as 0 in the first test. Texts with a NUL are built with
  // a length, 7 for def\0ult, because a plain literal would stop at the NUL.
  const std::vector<Case> cases = {
      {"cut short", file.substr(0, file.size() / 2), false},
      {"text after the object", file + " x", false},
      {"an array", "[" + file + "]", false},
      {"a leading zero", R"({"coins":012})", false},
      {"a comma before the brace", R"({"coins":12,})", false},
      {"a NUL inside", ReplaceAll(file, "\"coins\":321", std::string("\"coins\":3\0" "21", 10)), false},
      {"a NUL inside a string", ReplaceAll(file, "default", std::string("def\0ult", 7)), false},
      {"a bad escape", ReplaceAll(file, "default", "def\\ault"), false},
      {"half a surrogate pair", ReplaceAll(file, "default", "def\\ud83dault"), false},
      {"a number past every double", R"({"coins":1e400})", false},
      // Not UTF-8: in a value, in a list's text, in a key and a value no field reads, outside strings.
      {"a stray continuation byte", ReplaceAll(file, "default", "def\x80ult"), false},
      {"a character cut short", ReplaceAll(file, "default", "def\xE6\x97"), false},
      {"an overlong form", ReplaceAll(file, "default", "def\xC0\xAFult"), false},
      {"a surrogate's form", ReplaceAll(file, "default", "def\xED\xA0\x80ult"), false},
      {"past U+10FFFF", ReplaceAll(file, "default", "def\xF4\x90\x80\x80ult"), false},
      {"not UTF-8 in a list", WithList(file, ReplaceAll(list, "brand_a", "brand_\xFF")), false},
      {"not UTF-8 in a list's odd text", WithList(file, ReplaceAll(ReplaceAll(list, ",", "\\n,"), "brand_a", "b\xFE")), false},
      {"not UTF-8 in a key no field reads", "{\"x\xFF\":1," + file.substr(1), false},
      {"not UTF-8 in a value no field reads", "{\"x\":[\"\xC3\"]," + file.substr(1), false},
      {"not UTF-8 after the object", file + "\xC3\xA9", false},
      // An escaped backslash, then a bare quote: the file's string ends inside one of the list's.
      {"a list's string that ends the file's", WithList(file, ReplaceAll(list, "brand_a", "br\\\\\"and_a")), false},
      {"a list cut short", WithList(file, list.substr(0, list.size() / 2)), true},
      {"a list with text after it", WithList(file, list + " x"), true},
      {"an empty list text", WithList(file, ""), true},
      {"a list with a NUL", WithList(file, "[\\u0000]"), true},
      {"a list that is no string", ReplaceAll(file, "\"" + list + "\"", "[]"), true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    GameData loaded;
    std::vector<std::string> lost;
    EXPECT_EQ(loaded.LoadSaveText(c.file, &lost), c.readable);
    if (!c.readable) {
      EXPECT_EQ(loaded.coins, GameData().coins) << "nothing of a refused copy is taken";
      continue;
    }
    EXPECT_EQ(lost, std::vector<std::string>{"level_data_base"});
    EXPECT_TRUE(loaded.levelsDataBase.empty());
    EXPECT_EQ(loaded.coins, 321);
  }
}

TEST(SaveReader, OddButReadableTexts) {
  // The first of two equal keys counts, as in a tree.
  GameData twice;
  ASSERT_TRUE(twice.LoadSaveText(R"({"coins":5,"coins":6})"));
  EXPECT_EQ(twice.coins, 5);
  // Nesting of any depth in a key the record does not know is passed over.
  GameData deep;
  // A reader that called itself for each bracket would go 200000 calls deep here and could run out
  // of stack. The coins come after the nest, so they are read only if its end was found.
  ASSERT_TRUE(deep.LoadSaveText("{\"future\":" + std::string(200000, '[') + std::string(200000, ']') +
                                ",\"coins\":7}"));
  EXPECT_EQ(deep.coins, 7);
  // A lone low surrogate has no UTF-8 form: it reads as U+FFFD, so the next save is still UTF-8.
  GameData lone;
  ASSERT_TRUE(lone.LoadSaveText(R"({"user_name":"a\udc00b"})"));
  EXPECT_EQ(lone.userName, "a\xEF\xBF\xBD" "b");
}

}  // namespace
}  // namespace zintora::testing
