/*
 * Runs the champions quiz screen: it picks one of three views on each show, starts quizzes, pays
 * the finished quiz's reward and counts down to the end of the day. The state that matters is the
 * content set's championObject, which CreateQuiz fills and the day's end drops; the views follow
 * from it and the star count. Entering, buying and watching a video all end in CreateQuiz, which
 * moves on to the question round. The reward goes through a window that calls back later, and
 * prizeOffered_ tells whether that window is still open or waiting.
 */
#include "game/social/ChampionScreen.h"

#include "engine/Button.h"
#include "engine/Console.h"
#include "engine/Image.h"
#include "engine/Node.h"
#include "engine/Text.h"
#include "game/content/GameHelperRun.h"
#include "game/data/FireStoreData.h"
#include "game/data/GameData.h"
#include "game/data/SaveManager.h"
#include "game/data/Utilities.h"
#include "game/levels/PopUpLevelCompleted.h"
#include "game/locale/Languagecontroller.h"
#include "game/rewards/AdsManager.h"
#include "game/shell/Countdown.h"
#include "game/shell/MainMenuController.h"
#include "game/shell/PopUpManager.h"
#include "game/shell/SoundController.h"
#include "game/shell/Ui.h"
#include "game/shell/UiEffects.h"
#include "game/social/ChampionButton.h"

namespace zintora {
using namespace engine;
using L = Languagecontroller;

namespace {
constexpr Color kChampionStrip = ui::Rgb(133, 205, 234);
constexpr int64_t kDay = 86400;
}  // namespace

void ChampionScreen::Awake() {
  Session().championScreen = this;
  // A fresh server time restarts the countdown only while it is running on a visible screen;
  // otherwise the next OnShow reads the clock anyway. The callback holds this object, so OnDestroy
  // has to unsubscribe it.
  subscription_ = GameHelper::Get().takeInternetTime.Subscribe([this] {
    if (isTimerOn && node()->ActiveInHierarchy()) TakeInternetTime();
  });
}

void ChampionScreen::OnDestroy() {
  if (Session().gameHelper) Session().gameHelper->takeInternetTime.Unsubscribe(subscription_);
  if (Session().championScreen == this) Session().championScreen = nullptr;
}

// Finds or creates the strip once and keeps it in safeAreaTop, so later shows return at once. A
// strip already under the bar is reused rather than doubled.
void ChampionScreen::FindTopStrip() {
  if (safeAreaTop || !Session().mainMenuController) return;
  Node* bar = Session().mainMenuController->node()->Find("TopBar/bar");
  if (!bar) return;
  Node* strip = bar->Find("safeAreaTop");
  if (!strip) {
    // The part of the top band above the safe area.
    strip = bar->AddChild("safeAreaTop");
    strip->rect.anchorMin = {0, 1};
    strip->rect.anchorMax = {1, 1};
    strip->rect.pivot = {0.5f, 1};
    strip->rect.sizeDelta = {0, 400};
    strip->AddBehaviour<Image>()->color = ui::kTopBar;
  }
  safeAreaTop = strip->GetBehaviour<Image>();
}

// A quiz from a past day is dropped before the view is chosen, or the done view could appear for
// it.
void ChampionScreen::OnShow() {
  GameHelperRun::CheckDayPass();
  GameHelper::CheckDeleteChampion();
  isTimerOn = false;
  FindTopStrip();
  if (safeAreaTop) safeAreaTop->color = kChampionStrip;
  LevelsDataBase* set = Utilities::GetCurrentDataBase();
  const int32_t threshold = Utilities::GetStarsAmountToFinish();
  const int32_t starsToUnlockChampion = threshold - (set ? set->stars : 0);
  const bool locked = starsToUnlockChampion > 0;
  // Exactly one view is shown, and the lock comes first: with too few stars even an existing quiz
  // stays behind the lock view.
  const bool quiz = !locked && set && set->championObject;
  if (lockScreen) lockScreen->SetActive(locked);
  if (enterScreen) enterScreen->SetActive(!locked && !quiz);
  if (doneScreen) doneScreen->SetActive(quiz);
  if (locked && starsToUnlockChampionText) {
    starsToUnlockChampionText->text = std::to_string(threshold);
    starsToUnlockChampionText->rightToLeft = false;
  }
  if (buyAmontText) {
    buyAmontText->text = std::to_string(FireStoreData::Instance().championsQuizExtraQuestionsPrice);
    buyAmontText->rightToLeft = false;
  }
  if (quiz) {
    // The clock is read before the timer is switched on, so Update never counts against the end of
    // an earlier day.
    TakeInternetTime();
    isTimerOn = true;
    ChampionObject& done = *set->championObject;
    // A quiz earned by a video pays nothing: both flags are cleared and no window opens. Any other
    // finished quiz keeps its flag until the reward window settles it.
    if (done.needsToTakePrize && done.isFromVideo) {
      done.needsToTakePrize = false;
      done.isFromVideo = false;
    } else if (done.needsToTakePrize) {
      OfferPrize();
    }
  }
  TextsLocalize();
}

void ChampionScreen::OfferPrize() {
  // The reward stays owed in the saved quiz until the window pays it, so a run that ends on the
  // window, or before it comes up, does not take it along.
  if (prizeOffered_ || !Session().popUpManager) return;
  auto* window = dynamic_cast<PopUpLevelCompleted*>(Session().popUpManager->OpenLevelCompleted());
  // When no level-completed window comes back, prizeOffered_ stays false and the next show tries
  // again.
  if (!window) return;
  prizeOffered_ = true;
  // The callbacks reach the screen through the session instead of capturing it, so they still work
  // if the window outlives the screen. Clearing the flag here keeps OnQuit from paying a second
  // time.
  window->payReward = [](int32_t amount) {
    if (Session().championScreen) Session().championScreen->prizeOffered_ = false;
    return GameHelper::PayChampionPrize(amount);
  };
  window->onClosedUnpaid = [] {
    if (Session().championScreen) Session().championScreen->prizeOffered_ = false;
    // No video came: the window closes without paying, and the reward is gone.
    if (LevelsDataBase* set = Utilities::GetCurrentDataBase())
      if (set->championObject) set->championObject->needsToTakePrize = false;
  };
}

void ChampionScreen::OnQuit() {
  // The window may still be waiting behind another one; its reward is paid at the plain amount.
  if (!prizeOffered_) return;
  prizeOffered_ = false;
  if (!GameHelper::PayChampionPrize(FireStoreData::Instance().levelCompleteReward)) return;
  // The run is ending, so the save is waited for; it is skipped when nothing was paid.
  if (SaveManager* saver = SaveManager::Instance()) saver->SaveDataAndWait();
}

void ChampionScreen::OnHide() {
  isTimerOn = false;
  if (safeAreaTop) safeAreaTop->color = ui::kTopBar;
}

void ChampionScreen::TakeInternetTime() {
  currentTime = Session().gameHelper ? Session().gameHelper->ServerNowUnixSeconds() : 0;
  // Rounds up to the next UTC midnight. At 200000 the remainder is 27200, so the day ends at
  // 200000 - 27200 + 86400 = 259200; exactly on midnight a full day remains. Adding kDay before
  // the second remainder keeps it from going negative, as C++ gives -1 % 86400 = -1.
  endDay = currentTime - ((currentTime % kDay) + kDay) % kDay + kDay;
  oneSec = 0;
  ShowTime();
}

void ChampionScreen::ShowTime() {
  if (!timer) return;
  timer->text = FormatCountdown(endDay - currentTime);
  timer->rightToLeft = false;
}

// Adds up frame time and moves the clock on by one once a full second has gathered. With two
// seconds left, the first tick shows one second and the second tick takes the end-of-day path
// below.
void ChampionScreen::Update(float dt) {
  if (!isTimerOn) return;
  oneSec += dt;
  if (oneSec < 1) return;
  currentTime += 1;
  if (endDay - currentTime > 0) {
    ShowTime();
    oneSec = 0;
    return;
  }
  // The day is over: today's quiz goes, and the next visit offers a new one.
  isTimerOn = false;
  // Going back may already show the levels entry with the old quiz, so the entry is set up again
  // after the quiz is dropped.
  if (Session().mainMenuController) Session().mainMenuController->BackClick();
  if (LevelsDataBase* set = Utilities::GetCurrentDataBase()) GameHelper::DropChampionQuiz(*set);
  if (Session().championButton) Session().championButton->InitButton();
}

// Replaces any quiz the set already holds, but only once questions have been drawn; on failure the
// old quiz and the current screen stay as they are. The new quiz must be stored before GoToScreen,
// as the round is opened for it.
bool ChampionScreen::CreateQuiz(int32_t count, bool fromVideo) {
  LevelsDataBase* set = Utilities::GetCurrentDataBase();
  if (!set) return false;
  std::vector<QuestionProgress> drawn = Utilities::GetListOfLevels(count);
  if (drawn.empty()) {
    Console::Warning("The champions quiz has no questions to draw from this content set.");
    return false;
  }
  ChampionObject quiz;
  quiz.questionSolved = 0;
  quiz.levelProgress.levels = std::move(drawn);
  quiz.isFromVideo = fromVideo;
  set->championObject = std::move(quiz);
  if (MainMenuController* menu = Session().mainMenuController) {
    menu->isChampionEnter = true;
    menu->GoToScreen(Screens::gamePlay);
  }
  return true;
}

void ChampionScreen::EnterClick() {
  SoundController::PlaySound(SoundController::kClick);
  CreateQuiz(FireStoreData::Instance().championsQuizQuestionsAmount, false);
}

void ChampionScreen::BuyButton() {
  const FireStoreData& settings = FireStoreData::Instance();
  GameData& data = GameData::Instance();
  const int32_t price = settings.championsQuizExtraQuestionsPrice;
  // Having exactly the price is enough: 100 coins at a price of 100 pass and leave 0. Too few
  // coins open the store and change nothing else.
  if (data.coins < price) {
    if (Session().mainMenuController) Session().mainMenuController->OpenStore();
    return;
  }
  // Nothing is spent on a quiz that could not be drawn; asking must not use up a question.
  if (!Utilities::CanDrawChampionQuestions(settings.championsQuizExtraQuestionsAmount)) return;
  SoundController::PlaySound(SoundController::kSocialMediaReward);
  data.coins -= price;
  data.totalCoinsSpend += price;
  if (Session().mainMenuController) Session().mainMenuController->UpdateCoins();
  CreateQuiz(settings.championsQuizExtraQuestionsAmount, false);
}

void ChampionScreen::Video(Button* button) {
  // No quiz is made here; it comes from the callback handed to the ad. The button is blocked for a
  // second so that a double tap does not ask for two ads.
  AdsManager::ShowRewardedAd([this] { OnRewardedAdFromVideo(); });
  if (button) Utilities::DisableButtonAfterClick(button);
}

// Marked as coming from a video, so OnShow later clears its prize instead of offering it.
void ChampionScreen::OnRewardedAdFromVideo() { CreateQuiz(1, true); }

void ChampionScreen::LockedClick() {
  SoundController::PlaySound(SoundController::kClick);
  if (Session().mainMenuController) Session().mainMenuController->BackClick();
}

// Runs on every show, so a changed language or changed question amounts in the settings appear the
// next time the screen opens. Texts that were not built are skipped.
void ChampionScreen::TextsLocalize() {
  const FireStoreData& settings = FireStoreData::Instance();
  auto set = [](Text* t, const L::Translation& key) {
    if (t) L::Localize(*t, key);
  };
  set(titleText, L::champions_quiz_title);
  set(lockedDescription, L::champions_quiz_locked_description);
  set(lockedInfo, L::champions_quiz_locked_info);
  set(ui::ButtonLabel(lockedButton), L::champions_quiz_locked_button);
  if (unlockDescription)
    L::LocalizeWithNumberMiddle(*unlockDescription, L::champions_quiz_unlock_description, "",
                                settings.championsQuizQuestionsAmount);
  set(ui::ButtonLabel(enterButton), L::champions_quiz_unlock_enter);
  set(completeTitle, L::champions_quiz_congratulations);
  set(completeDescription, L::champions_quiz_complete_description);
  if (completeInfo)
    L::LocalizeWithNumberMiddle(*completeInfo, L::champions_quiz_complete_info, "",
                                settings.championsQuizExtraQuestionsAmount);
  set(orWatchText, L::champions_quiz_complete_or_watch_video);
  set(ui::ButtonLabel(watchVideoButton), L::watch_video_button);
}

}  // namespace zintora
