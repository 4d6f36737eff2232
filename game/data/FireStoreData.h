// The remote settings: every tuning value the game takes from outside its code (prices,
// rewards, timer lengths, switches, service addresses) and the catalogue of content sets
// (dbInfo). Starts from built-in defaults, is restored from the save record "firestore_data",
// and is replaced value by value from the settings document when that is newer
// (FireStoreInit). Time settings are held in seconds; the document gives them in hours or
// minutes and ApplyGeneralData converts them.
//
// Built-in addresses point at the game server: set its base with SetServerBase() before the
// first Instance() (the app does so from --server). The country lookup key is a setting too
// (SetCountryServiceKey); its built-in value is in FireStoreDefaults below and nowhere else.
#pragma once
// Both come from the build settings (ZINTORA_SERVER_URL, ZINTORA_COUNTRY_KEY).
#ifndef ZINTORA_SERVER_URL_DEFAULT
#define ZINTORA_SERVER_URL_DEFAULT "http://127.0.0.1:8080"
#endif
#ifndef ZINTORA_COUNTRY_KEY_DEFAULT
#define ZINTORA_COUNTRY_KEY_DEFAULT ""
#endif
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/Json.h"
#include "game/data/JsonAny.h"
#include "game/data/OrderedMap.h"
#include "game/data/Saveable.h"

namespace zintora {

// The one place that holds the built-in service settings.
struct FireStoreDefaults {
  static constexpr std::string_view kServerBase = ZINTORA_SERVER_URL_DEFAULT;
  // Development key of the bundled local server's country service; a deployment sets its own.
  static constexpr std::string_view kCountryServiceKey = ZINTORA_COUNTRY_KEY_DEFAULT;
};

class FireStoreData final : public SaveableManager<FireStoreData> {
 public:
  static constexpr std::string_view kTypeName = "FireStoreData";
  static constexpr std::string_view kSaveId = "firestore_data";
  // Remote settings: a lost write is read again from the settings document; nothing the
  // player earned is in them.
  static constexpr bool kFetchedAgain = true;

  static void InitScriptable() { Instance(); }
  // Base of the built-in addresses, without a trailing "/". Affects instances created later.
  static void SetServerBase(std::string base);
  static const std::string& ServerBase();
  static void SetCountryServiceKey(std::string key);

  FireStoreData();

  using DbInfoEntry = OrderedMap<JsonAny>;  // "code", "version", ...

  std::string ipLink;
  std::vector<DbInfoEntry> dbInfo;
  int32_t ratingDialogCycle = 15;
  int32_t ratingDialogQuestions = 3;
  std::string timerURL;
  std::string iosDeveloperPage;
  std::string androidDeveloperPage;
  int32_t spinHoursInterval = 4 * 3600;
  int32_t minToHeartsRefill = 60 * 60 - 1;
  int32_t hintCost = 50;
  int32_t levelCompleteReward = 15;
  int32_t multiplePrize = 5;
  int32_t prizeInterval = 6;
  OrderedMap<int32_t> prizeAmount{{"min", 8}, {"max", 11}};
  std::string share_link;
  std::string imageBaseUrl;
  int32_t minimumRateUsStars = 4;
  int32_t minimumRateUsStarsIOS = 1;
  OrderedMap<std::string> socialLinks;
  int32_t notificationForgotSpinTimer = 3 * 60;
  int32_t championsQuizQuestionsAmount = 50;
  int32_t championsQuizExtraQuestionsAmount = 10;
  int32_t championsQuizExtraQuestionsPrice = 100;
  bool championsQuizIsOn = true;
  bool leaderboardIsOn = true;
  float notificationTimeoutEnd = 23;
  float notificationTimeoutStart = 8;
  std::string leaderboardGoldNames = "01234";
  int32_t generalDBVersion = 0;

  // Keys of the save record, in its order.
  static constexpr auto SaveFields() {
    using fields::Embedded;
    using fields::F;
    using S = FireStoreData;
    return std::tuple{
        F("champions_quiz_is_on", &S::championsQuizIsOn),
        F("leaderboard_is_on", &S::leaderboardIsOn),
        Embedded("db_info", &S::dbInfo),
        Embedded("prize_amount", &S::prizeAmount),
        Embedded("social_links", &S::socialLinks),
        F("rating_dialog_cycle", &S::ratingDialogCycle),
        F("rating_dialog_questions", &S::ratingDialogQuestions),
        F("spin_hours_interval", &S::spinHoursInterval),
        F("min_to_hearts_refill", &S::minToHeartsRefill),
        F("hint_cost", &S::hintCost),
        F("level_complete_reward", &S::levelCompleteReward),
        F("multiple_prize", &S::multiplePrize),
        F("prize_interval", &S::prizeInterval),
        F("minimum_rate_us_stars", &S::minimumRateUsStars),
        F("minimum_rate_us_stars_ios", &S::minimumRateUsStarsIOS),
        F("general_DB_version", &S::generalDBVersion),
        F("notification_forgot_spin_timer", &S::notificationForgotSpinTimer),
        F("champions_quiz_questions_amount", &S::championsQuizQuestionsAmount),
        F("champions_quiz_extra_questions_amount", &S::championsQuizExtraQuestionsAmount),
        F("champions_quiz_extra_questions_price", &S::championsQuizExtraQuestionsPrice),
        F("notification_timeout_end", &S::notificationTimeoutEnd),
        F("notification_timeout_start", &S::notificationTimeoutStart),
        F("ip_link", &S::ipLink),
        F("android_developer_page", &S::androidDeveloperPage),
        F("ios_developer_page", &S::iosDeveloperPage),
        F("timer_url", &S::timerURL),
        F("share_link", &S::share_link),
        F("image_base_url", &S::imageBaseUrl),
        F("leaderboard_gold_names", &S::leaderboardGoldNames),
    };
  }

  // How a settings document gives a value. An Address that starts with a single "/" is relative
  // to the server base (the packaged copy is written so), and is held resolved against it.
  enum class Unit { AsIs, Hours, Minutes, MinutesLessOneSecond, Address };
  template <class M>
  struct CloudField {
    std::string_view key;
    M FireStoreData::*member;
    Unit unit = Unit::AsIs;
  };

  // Keys of the settings document, in the order they are applied (generalDBVersion, read
  // first and stored last, is not among them).
  static constexpr auto CloudFields() {
    using S = FireStoreData;
    auto C = [](std::string_view key, auto member, Unit unit = Unit::AsIs) {
      return CloudField<std::remove_reference_t<decltype(std::declval<S&>().*member)>>{key, member, unit};
    };
    return std::tuple{
        C("ipLink", &S::ipLink, Unit::Address),
        C("dbInfo", &S::dbInfo),
        C("ratingDialogCycle", &S::ratingDialogCycle),
        C("ratingDialogQuestions", &S::ratingDialogQuestions),
        C("timerURL", &S::timerURL, Unit::Address),
        C("iosDeveloperPage", &S::iosDeveloperPage, Unit::Address),
        C("androidDeveloperPage", &S::androidDeveloperPage, Unit::Address),
        C("spinHoursInterval", &S::spinHoursInterval, Unit::Hours),
        C("minToHeartsRefill", &S::minToHeartsRefill, Unit::MinutesLessOneSecond),
        C("hintCost", &S::hintCost),
        C("levelCompleteReward", &S::levelCompleteReward),
        C("multiplePrize", &S::multiplePrize),
        C("prizeInterval", &S::prizeInterval),
        C("prizeAmount", &S::prizeAmount),
        C("share_link", &S::share_link, Unit::Address),
        C("imageBaseUrl", &S::imageBaseUrl, Unit::Address),
        C("minimumRateUsStars", &S::minimumRateUsStars),
        C("minimumRateUsStarsIOS", &S::minimumRateUsStarsIOS),
        C("socialLinks", &S::socialLinks, Unit::Address),
        C("notificationForgotSpinTimer", &S::notificationForgotSpinTimer, Unit::Minutes),
        C("championsQuizQuestionsAmount", &S::championsQuizQuestionsAmount),
        C("championsQuizExtraQuestionsAmount", &S::championsQuizExtraQuestionsAmount),
        C("championsQuizExtraQuestionsPrice", &S::championsQuizExtraQuestionsPrice),
        C("championQuizIsOn", &S::championsQuizIsOn),
        C("leaderboardIsOn", &S::leaderboardIsOn),
        C("notificationTimeoutEnd", &S::notificationTimeoutEnd),
        C("notificationTimeoutStart", &S::notificationTimeoutStart),
        C("leaderboardGoldNames", &S::leaderboardGoldNames),
    };
  }

  // Applies the document's values in order, converted. Stops at the first key that is missing
  // or whose value does not convert, naming it in `failedKey`; the values before it stay.
  // Does not touch generalDBVersion.
  bool ApplyGeneralData(const engine::json::Value& document, std::string& failedKey);

  // A document number as int32: whole numbers as they are, fractions to the nearest (halves
  // to even), numeric text read; none when out of range or not a number.
  static std::optional<int32_t> DocumentInt32(const engine::json::Value& v);
  // `address` against the server base when it is relative ("/get_time"); others as they are.
  static std::string ResolveAddress(std::string address);
};

}  // namespace zintora
