/*
 * Uploads the player's scores, reads the ranked lists and hands the chosen one to the scroll.
 * OnShow starts an upload pass; PeriodAnswered collects its answers and, once all three period
 * flags are set, CurrentLeaderBoardClick shows the list from leaderBoardsLists or fetches it
 * through GetLeaderBoardCall. The tabs hold the selection, so a click changes them first and then
 * takes the same path. The functions in the leaderboard namespace work on GameData and the session
 * alone, so they also serve the upload at the game's start, when no screen is open.
 */
#include "game/social/LeaderBoardScreen.h"

#include "engine/Signal.h"
#include "engine/Button.h"
#include "engine/Console.h"
#include "engine/Image.h"
#include "engine/Node.h"
#include "engine/Text.h"
#include "game/content/GameHelperRun.h"
#include "game/data/FireStoreData.h"
#include "game/data/GameData.h"
#include "game/data/Utilities.h"
#include "game/locale/Languagecontroller.h"
#include "game/shell/PopUpManager.h"
#include "game/shell/Ui.h"
#include "game/social/LeaderBoardButton.h"
#include "game/social/LeaderBoardScroll.h"
#include "game/social/PopUpUserName.h"
#include "game/social/TavrixApi.h"

namespace zintora {
using namespace engine;
using L = Languagecontroller;

namespace {
constexpr LeaderBoardTypeEnum kTypes[] = {LeaderBoardTypeEnum::allTime, LeaderBoardTypeEnum::week,
                                          LeaderBoardTypeEnum::month};
constexpr Color kTabOn = ui::kOrange;
constexpr Color kTabOff = ui::kCard;

// Gives an empty text when the answer has no data object or no message, so callers can compare it
// without checks of their own.
std::string Message(const json::Value& answer) {
  if (!answer.IsObject()) return {};
  const json::Value* data = json::Member(answer, "data");
  if (!data || !data->IsObject()) return {};
  return json::GetString(*data, "message").value_or("");
}
}  // namespace

namespace leaderboard {

// Returns a reference into GameData: AdoptPeriodId writes the new id through it, and the next
// upload reads it from there.
std::string& PeriodId(LeaderBoardTypeEnum type) {
  GameData& gd = GameData::Instance();
  return type == LeaderBoardTypeEnum::week ? gd.weekId : type == LeaderBoardTypeEnum::month ? gd.monthId : gd.allTimeId;
}

// False also when the server names no new id; the stored id and the stars are then left as they
// were. The id is replaced before the stars are cleared, so the next upload carries the new
// period's id together with its fresh count.
bool AdoptPeriodId(LeaderBoardTypeEnum type, const json::Value& answer, bool clear) {
  if (Message(answer) != kWrongLeaderboardId) return false;
  const json::Value* data = json::Member(answer, "data");
  auto id = json::GetString(*data, "leaderboardId");
  if (!id || id->empty()) return false;
  PeriodId(type) = *id;
  if (clear) Utilities::ResetStarsInAlldataBases(type);
  return true;
}

LeaderBoardPlayerStats RowStats(const json::Value& row, bool isPlayer) {
  LeaderBoardPlayerStats stats;
  stats.stars = static_cast<int32_t>(json::GetInt(row, "amount").value_or(0));
  stats.countryCode = json::GetString(row, "country").value_or("");
  stats.isUser = isPlayer;
  const std::string metadata = json::GetString(row, "metadata").value_or("");
  auto doc = json::Parse(metadata);
  // A row whose metadata cannot be parsed still gets its place in the list, under the name "user"
  // and without gold.
  if (!doc || !doc->IsObject()) {
    stats.userName = "user";
    return stats;
  }
  stats.userName = json::GetString(*doc, "user_name").value_or("");
  // The player's row and rows of up to 20 stars follow their own "is_vip" entry. Above 20 stars
  // the first character of the user id decides: with leaderboardGoldNames "3a", an id starting
  // with 3 or a is gold and one starting with b is not.
  if (isPlayer || stats.stars <= 20) {
    stats.isGoldName = json::GetString(*doc, "is_vip").value_or("") == "True";
  } else {
    const std::string userId = json::GetString(row, "userId").value_or("");
    stats.isGoldName =
        !userId.empty() && FireStoreData::Instance().leaderboardGoldNames.find(userId[0]) != std::string::npos;
  }
  return stats;
}

// The levels screen's entry shows the week place in the player's country once it is known.
void SetWeekCountryPlace(int32_t place) {
  // Stored before the refresh, because Refresh reads it from the session. A hidden entry is
  // skipped here, as it refreshes itself when shown.
  Session().weekCountryPlace = place;
  if (Session().leaderBoardButton && Session().leaderBoardButton->node()->ActiveInHierarchy())
    Session().leaderBoardButton->Refresh();
}

void AskWeekCountryPlace() {
  TavrixApi::Get().GetLocalLeaderboard(LeaderBoardTypeEnum::week, [](const json::Value& answer, bool error) {
    // A failed request keeps the place known so far; an answer without "userResult" sets it to -1,
    // unknown.
    if (error || !answer.IsObject()) return;
    if (const json::Value* data = json::Member(answer, "data"); data && data->IsObject())
      SetWeekCountryPlace(static_cast<int32_t>(json::GetInt(*data, "userResult").value_or(-1)));
  });
}

void UpdateLeaderBoard() {
  TavrixApi& api = TavrixApi::Get();
  const bool named = GameData::Instance().userName != "default";
  for (LeaderBoardTypeEnum type : kTypes) {
    if (!named) {
      // All time only takes the new id: its stars are the player's whole progress.
      api.GetCurrentLeaderboardId(type, PeriodId(type), [type](const json::Value& answer, bool error) {
        if (!error) AdoptPeriodId(type, answer, type != LeaderBoardTypeEnum::allTime);
      });
    } else {
      // A period that takes a new id here is not sent again at once; its next upload comes with
      // the leaderboard screen. The week place is asked only after an accepted week score, so that
      // it reflects that score.
      api.UpdateLeaderboardSystem(type, PeriodId(type), Utilities::GetLeaderBoardMostStars(type),
                                  [type](const json::Value& answer, bool error) {
                                    if (error || AdoptPeriodId(type, answer, true)) return;
                                    if (type == LeaderBoardTypeEnum::week) AskWeekCountryPlace();
                                  });
    }
  }
}

}  // namespace leaderboard

void LeaderBoardScreen::Awake() { Session().leaderBoardScreen = this; }

void LeaderBoardScreen::OnDestroy() {
  // The comparison keeps a screen that registered itself later from being unregistered by an older
  // one.
  if (Session().leaderBoardScreen == this) Session().leaderBoardScreen = nullptr;
}

void LeaderBoardScreen::OnShow() {
  TextsLocalize();
  if (!GameData::Instance().isEnterLeaderBoard) {
    if (PopUpManager* manager = Session().popUpManager)
      if (auto* window = dynamic_cast<PopUpUserName*>(manager->OpenUserNamePopUp())) window->isFirstEnterLeaderboard = true;
    if (noInternetObject) noInternetObject->SetActive(false);
    if (leaderBoardScroll) leaderBoardScroll->HideCells();
    return;
  }
  ClearLists();
  if (leaderBoardScroll) leaderBoardScroll->HideCells();
  // The flags must fall before the pass starts, since UpdateAllLeaderBoards skips a period whose
  // flag is set.
  isWeekUpdate = isMonthUpdate = isAllTimeUpdate = false;
  UpdateAllLeaderBoards();
}

void LeaderBoardScreen::OnHide() {
  // A visit that uploaded the week but read no country list leaves the entry's place unknown;
  // it is asked now, so the levels screen shows it on the way back.
  if (isWeekUpdate && Session().weekCountryPlace < 0 && GameData::Instance().isEnterLeaderBoard)
    leaderboard::AskWeekCountryPlace();
  ClearLists();
}

void LeaderBoardScreen::ClearLists() {
  // Also puts userIndex back to -1, which the answer handler relies on: it writes the index only
  // when it finds the player's row.
  for (auto& list : leaderBoardsLists) list = LeaderBoardObject{};
}

bool& LeaderBoardScreen::UpdateFlag(LeaderBoardTypeEnum type) {
  return type == LeaderBoardTypeEnum::week ? isWeekUpdate : type == LeaderBoardTypeEnum::month ? isMonthUpdate
                                                                                                : isAllTimeUpdate;
}

void LeaderBoardScreen::UpdateAllLeaderBoards() {
  if (noInternetObject) noInternetObject->SetActive(false);
  if (imageBlock) imageBlock->SetActive(true);
  // A new number makes the answers of earlier passes count as old. The awaited uploads are counted
  // in full before the first is sent, so an answer that comes back during the sending cannot end
  // the pass early.
  const uint32_t number = pass_.number + 1;
  pass_ = {number, 0, false};
  for (LeaderBoardTypeEnum type : kTypes)
    if (!UpdateFlag(type)) ++pass_.awaited;
  // Nothing left to upload: go straight to the list. This cannot loop, because
  // CurrentLeaderBoardClick comes back here only while a flag is missing.
  if (pass_.awaited == 0) {
    CurrentLeaderBoardClick();
    return;
  }
  TavrixApi& api = TavrixApi::Get();
  for (LeaderBoardTypeEnum type : kTypes) {
    if (UpdateFlag(type)) continue;
    auto onScreen = engine::BindToOwner(node(), [this, number, type](bool error, bool wrongId) {
      PeriodAnswered(number, type, error, wrongId);
    });
    api.UpdateLeaderboardSystem(type, leaderboard::PeriodId(type), Utilities::GetLeaderBoardMostStars(type),
                                [type, onScreen](const json::Value& answer, bool error) {
                                  // The id and the stars are the game's, whether or not the screen
                                  // still exists.
                                  const bool wrongId = !error && leaderboard::AdoptPeriodId(type, answer, true);
                                  onScreen(error, wrongId);
                                });
  }
}

void LeaderBoardScreen::PeriodAnswered(uint32_t pass, LeaderBoardTypeEnum type, bool error, bool wrongId) {
  // Done before the pass check, so a score accepted for an older pass still counts. Example: week
  // and all time are accepted and month takes a new id, so the third answer brings awaited to 0
  // and a new pass sends month alone. Had all time failed instead, the no-internet panel would
  // appear and wait for the player.
  if (!error && !wrongId) UpdateFlag(type) = true;
  if (pass != pass_.number) return;
  if (error) pass_.failed = true;
  if (--pass_.awaited > 0) return;
  if (isWeekUpdate && isMonthUpdate && isAllTimeUpdate) {
    CurrentLeaderBoardClick();
  } else if (!pass_.failed) {
    UpdateAllLeaderBoards();  // the periods that took a new id, sent again with it
  } else {
    if (noInternetObject) noInternetObject->SetActive(true);
    if (imageBlock) imageBlock->SetActive(false);
  }
}

// Must match LeaderBoardListIndex: country and month give 3 + 1 = 4, leaderBoardUsersLocalMonth.
int LeaderBoardScreen::SelectedIndex() const {
  const int period = weekButton.on ? 0 : monthButton.on ? 1 : 2;
  return (globalButton.on ? 0 : 3) + period;
}

LeaderBoardTypeEnum LeaderBoardScreen::SelectedType() const {
  return weekButton.on ? LeaderBoardTypeEnum::week
         : monthButton.on ? LeaderBoardTypeEnum::month
                          : LeaderBoardTypeEnum::allTime;
}

void LeaderBoardScreen::CurrentLeaderBoardClick() {
  if (!(isWeekUpdate && isMonthUpdate && isAllTimeUpdate)) {
    UpdateAllLeaderBoards();
    return;
  }
  if (noInternetObject) noInternetObject->SetActive(false);
  // Clears the previous tab's rows before the request, so they do not stand under the new tab
  // while it loads.
  if (leaderBoardScroll) leaderBoardScroll->HideCells();
  const int index = SelectedIndex();
  LeaderBoardObject& list = leaderBoardsLists[static_cast<size_t>(index)];
  if (list.LeaderBoard.empty()) {
    GetLeaderBoardCall(SelectedType(), index, globalButton.on);
  } else {
    if (imageBlock) imageBlock->SetActive(false);
    if (leaderBoardScroll) leaderBoardScroll->InitData(list);
  }
}

void LeaderBoardScreen::GetLeaderBoardCall(LeaderBoardTypeEnum type, int listIndex, bool isGlobal) {
  if (imageBlock) imageBlock->SetActive(true);
  // The list index is fixed when the request is made, so a late answer lands in its own list even
  // if the tabs have changed; it is drawn only if that list is still selected. A failed read
  // leaves the list empty, and the next click asks again.
  auto onAnswer = engine::BindToOwner(node(), [this, type, listIndex](const json::Value& answer, bool error) {
    LeaderBoardObject& list = leaderBoardsLists[static_cast<size_t>(listIndex)];
    const json::Value* data = error || !answer.IsObject() ? nullptr : json::Member(answer, "data");
    if (!data || !data->IsObject()) {
      if (noInternetObject) noInternetObject->SetActive(true);
    } else {
      list.LeaderBoard.clear();
      list.userPlace = static_cast<int32_t>(json::GetInt(*data, "userResult").value_or(-1));
      const std::string me = TavrixApi::GetPlayerId();
      if (const json::Value* rows = json::Member(*data, "result"); rows && rows->IsArray()) {
        // Counts only the rows that are kept, so userIndex is a position in LeaderBoard. userPlace
        // is the server's rank and is kept apart from it.
        int32_t i = 0;
        for (const auto& row : rows->GetArray()) {
          if (!row.IsObject()) continue;
          // Without the check for an empty id, rows lacking a "userId" would match a player who
          // has no id yet.
          const bool isPlayer = !me.empty() && json::GetString(row, "userId").value_or("") == me;
          if (isPlayer) list.userIndex = i;
          list.LeaderBoard.push_back(leaderboard::RowStats(row, isPlayer));
          ++i;
        }
      }
      const GameData& gd = GameData::Instance();
      list.playerStats = {Utilities::GetLeaderBoardMostStars(type), gd.userName, gd.countryCode, true, true, false};
      if (listIndex == static_cast<int>(LeaderBoardListIndex::leaderBoardUsersLocalWeek))
        leaderboard::SetWeekCountryPlace(list.userPlace);
      // The two help cells also keep the list from being empty: even an answer without rows counts
      // as read, and CurrentLeaderBoardClick does not request it again during this visit.
      if (list.userIndex == -1) {
        LeaderBoardPlayerStats spacer;
        spacer.isHelpCell = true;
        list.LeaderBoard.push_back(spacer);
        list.LeaderBoard.push_back(spacer);
      }
      if (leaderBoardScroll && leaderBoardScroll->node()->ActiveInHierarchy() && SelectedIndex() == listIndex)
        leaderBoardScroll->InitData(list);
    }
    if (imageBlock) imageBlock->SetActive(false);
  });
  if (isGlobal) TavrixApi::Get().GetGlobalLeaderboard(type, onAnswer);
  else TavrixApi::Get().GetLocalLeaderboard(type, onAnswer);
}

// World and country form one group, the three periods another. A click passes only its own group,
// so the choice in the other one stays and one tab is on in each.
void LeaderBoardScreen::SetTabs(LeaderBoardTab& on, std::initializer_list<LeaderBoardTab*> off) {
  auto look = [](LeaderBoardTab& tab, bool isOn) {
    tab.on = isOn;
    if (tab.button) ui::SetButtonFace(tab.button, isOn ? kTabOn : kTabOff, isOn ? ui::kTextLight : ui::kTextMuted);
  };
  look(on, true);
  for (LeaderBoardTab* tab : off) look(*tab, false);
}

void LeaderBoardScreen::GlobalClick() {
  SetTabs(globalButton, {&localButton});
  CurrentLeaderBoardClick();
}
void LeaderBoardScreen::LocalClick() {
  SetTabs(localButton, {&globalButton});
  CurrentLeaderBoardClick();
}
void LeaderBoardScreen::WeekClick() {
  SetTabs(weekButton, {&monthButton, &allTimeButton});
  CurrentLeaderBoardClick();
}
void LeaderBoardScreen::MonthClick() {
  SetTabs(monthButton, {&weekButton, &allTimeButton});
  CurrentLeaderBoardClick();
}
void LeaderBoardScreen::AllTimeClick() {
  SetTabs(allTimeButton, {&weekButton, &monthButton});
  CurrentLeaderBoardClick();
}

// Repeats only what is missing: accepted periods are not uploaded again, and when all three were
// accepted and just the list failed, the pass is empty and leads directly to a new list request.
void LeaderBoardScreen::TryAgainGetData() { UpdateAllLeaderBoards(); }

void LeaderBoardScreen::TextsLocalize() {
  auto set = [](Text* t, const L::Translation& key) {
    if (t) L::Localize(*t, key);
  };
  set(globalButton.label, L::leaderboard_global);
  set(localButton.label, L::leaderboard_local);
  set(weekButton.label, L::leaderboard_week);
  set(monthButton.label, L::leaderboard_month);
  set(allTimeButton.label, L::leaderboard_alltime);
  set(noInternetTitle, L::no_internet_title);
  set(noInternetDescription, L::no_internet_description);
  set(noInternetTryAgain, L::no_internet_try_again);
  // Tab colours follow the state again after a rebuild of the labels.
  for (LeaderBoardTab* tab : {&globalButton, &localButton, &weekButton, &monthButton, &allTimeButton})
    if (tab->button) ui::SetButtonFace(tab->button, tab->on ? kTabOn : kTabOff, tab->on ? ui::kTextLight : ui::kTextMuted);
}

}  // namespace zintora
