// The leaderboard protocol as plain data: the request objects, the metadata of a score upload,
// the envelope around a batch and the reading of the server's answer. No queue, no network, no
// engine objects, so the exact bytes the game sends are checked by calling these directly.
// Every value of a request object is text, numbers included; keys keep the order they are added.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "game/data/DataEnums.h"

namespace zintora {

// One request object, keys in order.
using RequestFields = std::vector<std::pair<std::string, std::string>>;

namespace leaderboard {

inline constexpr const char* kWrongLeaderboardId = "wrong leaderboard id";
inline constexpr const char* kPath = "/leaderboard";
// Values of the metadata above this many UTF-16 units leave only the name and the VIP flag.
inline constexpr size_t kMetadataBudget = 254 - 160;

std::string TypeText(LeaderBoardTypeEnum type);

// The thirteen metadata values of the player as they stand, in key order.
RequestFields MetadataValues();
// The metadata object's JSON text, cut to "user_name" and "is_vip" when the values are too long.
std::string MetadataJson(const RequestFields& values);
size_t Utf16Length(std::string_view utf8);

RequestFields UpdateRequest(LeaderBoardTypeEnum type, const std::string& leaderboardId, int32_t stars,
                            const std::string& playerId);
RequestFields GlobalRequest(LeaderBoardTypeEnum type, const std::string& playerId);
RequestFields LocalRequest(LeaderBoardTypeEnum type, const std::string& playerId);
RequestFields IdCheckRequest(LeaderBoardTypeEnum type, const std::string& leaderboardId);

// The POST body: the envelope with the batch's request objects, in order.
std::string EnvelopeJson(const std::string& packageName, const std::string& version, const std::string& playerId,
                         const std::string& countryCode, const std::vector<const RequestFields*>& requests);

}  // namespace leaderboard
}  // namespace zintora
