// Stateless queries and small mutations over the game data that many screens share: the
// current content set, star totals, the champion draw, the version check, the short number
// format, the language code, the current time; and the save file's JSON text and wrapping.
// Utilities is a namespace so other subsystems can add their own helpers to it in their own
// headers (UI effects, delayed calls).
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Clock.h"
#include "engine/Json.h"
#include "game/data/ContentRecords.h"
#include "game/data/DataEnums.h"
#include "game/data/JsonAny.h"
#include "game/data/OrderedMap.h"
#include "game/data/Saveable.h"

namespace zintora {

// A local date and time with the device's offset from UTC.
struct DateTimeOffset {
  engine::DateTime dateTime;  // local
  int offsetMinutes = 0;
  int64_t ToUnixSeconds() const { return dateTime.ToUnixMillis() / 1000 - int64_t(offsetMinutes) * 60; }
};

// A dotted version of two to four numeric parts; absent parts are -1 and order below any part.
struct VersionNumber {
  int32_t parts[4] = {-1, -1, -1, -1};
  static std::optional<VersionNumber> Parse(std::string_view text);
  std::string ToString() const;
  auto operator<=>(const VersionNumber&) const = default;
};

namespace Utilities {

// The first content set of GameData whose dataBase is currentDataBase; null when there is none.
LevelsDataBase* GetCurrentDataBase();
int32_t GetAllQuestionSolved();
// Questions of the current set's levels that are not bonus (isVip) levels.
int32_t GetStarsAmountToFinish();
// Largest star total of the kind over all sets (allTime first mirrors stars into allTimeStars).
int32_t GetLeaderBoardMostStars(LeaderBoardTypeEnum type);
// The set with the most stars, the earliest on a tie; null when there are none.
LevelsDataBase* GetDataBaseWithMostStars();
void ResetStarsInAlldataBases(LeaderBoardTypeEnum type);
// Up to levelsAmount champion questions drawn without repetition from the current set's pool.
std::vector<QuestionProgress> GetListOfLevels(int32_t levelsAmount);
// Whether GetListOfLevels(levelsAmount) would draw anything, without drawing (the pool is left as it is).
bool CanDrawChampionQuestions(int32_t levelsAmount);
bool CheckIfFinishLevelByImageNameHasFullLogo(std::string_view imageName, const LevelProgress& level);

// The app's version: the device's, unless a run set another (SetAppVersion); "1.0.0" without one.
std::string AppVersion();
void SetAppVersion(std::optional<std::string> version);
// Stores the app's version in GameData::gameVersion; true when it is higher than the stored one.
bool IsNeedsToUpdateVersion();

std::string ConvertToShortFormatNum(int64_t number);
std::string GetCurrentLangString();
DateTimeOffset GetDateTimeNow();

// The save file's JSON text of a record.
std::string ConvertToJsonString(const SaveMap& map);
template <class T>
std::string ConvertToJsonString(const T& value) { return fields::ToJsonText(value); }
// UTF-16LE bytes of the text in Base64, and back; none when the text is not such a form.
std::string EncryptData(std::string_view text);
std::optional<std::string> DecryptData(std::string_view text);
// A JSON object as a map of its members.
OrderedMap<JsonAny> ToDictionary(const engine::json::Value& object);

}  // namespace Utilities
}  // namespace zintora
