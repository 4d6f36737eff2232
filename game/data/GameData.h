// The player's whole persisted state: settings, coins, counters, tutorial flags, the content sets
// with their progress, the reminder records and the leaderboard period ids. One instance for the
// app's lifetime (GameData::Instance()), created and restored by the save manager at start-up
// and written back whenever it saves. Fields are public and changed in place by the game; the
// SaveFields() list gives each field's save key, in the order of the save file.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "game/data/ContentRecords.h"
#include "game/data/NotificationRecords.h"
#include "game/data/Saveable.h"

namespace zintora {

class GameData final : public SaveableManager<GameData> {
 public:
  static constexpr std::string_view kTypeName = "GameData";
  // Differs from FireStoreData's "firestore_data", which keeps the two records apart.
  static constexpr std::string_view kSaveId = "game_data";

  // The returned reference is dropped; the call is made so that the instance exists afterwards.
  static void InitScriptable() { Instance(); }

  bool isFirstEnter = true;
  bool isEnterLeaderBoard = false;
  bool isSoundOn = true;
  bool isMusicOn = true;
  bool isVibrationOn = true;
  bool isSpinAvailable = true;
  int32_t levelCompleted = -1;
  bool isFacebookPrizeCollect = false;
  bool isInstagramPrizeCollect = false;
  bool isTikTokPrizeCollect = false;
  bool isYoutubePrizeCollect = false;
  bool isRateUs = false;
  bool firstInterstitial = false;
  bool firstRewarded = false;
  bool isFinishTutorial = false;
  bool isFingerTutorial = false;
  bool isChangeLanguage = false;
  bool isLifeTutorial = false;
  std::vector<LevelsDataBase> levelsDataBase;
  std::vector<HeartNotificationObject> heartNotificationObjects;
  RetentionNotifications retentionNotificationObjects = DefaultRetentionNotifications();
  int32_t currentDataBase = 1;
  int32_t currentLanguage = 0;
  int32_t coins = 100;
  int64_t spinAvailableUnixTime = 0;
  int64_t spinAvailableLocalTime = 0;
  int64_t firstOpenInUnixTime = 0;
  int32_t dayOfYear = -1;
  int32_t year = -1;
  int32_t watchVideoAmount = 0;
  int32_t watchVideoLastConnectDay = 0;
  int32_t freeHintsAmount = 3;
  int32_t totalHintUsed = 0;
  int32_t totalFails = 0;
  int32_t interstitialCounter = 0;
  int32_t rewardedCounter = 0;
  int32_t totalSpins = 0;
  int32_t invitedFriends = 0;
  int32_t totalCoinsSpend = 0;
  float totalLTV = 0;
  float totalAdRevenue = 0;
  std::string userName = "default";
  std::string countryCode = "WW";
  std::string extraCountryCode = "NONE";
  std::string allTimeId = "0";
  std::string weekId = "0";
  std::string monthId = "0";
  std::string gameVersion = "1.0.0";
  std::string gameFirstVersion = "none";
  // Accessibility switches; saves from before them read as off.
  bool isColorBlindOn = false;
  bool isReducedMotionOn = false;
  bool isBigTextOn = false;
  // The player lets the game send its anonymous usage events (on by default).
  bool isShareUsageOn = true;
  // The UTC year of watchVideoLastConnectDay, so a new year's same day counts as a new day.
  int32_t watchVideoLastConnectYear = 0;
  // Friends already paid for whose rewarded mark has not reached the cloud yet: never paid
  // again, and marked at the next read of the invitations. Saves from before it read as none.
  std::vector<std::string> invitedFriendsPaidUnmarked;
  // Push messages whose grants are paid and whose acknowledgement the push service has not yet
  // confirmed: a message delivered again is never paid again. Saves from before it read as none.
  std::vector<std::string> pushPaidUnacknowledged;
  // The inviter this player began to join as invitee and whose list does not have it yet: the
  // join goes on at later starts until it lands. Empty: none. Saves from before it read as none.
  std::string inviteJoinPending;

  static constexpr auto SaveFields() {
    using fields::Embedded;
    using fields::F;
    using G = GameData;
    return std::tuple{
        F("is_first_enter", &G::isFirstEnter),
        F("is_enter_leaderboard", &G::isEnterLeaderBoard),
        F("is_sound_on", &G::isSoundOn),
        F("is_music_on", &G::isMusicOn),
        F("is_vibration_on", &G::isVibrationOn),
        F("is_spin_available", &G::isSpinAvailable),
        F("level_completed", &G::levelCompleted),
        F("is_facebook_prize_collect", &G::isFacebookPrizeCollect),
        F("is_instagram_prize_collect", &G::isInstagramPrizeCollect),
        F("is_tiktok_prize_collect", &G::isTikTokPrizeCollect),
        F("is_youtube_prize_collect", &G::isYoutubePrizeCollect),
        F("is_rate_us", &G::isRateUs),
        F("first_interstitial", &G::firstInterstitial),
        F("first_rewarded", &G::firstRewarded),
        F("is_finish_tutorial", &G::isFinishTutorial),
        F("is_finger_tutorial", &G::isFingerTutorial),
        F("is_change_language", &G::isChangeLanguage),
        F("is_life_tutorial", &G::isLifeTutorial),
        Embedded("level_data_base", &G::levelsDataBase),
        Embedded("heart_notification_objects", &G::heartNotificationObjects),
        Embedded("retention_notification_objects", &G::retentionNotificationObjects),
        F("current_data_base", &G::currentDataBase),
        F("current_language", &G::currentLanguage),
        F("coins", &G::coins),
        F("spin_available_unix_time", &G::spinAvailableUnixTime),
        F("spin_available_local_time", &G::spinAvailableLocalTime),
        F("first_open_in_unix_time", &G::firstOpenInUnixTime),
        F("day_of_year", &G::dayOfYear),
        F("year", &G::year),
        F("watch_video_amount", &G::watchVideoAmount),
        F("watch_video_last_day", &G::watchVideoLastConnectDay),
        F("free_hints_amount", &G::freeHintsAmount),
        F("total_hints_used", &G::totalHintUsed),
        F("total_fails", &G::totalFails),
        F("interstitial_counter", &G::interstitialCounter),
        F("rewarded_counter", &G::rewardedCounter),
        F("total_spins", &G::totalSpins),
        F("invite_friends", &G::invitedFriends),
        F("total_coins_spend", &G::totalCoinsSpend),
        F("total_ltv", &G::totalLTV),
        F("total_ad_revenue", &G::totalAdRevenue),
        F("user_name", &G::userName),
        F("country_code", &G::countryCode),
        F("extra_country_code", &G::extraCountryCode),
        F("all_time_id", &G::allTimeId),
        F("week_id", &G::weekId),
        F("month_id", &G::monthId),
        F("game_version", &G::gameVersion),
        F("game_first_version", &G::gameFirstVersion),
        F("is_color_blind_on", &G::isColorBlindOn),
        F("is_reduced_motion_on", &G::isReducedMotionOn),
        F("is_big_text_on", &G::isBigTextOn),
        F("watch_video_last_year", &G::watchVideoLastConnectYear),
        Embedded("invited_friends_paid_unmarked", &G::invitedFriendsPaidUnmarked),
        Embedded("push_paid_unacknowledged", &G::pushPaidUnacknowledged),
        F("invite_join_pending", &G::inviteJoinPending),
        F("is_share_usage_on", &G::isShareUsageOn),
    };
  }
};

}  // namespace zintora
