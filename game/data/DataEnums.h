// The enumerations of the game data model. All are saved as their numbers; a number the code
// does not name (a newer content set, a damaged file) is kept as it is, as the enum can hold it.
//
// Deliberate spelling, kept from the game (README, "Kept names"): `noApiYeaInternet`.
#pragma once
#include <cstdint>
#include <string>

namespace zintora {

enum class LevelState : int32_t { progress = 0, done = 1, locked = 2 };

enum class ColorLetterState : int32_t { white = 0, yellow = 1, green = 2, disable = 3 };

enum class DataBase : int32_t { data_worldwide = 1 };

// The enumerator's name ("data_worldwide"), which is also the cloud document name of the set;
// the decimal number for a value without a name.
std::string DataBaseName(DataBase value);
std::string DataBaseName(int32_t value);

// Kinds of leaderboard, shared by the star totals here and the leaderboard client.
// What the last connectivity check found: the game server answered, only the reachability check
// did, or nothing did.
enum class InternetState : int32_t { yesApi = 1, noApiYeaInternet = 2, noInternet = 3 };

enum class LeaderBoardTypeEnum : int32_t { allTime = 4, week = 5, month = 6 };

}  // namespace zintora
