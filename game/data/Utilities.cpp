/*
 * Holds the helpers around the GameData record: star counts and champion question draws, version
 * and number text, and the text form of save records. GetCurrentDataBase picks the content set the
 * others work on, and its callers here handle a null answer. Some functions that read like queries
 * also write to the record: GetLeaderBoardMostStars, GetListOfLevels and IsNeedsToUpdateVersion.
 * On the save side, ConvertToJsonString builds the JSON text and EncryptData wraps text as Base64
 * of UTF-16; DecryptData undoes only the wrapping.
 */
#include "game/data/Utilities.h"

#include <bit>
#include <charconv>
#include <cmath>
#include <variant>

#include "engine/Console.h"
#include "engine/Services.h"
#include "game/data/GameData.h"
#include "game/data/GameSession.h"
#include "game/data/LanguageCodes.h"
#include "game/data/Random.h"
#include "game/data/TextCodec.h"

namespace zintora {

std::optional<VersionNumber> VersionNumber::Parse(std::string_view text) {
  VersionNumber v;
  int count = 0;
  size_t pos = 0;
  while (true) {
    const size_t dot = text.find('.', pos);
    const std::string_view part = text.substr(pos, dot == std::string_view::npos ? std::string_view::npos : dot - pos);
    // Checked before the store below, so a fifth part cannot run past the array. The empty test
    // refuses "", "1..2" and a trailing dot.
    if (count == 4 || part.empty()) return std::nullopt;
    // from_chars alone would accept a leading minus, and ToString treats a negative part as the
    // end of the version.
    for (char c : part) if (c < '0' || c > '9') return std::nullopt;
    int32_t n = 0;
    auto [p, ec] = std::from_chars(part.data(), part.data() + part.size(), n);
    // Digits alone can still overflow: 2147483648 does not fit int32_t and is refused.
    if (ec != std::errc() || p != part.data() + part.size()) return std::nullopt;
    v.parts[count++] = n;
    if (dot == std::string_view::npos) break;
    pos = dot + 1;
  }
  if (count < 2) return std::nullopt;
  return v;
}

std::string VersionNumber::ToString() const {
  std::string out;
  for (int i = 0; i < 4 && parts[i] >= 0; ++i) {
    if (i) out += '.';
    out += std::to_string(parts[i]);
  }
  return out;
}

namespace Utilities {
namespace {
// The version a run set instead of the device's.
struct VersionOverride {
  std::optional<std::string> version;
};
// Kept in the session, so an override belongs to one run. The reference lets SetAppVersion write
// through it.
std::optional<std::string>& AppVersionOverride() { return Session().Part<VersionOverride>().version; }

// Replaces the whole pool with copies of the questions from the levels that are not VIP; whatever
// was left in the old pool is dropped.
void FillChampionPool(LevelsDataBase& set) {
  std::vector<QuestionProgress> pool;
  for (const auto& level : set.levelProgresses) {
    if (level.isVip) continue;
    for (const auto& q : level.levels) pool.push_back(q);
  }
  set.championObjectQuestionList = std::move(pool);
}

std::string GroupThousands(unsigned __int128 n) {
  std::string digits;
  // A do loop, so that zero still gives one digit.
  do {
    digits.insert(digits.begin(), static_cast<char>('0' + static_cast<int>(n % 10)));
    n /= 10;
  } while (n > 0);
  std::string out;
  const size_t len = digits.size();
  for (size_t i = 0; i < len; ++i) {
    // A comma goes where the digits still to come are a multiple of three: 1234567 has seven, so
    // commas precede indexes 1 and 4, giving 1,234,567.
    if (i > 0 && (len - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  return out;
}

std::string PlainDigits(unsigned __int128 n) {
  std::string digits;
  do {
    digits.insert(digits.begin(), static_cast<char>('0' + static_cast<int>(n % 10)));
    n /= 10;
  } while (n > 0);
  return digits;
}

// n / divisor with at most `decimals` decimals (trailing zeros dropped), halves away from zero.
std::string Scaled(int64_t n, int64_t divisor, int decimals, bool thousands, const char* suffix) {
  const bool negative = n < 0;
  // Widened before negating, because the lowest int64_t has no positive counterpart in 64 bits.
  const unsigned __int128 magnitude = negative ? static_cast<unsigned __int128>(-static_cast<__int128>(n))
                                               : static_cast<unsigned __int128>(n);
  unsigned __int128 scale = 1;
  for (int i = 0; i < decimals; ++i) scale *= 10;
  const unsigned __int128 d = static_cast<unsigned __int128>(divisor);
  // Rounds in integers by adding half a divisor, with both sides doubled to keep that half exact.
  // For 1234567 over 1000000 with 3 decimals, 2470134000 / 2000000 gives 1235, so whole is 1 and
  // frac is 235: "1.235".
  const unsigned __int128 q = (magnitude * scale * 2 + d) / (d * 2);
  const unsigned __int128 whole = q / scale;
  unsigned __int128 frac = q % scale;
  // A negative number that rounds to zero gets no minus sign.
  std::string out = negative && q != 0 ? "-" : "";
  out += thousands ? GroupThousands(whole) : PlainDigits(whole);
  if (frac != 0) {
    std::string f = PlainDigits(frac);
    // Restores the leading zeros the integer lost: 1050000 in millions leaves frac 50, padded to
    // "050" and then trimmed to "05", giving "1.05".
    f.insert(f.begin(), static_cast<size_t>(decimals) - f.size(), '0');
    while (!f.empty() && f.back() == '0') f.pop_back();
    out += '.' + f;
  }
  return out + suffix;
}
}  // namespace

// The pointer refers into GameData's own vector, so it must not be kept across a change to that
// list. Null when no set matches currentDataBase.
LevelsDataBase* GetCurrentDataBase() {
  auto& gd = GameData::Instance();
  for (auto& set : gd.levelsDataBase)
    if (static_cast<int32_t>(set.dataBase) == gd.currentDataBase) return &set;
  return nullptr;
}

int32_t GetAllQuestionSolved() {
  int32_t sum = 0;
  for (const auto& set : GameData::Instance().levelsDataBase) sum += set.questionSolved;
  return sum;
}

// Counts one star per question in the current set's levels that are not VIP, the same questions
// FillChampionPool copies.
int32_t GetStarsAmountToFinish() {
  const LevelsDataBase* set = GetCurrentDataBase();
  if (!set) return 0;
  int32_t n = 0;
  for (const auto& level : set->levelProgresses)
    if (!level.isVip) n += static_cast<int32_t>(level.levels.size());
  return n;
}

int32_t GetLeaderBoardMostStars(LeaderBoardTypeEnum type) {
  auto& sets = GameData::Instance().levelsDataBase;
  int32_t most = 0;
  bool first = true;
  for (auto& set : sets) {
    int32_t value = 0;
    if (type == LeaderBoardTypeEnum::week) {
      value = set.weekStars;
    } else if (type == LeaderBoardTypeEnum::allTime) {
      // Asking for the all-time figure also brings every set's allTimeStars up to its stars.
      set.allTimeStars = set.stars;
      value = set.stars;
    } else {
      value = set.monthStars;
    }
    // The first set is taken whatever its value, so 0 is the answer only for an empty list or a
    // real maximum of 0.
    if (first || value > most) most = value;
    first = false;
  }
  return most;
}

// On a tie the earlier set wins; null when there are no sets.
LevelsDataBase* GetDataBaseWithMostStars() {
  LevelsDataBase* best = nullptr;
  for (auto& set : GameData::Instance().levelsDataBase)
    if (!best || set.stars > best->stars) best = &set;
  return best;
}

void ResetStarsInAlldataBases(LeaderBoardTypeEnum type) {
  auto& sets = GameData::Instance().levelsDataBase;
  if (type == LeaderBoardTypeEnum::week) {
    for (auto& set : sets) set.weekStars = 0;
  } else if (type == LeaderBoardTypeEnum::allTime) {
    const LevelsDataBase* current = GetCurrentDataBase();
    if (!current) return;
    // The all-time case does not zero: every set receives the current set's figure, and nothing
    // changes without a current set.
    const int32_t stars = current->allTimeStars;
    for (auto& set : sets) set.allTimeStars = stars;
  } else {
    for (auto& set : sets) set.monthStars = 0;
  }
}

// Draws without replacement: each drawn question leaves the saved pool, so later draws do not
// repeat it until a refill. The result is shorter than asked when even a full pool runs out.
std::vector<QuestionProgress> GetListOfLevels(int32_t levelsAmount) {
  std::vector<QuestionProgress> drawn;
  LevelsDataBase* set = GetCurrentDataBase();
  if (!set) return drawn;
  if (!set->championObjectQuestionList) FillChampionPool(*set);
  // A request for the whole pool or more refills it first: with 10 left, asking for 10 draws from
  // a fresh pool, asking for 9 does not.
  if (levelsAmount >= static_cast<int32_t>(set->championObjectQuestionList->size())) FillChampionPool(*set);
  // The pool is edited through its marking list, since a snapshot reuses its previous copy of an
  // unmarked pool.
  auto& pool = set->championObjectQuestionList->EditAll();
  for (int32_t i = 0; i < levelsAmount && !pool.empty(); ++i) {
    // The index must stay below pool.size(), as it is used unchecked below.
    const auto at = static_cast<size_t>(Random::Range(0, static_cast<int32_t>(pool.size())));
    // Only the picture, answer and keyboard are carried over, so the player's progress on the
    // original question does not come along. Copied before the erase, which moves another question
    // to this index.
    QuestionProgress copy;
    copy.imageName = pool[at].imageName;
    copy.answer = pool[at].answer;
    copy.keyboardLang = pool[at].keyboardLang;
    copy.lifeNum = 8;
    pool.erase(pool.begin() + static_cast<std::ptrdiff_t>(at));
    drawn.push_back(std::move(copy));
  }
  return drawn;
}

// Foretells whether GetListOfLevels would return anything, without touching the pool.
bool CanDrawChampionQuestions(int32_t levelsAmount) {
  const LevelsDataBase* set = GetCurrentDataBase();
  if (!set || levelsAmount <= 0) return false;
  // A pool larger than the draw is drawn from as it is; any other draw refills it first.
  const auto& pool = set->championObjectQuestionList;
  if (pool && levelsAmount < static_cast<int32_t>(pool->size())) return true;
  // This draw would refill the pool, so it works only if there are questions to refill it with.
  return GetStarsAmountToFinish() > 0;
}

bool CheckIfFinishLevelByImageNameHasFullLogo(std::string_view imageName, const LevelProgress& level) {
  for (const auto& q : level.levels)
    if (q.imageName == imageName) return q.hasFullLogo;
  return false;
}

// The run's override comes first, then the device, then a fixed fallback when there is no device
// service.
std::string AppVersion() {
  if (AppVersionOverride()) return *AppVersionOverride();
  if (auto& device = engine::Services::Get().device) return device->AppVersion();
  return "1.0.0";
}

// Passing nullopt removes the override.
void SetAppVersion(std::optional<std::string> version) { AppVersionOverride() = std::move(version); }

// Answers true once per upgrade: the app's version is stored during the call, so asking again
// gives false. An unreadable app version leaves the stored one alone.
bool IsNeedsToUpdateVersion() {
  auto& gd = GameData::Instance();
  const std::string appText = AppVersion();
  const auto app = VersionNumber::Parse(appText);
  if (!app) {
    engine::Console::Warning("The app version \"" + appText + "\" is not a version number; it is not compared");
    return false;
  }
  // A stored version that does not read counts as older than any.
  const auto stored = VersionNumber::Parse(gd.gameVersion);
  // Must follow the parse of the stored version, which it overwrites. It is written even when the
  // app is older.
  gd.gameVersion = app->ToString();
  return !stored || *app > *stored;
}

// Tiers are tested from the largest down, with fewer decimals as the number grows within a unit:
// 12345 gives "12.35K", 1500000000000 gives "1,500B". Below 10000, negatives included, the number
// is written in full with commas.
std::string ConvertToShortFormatNum(int64_t n) {
  if (n >= 1'000'000'000'000) return Scaled(n, 1'000'000'000, 0, true, "B");
  if (n >= 100'000'000'000) return Scaled(n, 1'000'000'000, 1, false, "B");
  if (n >= 1'000'000'000) return Scaled(n, 1'000'000'000, 3, false, "B");
  if (n >= 100'000'000) return Scaled(n, 1'000'000, 1, false, "M");
  if (n >= 1'000'000) return Scaled(n, 1'000'000, 3, false, "M");
  if (n >= 100'000) return Scaled(n, 1'000, 1, false, "K");
  if (n >= 10'000) return Scaled(n, 1'000, 2, false, "K");
  return Scaled(n, 1, 0, true, "");
}

std::string GetCurrentLangString() {
  const int32_t lang = GameData::Instance().currentLanguage;
  // Indonesian (11) and anything unknown answer "en".
  if (lang < 0 || lang > 10) return "en";
  return std::string(LanguageCode(lang));
}

DateTimeOffset GetDateTimeNow() {
  return {engine::Clock::LocalNow(), engine::Clock::Get().UtcOffsetMinutes()};
}

// SaveSnapshot promises the same bytes from its own writer, so a change to the layout here must be
// made in RecordSnapshot::Text too. The size hint is a plain static, so calls must not overlap on
// two threads.
std::string ConvertToJsonString(const SaveMap& map) {
  // The record lists are written straight into the text as string content, in one pass.
  // Saves of one run have much the same size: start from the last one's, and grow rarely.
  static size_t lastSize = 4096;
  std::string out;
  out.reserve(lastSize + lastSize / 8);
  out.push_back('{');
  bool first = true;
  for (const auto& [key, value] : map) {
    if (!first) out.push_back(',');
    first = false;
    fields::AppendJsonString(out, key);
    out.push_back(':');
    if (const auto* text = std::get_if<std::string>(&value)) {
      fields::AppendJsonString(out, *text);
    } else if (const auto* list = std::get_if<EmbeddedJson>(&value)) {
      out.push_back('"');
      fields::JsonOut w(out, /*embedded=*/true);
      // Reads the saveable's live field through a reference, so the record must still exist and be
      // unchanged since Save(). The embedded writer adds no outer quotes; they are written here.
      list->write(w);
      out.push_back('"');
    } else {
      // Only bool, the integers and float arrive here, but visit compiles the lambda for every
      // alternative, hence the type test.
      std::visit(
          [&](const auto& v) {
            using V = std::decay_t<decltype(v)>;
            if constexpr (!std::is_same_v<V, std::string> && !std::is_same_v<V, EmbeddedJson>)
              out += fields::ToJsonText(v);
          },
          value);
    }
  }
  out.push_back('}');
  lastSize = out.size();
  return out;
}

// An encoding with no key: the text becomes UTF-16 with the low byte first, then Base64, so "A"
// gives bytes 41 00 and "QQA=". Invalid UTF-8 turns into U+FFFD and does not survive the round
// trip.
std::string EncryptData(std::string_view text) {
  const std::u16string units = text::Utf8ToUtf16(text);
  if constexpr (std::endian::native == std::endian::little) {
    // The units in memory are already the little-endian bytes.
    return text::Base64Encode(std::string_view(reinterpret_cast<const char*>(units.data()), units.size() * 2));
  } else {
    // Spells out the low byte first, so the text is the same whatever the machine's byte order.
    std::string bytes(units.size() * 2, '\0');
    for (size_t i = 0; i < units.size(); ++i) {
      bytes[2 * i] = static_cast<char>(units[i] & 0xFF);
      bytes[2 * i + 1] = static_cast<char>(units[i] >> 8);
    }
    return text::Base64Encode(bytes);
  }
}

std::optional<std::string> DecryptData(std::string_view text) {
  auto bytes = text::Base64Decode(text);
  // An odd byte count cannot be whole UTF-16 units, so it fails like bad Base64.
  if (!bytes || bytes->size() % 2 != 0) return std::nullopt;
  std::u16string units(bytes->size() / 2, u'\0');  // little-endian pairs
  // The unsigned char casts matter where char is signed: a low byte of 0x80 or more would
  // otherwise extend its sign over the high byte.
  for (size_t i = 0; i < units.size(); ++i)
    units[i] = static_cast<char16_t>(static_cast<unsigned char>((*bytes)[2 * i]) |
                                     (static_cast<unsigned char>((*bytes)[2 * i + 1]) << 8));
  return text::Utf16ToUtf8(units);
}

// Anything but a JSON object gives an empty map. Names are taken with their length, so one
// containing a NUL is not cut short.
OrderedMap<JsonAny> ToDictionary(const engine::json::Value& object) {
  OrderedMap<JsonAny> map;
  if (!object.IsObject()) return map;
  for (const auto& m : object.GetObject())
    map.Set(std::string_view(m.name.GetString(), m.name.GetStringLength()), JsonAny::FromValue(m.value));
  return map;
}

}  // namespace Utilities
}  // namespace zintora
