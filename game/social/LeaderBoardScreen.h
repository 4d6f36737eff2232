// The leaderboard screen (`Screens::leaderBoard`): six lists, world and the player's country for
// the week, the month and all time. Each show uploads the player's three period scores first
// (an upload pass); only when the server has accepted all three does it read and show the list
// the tabs choose. A period answered "wrong leaderboard id" takes the new id, clears that
// period's stars and is sent again in the next pass; any error ends the pass with the
// no-internet panel, whose try-again starts a new one. Lists read during a visit are shown
// again without a request; every show and hide empties them.
//
// Lifecycle: built once with the main scene; OnShow opens the name window on the first visit
// (no list, no request) or starts the pass; OnHide empties the lists (and asks the week place
// in the country when the visit uploaded the week but did not learn it). One instance (the
// session's `leaderBoardScreen`).
#pragma once
#include "game/data/GameSession.h"
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Json.h"
#include "game/data/DataEnums.h"

namespace engine {
class Button;
class Node;
class Text;
}  // namespace engine

namespace zintora {

class LeaderBoardScroll;

struct LeaderBoardPlayerStats {
  int32_t stars = 0;
  std::string userName;
  std::string countryCode;
  bool isGoldName = false;
  bool isUser = false;
  bool isHelpCell = false;
};

struct LeaderBoardObject {
  std::vector<LeaderBoardPlayerStats> LeaderBoard;
  LeaderBoardPlayerStats playerStats;
  int32_t userPlace = -1;
  int32_t userIndex = -1;
};

enum class LeaderBoardListIndex : int32_t {
  leaderBoardUsersGlobalWeek = 0,
  leaderBoardUsersGlobalMonth = 1,
  leaderBoardUsersGlobalAllTime = 2,
  leaderBoardUsersLocalWeek = 3,
  leaderBoardUsersLocalMonth = 4,
  leaderBoardUsersLocalAllTime = 5,
};

// One tab: its button, label, and whether it shows the "on" picture.
struct LeaderBoardTab {
  engine::Button* button = nullptr;
  engine::Text* label = nullptr;
  bool on = false;
};

namespace leaderboard {
// The answer of an update or id check says "wrong leaderboard id": the game takes the server's
// id for the period and, when `clear`, clears its stars of that period. True when it did.
bool AdoptPeriodId(LeaderBoardTypeEnum type, const engine::json::Value& answer, bool clear);
std::string& PeriodId(LeaderBoardTypeEnum type);
// A list row of the server as the screen shows it.
LeaderBoardPlayerStats RowStats(const engine::json::Value& row, bool isPlayer);
// The score upload of the main scene's start: id checks only until the player has a name.
void UpdateLeaderBoard();
void SetWeekCountryPlace(int32_t place);
void AskWeekCountryPlace();
}  // namespace leaderboard

class LeaderBoardScreen : public engine::Behaviour {
 public:
  static engine::Node* Build(engine::Node* screensParent);

  std::array<LeaderBoardObject, 6> leaderBoardsLists;
  // The server has accepted this visit's score of the period.
  bool isWeekUpdate = false, isMonthUpdate = false, isAllTimeUpdate = false;
  LeaderBoardTab globalButton, localButton, weekButton, monthButton, allTimeButton;
  engine::Node* imageBlock = nullptr;
  engine::Node* noInternetObject = nullptr;
  engine::Text* noInternetTitle = nullptr;
  engine::Text* noInternetDescription = nullptr;
  engine::Text* noInternetTryAgain = nullptr;
  LeaderBoardScroll* leaderBoardScroll = nullptr;

  void UpdateAllLeaderBoards();
  void CurrentLeaderBoardClick();
  void GetLeaderBoardCall(LeaderBoardTypeEnum type, int listIndex, bool isGlobal);
  void GlobalClick();
  void LocalClick();
  void WeekClick();
  void MonthClick();
  void AllTimeClick();
  void TryAgainGetData();
  // The list the tabs choose (0 to 5) and its period.
  int SelectedIndex() const;
  LeaderBoardTypeEnum SelectedType() const;

 protected:
  void Awake() override;
  void OnShow() override;
  void OnHide() override;
  void OnDestroy() override;

 private:
  void TextsLocalize();
  void ClearLists();
  bool& UpdateFlag(LeaderBoardTypeEnum type);
  void SetTabs(LeaderBoardTab& on, std::initializer_list<LeaderBoardTab*> off);
  // An upload of the pass numbered `pass` has been answered.
  void PeriodAnswered(uint32_t pass, LeaderBoardTypeEnum type, bool error, bool wrongId);

  // The upload pass under way: its number, the uploads still awaited and whether one failed. A
  // newer pass (the screen shown again meanwhile) takes over: an answer of an older one still
  // marks its period, but only the newest pass decides what follows.
  struct UploadPass {
    uint32_t number = 0;
    int awaited = 0;
    bool failed = false;
  };
  UploadPass pass_;
};

}  // namespace zintora
