/*
 * Builds the text of leaderboard requests in two steps: the request functions return ordered key
 * and value pairs, and EnvelopeJson writes a batch of them into one JSON body. A score upload
 * carries JSON inside JSON, because MetadataJson's result travels as an ordinary string value and
 * not as a nested object. Player state is read from GameData when a request is built, so a request
 * that waits keeps the values of that moment.
 */
#include "game/social/LeaderboardRequests.h"

#include "engine/Json.h"
#include "game/data/GameData.h"
#include "game/data/Utilities.h"

namespace zintora::leaderboard {

std::string TypeText(LeaderBoardTypeEnum type) { return std::to_string(static_cast<int32_t>(type)); }

// Only lead bytes are read, so the input must be valid UTF-8; a sequence cut off at the end still
// counts and simply ends the loop. A one-byte letter, a two-byte letter and a four-byte emoji give
// 1 + 1 + 2 = 4 units from 7 bytes.
size_t Utf16Length(std::string_view utf8) {
  size_t units = 0;
  for (size_t i = 0; i < utf8.size();) {
    const auto lead = static_cast<unsigned char>(utf8[i]);
    size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    // Four-byte sequences are the code points past the BMP: a surrogate pair each.
    units += length == 4 ? 2 : 1;
    i += length;
  }
  return units;
}

RequestFields MetadataValues() {
  const GameData& gd = GameData::Instance();
  // May be null, in which case "db" falls back to the worldwide name.
  const LevelsDataBase* most = Utilities::GetDataBaseWithMostStars();
  return {
      {"user_name", gd.userName},
      {"is_vip", "True"},
      {"open", std::to_string(gd.firstOpenInUnixTime)},
      {"version", gd.gameVersion},
      {"ltv", engine::json::FloatText(gd.totalLTV)},
      {"ad", engine::json::FloatText(gd.totalAdRevenue)},
      {"purchas", "0"},
      {"db", most ? DataBaseName(most->dataBase) : DataBaseName(DataBase::data_worldwide)},
      {"lang", Utilities::GetCurrentLangString()},
      {"inter", std::to_string(gd.interstitialCounter)},
      {"reward", std::to_string(gd.rewardedCounter)},
      {"coins", std::to_string(gd.totalCoinsSpend)},
      {"invites", std::to_string(gd.invitedFriends)},
  };
}

std::string MetadataJson(const RequestFields& values) {
  size_t units = 0;
  for (const auto& [key, value] : values) units += Utf16Length(value);
  // Only the values are counted, not keys or punctuation. The limit is inclusive: 94 units keep
  // every field, 95 drop all but two, and those two are written uncut.
  const bool all = units <= kMetadataBudget;
  engine::json::Writer w;
  w.StartObject();
  for (const auto& [key, value] : values) {
    if (!all && key != "user_name" && key != "is_vip") continue;
    w.Key(key).String(value);
  }
  w.EndObject();
  return w.Take();
}

RequestFields UpdateRequest(LeaderBoardTypeEnum type, const std::string& leaderboardId, int32_t stars,
                            const std::string& playerId) {
  const GameData& gd = GameData::Instance();
  return {
      {"requestType", "updateLeaderboardQuiz"},
      {"type", TypeText(type)},
      {"userId", playerId},
      {"amount", std::to_string(stars)},
      {"seconderyAmount", std::to_string(gd.coins)},
      {"country", gd.countryCode},
      {"metadata", MetadataJson(MetadataValues())},
      {"leaderboardId", leaderboardId},
  };
}

RequestFields GlobalRequest(LeaderBoardTypeEnum type, const std::string& playerId) {
  return {{"requestType", "getLeaderboardQuiz"}, {"type", TypeText(type)}, {"userId", playerId}};
}

RequestFields LocalRequest(LeaderBoardTypeEnum type, const std::string& playerId) {
  return {{"requestType", "getLocalLeaderboardQuiz"},
          {"type", TypeText(type)},
          {"userId", playerId},
          {"country", GameData::Instance().countryCode}};
}

RequestFields IdCheckRequest(LeaderBoardTypeEnum type, const std::string& leaderboardId) {
  return {{"requestType", "getLeaderboardIdService"}, {"type", TypeText(type)}, {"leaderboardId", leaderboardId}};
}

std::string EnvelopeJson(const std::string& packageName, const std::string& version, const std::string& playerId,
                         const std::string& countryCode, const std::vector<const RequestFields*>& requests) {
  engine::json::Writer w;
  w.StartObject();
  w.Key("packageName").String(packageName);
  w.Key("version").String(version);
  w.Key("playerId").String(playerId);
  w.Key("userType").String("regular");
  w.Key("countryCode").String(countryCode);
  w.Key("requests").StartArray();
  // The pointers must be non-null and outlive this call. An empty batch still writes an empty
  // "requests" array.
  for (const RequestFields* request : requests) {
    w.StartObject();
    for (const auto& [key, value] : *request) w.Key(key).String(value);
    w.EndObject();
  }
  w.EndArray();
  w.EndObject();
  return w.Take();
}

}  // namespace zintora::leaderboard
