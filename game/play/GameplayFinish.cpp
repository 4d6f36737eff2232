// Completion and rewards: the solve's counters and unlocks (all at once in FinishLevel), then the
// timed steps that only change the screen — the logo swap, the level bar, the star flight, the
// gift bar, the gift opening and claim — and the way on.
#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/Backend.h"
#include "engine/Button.h"
#include "engine/CanvasGroup.h"
#include "engine/Image.h"
#include "engine/Node.h"
#include "engine/Text.h"
#include "engine/World.h"
#include "game/analytics/EventsManager.h"
#include "game/content/ImagesData.h"
#include "game/data/FireStoreData.h"
#include "game/data/GameData.h"
#include "game/data/Random.h"
#include "game/data/SaveManager.h"
#include "game/data/Utilities.h"
#include "game/locale/Languagecontroller.h"
#include "game/notify/NotificationController.h"
#include "game/play/Gameplay.h"
#include "game/play/GameplayFinish.h"
#include "game/play/GameplayHearts.h"
#include "game/play/GameplayRound.h"
#include "game/play/Letter.h"
#include "game/rating/PopUpRateUs.h"
#include "game/rewards/AdsManager.h"
#include "game/shell/Accessibility.h"
#include "game/shell/FadeInAndOut.h"
#include "game/shell/MainMenuController.h"
#include "game/shell/PopUpManager.h"
#include "game/shell/SoundController.h"
#include "game/shell/Ui.h"
#include "game/shell/UiEffects.h"

namespace zintora {
namespace {
// The rating window after a solve lets its exit buttons appear only after this long.
constexpr float kRateUsExitDelay = 2.5f;
// Counted from NextClickUI, which itself runs one second after the claim, so the window comes
// about 2.8 seconds after the coins take off.
constexpr float kRateUsAfterGift = 1.8f;
}  // namespace
using namespace engine;

namespace {

// A cubic ease that starts and ends with no speed: 0.25 gives about 0.16 and 0.5 gives 0.5. The
// clamp allows for a frame that runs past the end.
float Smoothstep(float t) {
  t = std::clamp(t, 0.f, 1.f);
  return 3 * t * t - 2 * t * t * t;
}

// Eases `set` from `from` to `to` over `seconds`, one step per frame, then runs `done`.
void EaseEachFrame(Node* owner, float from, float to, float seconds, std::function<void(float)> set,
                   std::function<void()> done = nullptr) {
  // Held through a pointer because values captured by copy are read-only in the lambda below, and
  // the time has to add up from frame to frame.
  auto elapsed = std::make_shared<float>(0.f);
  set(from);
  // The step belongs to `owner`, so stopping that node's steps ends the ease where it is and
  // `done` does not run. SkipAnimationButton therefore sets the final values itself.
  World::Get().scheduler().EveryFrame(owner, [=](float dt) {
    *elapsed += dt;
    // Once the time is up the clamp gives 1, so the last step sets exactly `to` before `done`
    // runs.
    const float p = Smoothstep(*elapsed / seconds);
    set(from + (to - from) * p);
    if (*elapsed < seconds) return true;
    if (done) done();
    return false;
  });
}

// FinishLevel compares these for equality, which works because a solve adds exactly one star.
constexpr int32_t kStarMilestones[] = {5, 10, 20, 50, 100, 250, 500, 1000};

}  // namespace

// Gameplay has to sit on the same node; the result is used without a null check.
Gameplay& GameplayFinish::game() const { return *node()->GetBehaviour<Gameplay>(); }

void GameplayFinish::Open() {
  isLastLevel = true;
  view.nextButtons->SetActive(false);
}

// Resets the part for the next question. It drops a pending gift without paying it, so
// Gameplay::OnHide claims the gift before it gets here.
void GameplayFinish::Clear() {
  auto* mm = Session().mainMenuController;
  if (mm && noThanksBack_) mm->backClickEvent.Remove(noThanksBack_);
  noThanksBack_ = 0;
  noThanksStep_ = 0;
  giftPending_ = false;
  fullLogoShown_ = false;
  for (Node* panel : {view.presentAnim, view.coinPresent, view.nextButtons, view.claimPanel, view.rateUsInline,
                      view.giftBar, view.giftShine, view.overlay, view.unlockPrompt, view.logoShine, view.skipArea})
    if (panel) panel->SetActive(false);
  // The gift coin waits above the overlay, where the gift opens.
  if (view.coinPresent && view.presentLayer) view.coinPresent->SetParent(view.presentLayer);
}

// Runs when a question is chosen and again just before the claim, next and rating panels appear,
// so their texts and the claim button's multiplier follow the current language and settings.
void GameplayFinish::LocalizeTexts() {
  using L = Languagecontroller;
  if (view.nextButton) L::Localize(*ui::ButtonLabel(view.nextButton), L::next_button);
  if (view.noThanksButton) L::Localize(*ui::ButtonLabel(view.noThanksButton), L::new_level_no);
  if (Button* back = game().round().view.backButton)
    L::Localize(*ui::ButtonLabel(back), L::settings_statistics_back_button);
  if (view.claimButton) {
    L::LocalizeWithSignedNumber(*ui::ButtonLabel(view.claimButton), L::level_completed_claim_button, "x",
                                FireStoreData::Instance().multiplePrize);
  }
  if (view.rateUsInline)
    if (Node* title = view.rateUsInline->Find("card/rate_us_title")) L::Localize(*title->GetBehaviour<Text>(), L::rate_us_title);
}

void GameplayFinish::OnQuit() {
  // A gift saved as due is not lost with the run: it is paid at the plain amount and saved
  // again, since the app's own save on quit may already have run.
  if (!giftPending_) return;
  // Called without the show, since the run is ending and no animation or timed step would get its
  // turn.
  GetCoinsClaim(coinsAnountPresent, false);
  if (SaveManager* saver = SaveManager::Instance()) saver->SaveDataAndWait();
}

// A null or hidden panel is left alone, so callers can pass panels that are not on screen, and no
// fade starts on one that is already gone.
void GameplayFinish::FadeAndHide(Node* panel) {
  if (!panel || !panel->activeSelf()) return;
  if (auto* fade = panel->GetBehaviour<FadeInAndOut>()) fade->FadeOut(true);
  else panel->SetActive(false);
}

void GameplayFinish::SetGiftFill(float fill) {
  if (view.giftBarFill) view.giftBarFill->fillAmount = std::clamp(fill, 0.f, 1.f);
}

// ---------------------------------------------------------------------------------------------
// The solve

void GameplayFinish::FinishLevel() {
  Gameplay& g = game();
  GameplayRound& round = g.round();
  const GameplayRoundView& rv = round.view;
  LevelProgress* levelProgress = g.levelProgress;
  QuestionProgress& q = *g.questionProgress;
  LevelsDataBase* set = Utilities::GetCurrentDataBase();
  GameData& data = GameData::Instance();
  const FireStoreData& settings = FireStoreData::Instance();
  auto* mm = Session().mainMenuController;
  // Without a content set the call ends here, before the question is marked or anything is
  // counted.
  if (!set) return;

  Utilities::Haptic(HapticPreset::Success);
  SoundController::PlaySound(SoundController::kCorrect);
  q.isDone = true;
  // Placed last among its siblings, the blocker covers the screen while the show runs.
  // ClaimButtonsUI or NextClickUI takes it away again.
  rv.inputBlocker->SetActive(true);
  rv.inputBlocker->SetAsLastSibling();

  levelProgress->doneCount += 1;
  set->questionSolved += 1;
  set->stars += 1;
  // Copied from `stars`, not counted, so the two agree after a solve; the week and month figures
  // are counted on their own.
  set->allTimeStars = set->stars;
  set->weekStars += 1;
  set->monthStars += 1;

  if (g.isChampionNow) {
    if (set->championObject) set->championObject->questionSolved += 1;
    set->championQuestionSolvedDay += 1;
    EventsManager::LogEventQuestionFinishChampion(set->championQuestionSolvedDay, q.answer);
    view.unlockPrompt->SetActive(false);
    // Equality holds for the solve that completes the quiz, so the prize becomes due at that
    // moment.
    if (set->championObject && levelProgress->doneCount == int32_t(levelProgress->levels.size()))
      set->championObject->needsToTakePrize = true;
  } else {
    isLastLevel = true;
    const int32_t n = int32_t(levelProgress->levels.size());
    const int32_t start = mm ? mm->currentCelebIndex : 0;
    // Looks for an unsolved question from the current one onwards and wraps around: with 5
    // questions and start 3 the order is 3, 4, 0, 1, 2. The question just solved is already marked
    // done, so it is passed over. Adding n before the second remainder keeps the index in range
    // even for a negative start.
    for (int32_t step = 0; step < n; ++step) {
      const int32_t i = ((start + step) % n + n) % n;
      if (!levelProgress->levels[size_t(i)].isDone) {
        if (mm) mm->currentCelebIndex = i;
        isLastLevel = false;
        break;
      }
    }
    if (isLastLevel) {
      // NextClick reads this: any value other than -1 leads to the levels screen instead of
      // another question.
      data.levelCompleted = levelProgress->levelNum;
      levelProgress->levelState = LevelState::done;
    }
    if (!data.isFinishTutorial) data.isFinishTutorial = true;
    EventsManager::LogEventQuestionFinish(set->questionSolved, q.answer);
    const LevelProgress* next = mm ? mm->nextUnlockedLevel : nullptr;
    if (next && set->stars >= next->starAmount) {
      // `next` is a read-only pointer, so the record is changed through EditAt, which can come
      // back null.
      if (LevelProgress* opened = set->levelProgresses.EditAt(next)) opened->levelState = LevelState::progress;
      mm->isNewLevelOpen = true;
    }
    ShowUnlockPrompt();
    if (next) {
      // Asks for the next level's pictures before it opens. A level at 50 stars triggers this at
      // 44 stars and once more at 48.
      const int32_t shortBy = next->starAmount - set->stars;
      if (shortBy == 6 || shortBy == 2) ImagesData::DownLoadImagesBackground(*next);
    }
  }

  for (Node* panel : {g.hearts().view.heartDisplay, rv.wheelButton, rv.videoButton, rv.keyboard}) FadeAndHide(panel);

  // Decided once for the whole show. A logo that arrives later is not swapped in, and FinishLevel1
  // and SkipAnimationButton go by this same answer.
  fullLogoShown_ = round.fullLogoSprite && round.fullLogoSprite->arrived();
  if (fullLogoShown_) {
    q.hasFullLogo = true;
    view.logoShine->SetActive(true);
    Image* logo = rv.logoImage;
    auto fade = [this, logo](float from, float to) {
      World::Get().tweens().Value(node(), from, to, 0.5f, Ease::Linear, [logo](float a) { logo->color.a = a; });
    };
    // The first fade runs from 0.15 to 0.65 seconds. The swap comes right at its end, while the
    // logo is fully transparent, and the new picture then fades in.
    World::Get().scheduler().After(node(), 0.15f, [fade] { fade(1, 0); });
    World::Get().scheduler().After(node(), 0.65f, [this, fade] { FadeLogoAction(); fade(0, 1); });
  }

  ProgressFillUpdate();

  const int32_t interval = settings.prizeInterval;
  // With an interval of 5, the 7th solve leaves 2 and the 10th leaves 0, which means a gift. With
  // no interval the solved count itself is kept; this solve has just raised it, so it does not
  // read as a gift.
  giftRemainder_ = interval > 0 ? set->questionSolved % interval : set->questionSolved;
  if (giftRemainder_ == 0) {
    // Saving starts now, several seconds before ClaimUI waits for the write, so that wait is
    // normally over at once.
    if (SaveManager* saver = SaveManager::Instance()) saver->SaveData();
    const int32_t* minPtr = settings.prizeAmount.Find("min");
    const int32_t* maxPtr = settings.prizeAmount.Find("max");
    const int32_t lo = minPtr ? *minPtr : 8, hi = maxPtr ? *maxPtr : 11;
    // The + 1 treats the upper bound of Range as exclusive, so the defaults give 8, 9, 10 or 11.
    // Sorting the two ends copes with settings given in the wrong order.
    coinsAnountPresent = Random::Range(std::min(lo, hi), std::max(lo, hi) + 1);
    // From here on the gift is owed. Claiming, refusing, leaving the screen and quitting all
    // settle it through GetCoinsClaim.
    giftPending_ = true;
  }

  FadeAndHide(rv.bottomGroup);
  NotificationController::RemoveFromHeartNotification(q.id, q.topicId);

  for (size_t i = 0; i < std::size(kStarMilestones); ++i)
    if (set->stars == kStarMilestones[i])
      EventsManager::LogEventWithLanguageParameter("gain_" + std::to_string(kStarMilestones[i]) + "_stars");

  // Starts a chain in which each step schedules the next. All of them belong to this node, so one
  // StopAll ends the chain wherever it stands.
  World::Get().scheduler().After(node(), 0.3f, [this] { FinishLevel1(); });
}

void GameplayFinish::ShowUnlockPrompt() {
  auto* mm = Session().mainMenuController;
  const LevelProgress* next = mm ? mm->nextUnlockedLevel : nullptr;
  const LevelsDataBase* set = Utilities::GetCurrentDataBase();
  // Hidden when there is no further level or its stars are already reached, so the number shown
  // below is at least 1.
  if (!next || !set || next->starAmount <= set->stars) {
    view.unlockPrompt->SetActive(false);
    return;
  }
  using L = Languagecontroller;
  LocalizedText t = L::Localize(L::next_level_prompt, " " + std::to_string(next->levelNum));
  t.text = L::FixRTLNumbers(t.text);
  L::Apply(*view.unlockPromptText, t);
  view.unlockPromptStars->text = std::to_string(next->starAmount - set->stars);
  const int language = CurrentLanguage();
  const bool rtl = language == L::kHebrew || language == L::kArabic;
  // Hebrew and Arabic put the text first in its row; for other languages the huge index stands for
  // the last place.
  view.unlockPromptText->node()->SetSiblingIndex(rtl ? 0 : 1 << 30);
  view.unlockPrompt->SetActive(true);
}

// Called in the middle of the logo fade and again by SkipAnimationButton. Setting the same picture
// twice changes nothing, so a skip after the swap does no harm.
void GameplayFinish::FadeLogoAction() {
  GameplayRound& round = game().round();
  if (!round.fullLogoSprite || !round.fullLogoSprite->arrived()) return;
  round.view.logoImage->sprite = round.fullLogoSprite->sprite;
  round.view.logoLoader->SetActive(false);
}

void GameplayFinish::ProgressFillUpdate() {
  GameplayRound* round = &game().round();
  const int32_t total = int32_t(game().levelProgress->levels.size());
  // The solve is already in the records, so the bar starts one question back and grows to the true
  // count.
  const float done = float(round->DoneCount());
  EaseEachFrame(
      node(), done - 1, done, 1, [round, total](float v) { round->SetLevelBar(v, total, false); },
      [round, total, done] { round->SetLevelBar(done, total, true); });
}

void GameplayFinish::FinishLevel1() {
  // With a full logo the shine has been on since FinishLevel; otherwise it starts here.
  if (!fullLogoShown_) view.logoShine->SetActive(true);
  view.skipArea->SetActive(true);
  // Has to lie above the input blocker, which FinishLevel put last, or the skip tap would never
  // reach it.
  view.skipArea->SetAsLastSibling();
  if (auto* mm = Session().mainMenuController)
    Utilities::StarAnimation(mm->starAnimPrefab, view.starStart, mm->mainCanvas, mm->starAnimTarget, 1);
  World::Get().scheduler().After(node(), 1.5f, [this] { FinishLevel2(); });
}

void GameplayFinish::FinishLevel2() {
  view.logoShine->SetActive(false);
  FinishLevel3();
}

void GameplayFinish::FinishLevel3() {
  const int32_t interval = FireStoreData::Instance().prizeInterval;
  if (interval <= 0) {
    // Without an interval no gift is ever due and there is no bar to fill.
    game().round().view.shareButton->SetActive(true);
    NextClickUI();
    return;
  }
  const int32_t r = giftRemainder_;
  view.giftBar->SetActive(true);
  if (auto* cg = view.giftBar->GetBehaviour<CanvasGroup>()) cg->alpha = 1;
  // With an interval of 5 and a remainder of 3 the bar grows from 2/5 to 3/5. A remainder of 0
  // means the bar is full, so it grows from 4/5 to 1.
  const float from = r == 0 ? float(interval - 1) / float(interval) : float(r - 1) / float(interval);
  const float to = r == 0 ? 1.f : float(r) / float(interval);
  SetGiftFill(from);
  World::Get().scheduler().After(node(), 0.3f, [this, from, to, r] {
    EaseEachFrame(node(), from, to, 1, [this](float v) { SetGiftFill(v); }, [this, r] {
      game().round().view.shareButton->SetActive(true);
      // An ordinary solve ends its show here; a full bar goes on to the gift.
      if (r != 0) {
        NextClickUI();
        return;
      }
      view.giftShine->SetActive(true);
      Node* shine = view.giftShine;
      auto turned = std::make_shared<float>(0.f);
      Accessibility::Loop(shine, [shine, turned](float dt) {
        *turned += dt;
        // Turns 40 degrees a second, a full circle in nine seconds; fmod keeps the angle below
        // 360.
        shine->rect.rotation = std::fmod(*turned * 40.f, 360.f);
        return true;
      });
      World::Get().scheduler().After(node(), 1, [this] { PresentProgressFull(); });
    });
  });
}

// ---------------------------------------------------------------------------------------------
// The gift

void GameplayFinish::PresentProgressFull() {
  if (auto* cg = view.giftBar->GetBehaviour<CanvasGroup>()) Utilities::FadeOut(cg, 0.3f, 0.3f, true);
  view.overlay->SetActive(true);
  // Set back to opaque because ClaimUI faded the overlay out after any earlier gift.
  if (auto* cg = view.overlay->GetBehaviour<CanvasGroup>()) cg->alpha = 1;
  World::Get().scheduler().After(node(), 0.7f, [this] { PresentAnimStart(); });
}

void GameplayFinish::PresentAnimStart() {
  view.presentAnim->SetActive(true);
  view.presentAnim->rect.scale = {0.6f, 0.6f};
  // The box pops in and shakes until it opens.
  Accessibility::PopIn(view.presentAnim, {1, 1}, 0.4f);
  auto wiggle = std::make_shared<float>(0.f);
  Node* box = view.presentAnim;
  Accessibility::Loop(node(), [box, wiggle](float dt) {
    *wiggle += dt;
    if (!box->activeSelf()) return false;
    // The box stays still for half a second while it pops in, then swings 8 degrees either way
    // about 3.5 times a second. The loop ends at 1.9 seconds, when PresentAnimFinish is due, or
    // earlier if the box is hidden.
    box->rect.rotation = *wiggle > 0.5f ? 8 * std::sin((*wiggle - 0.5f) * 22) : 0;
    return *wiggle < 1.9f;
  });
  World::Get().scheduler().After(node(), 1.9f, [this] { PresentAnimFinish(); });
}

void GameplayFinish::PresentAnimFinish() {
  // The shaking can stop at any angle, so the box is set straight for the next gift.
  view.presentAnim->rect.rotation = 0;
  view.coinPresentText->text = std::to_string(coinsAnountPresent);
  view.coinPresent->SetActive(true);
  view.coinPresent->rect.scale = {0.3f, 0.3f};
  Accessibility::PopIn(view.coinPresent, {1, 1}, 0.35f);
  view.presentAnim->SetActive(false);
  view.giftShine->SetActive(false);
  World::Get().scheduler().After(node(), 0.6f, [this] { ClaimUI(); });
}

void GameplayFinish::ClaimUI() {
  // The gift is offered once its save is on the disk. The writer took it seconds ago, so this
  // waits only on a very slow disk.
  if (SaveManager* saver = SaveManager::Instance()) saver->WaitForWrites();
  if (auto* cg = view.overlay->GetBehaviour<CanvasGroup>()) Utilities::FadeOut(cg, 0.3f, 0.3f, true);
  LocalizeTexts();
  view.claimPanel->SetActive(true);
  // Both buttons start hidden. ClaimButton brings in the first, and ClaimButtonsUI shows the
  // refusal later, so the claim is offered alone for a while.
  view.claimButton->node()->SetActive(false);
  view.noThanksButton->node()->SetActive(false);
  // Moves the coin out of the overlay's layer so that it stays with the claim panel; Clear puts it
  // back for the next gift.
  World::Get().scheduler().After(node(), 0.28f, [this] { view.coinPresent->SetParent(view.completionArea); });
  World::Get().scheduler().After(node(), 0.3f, [this] { ClaimButton(); });
}

void GameplayFinish::ClaimButton() {
  view.claimButton->node()->SetActive(true);
  // Switched on again in case the click on an earlier gift left the button disabled.
  view.claimButton->interactable = true;
  if (auto* cg = view.claimButton->node()->GetBehaviour<CanvasGroup>()) {
    cg->alpha = 0;
    Utilities::FadeIn(cg, 0.3f, 0.3f);
  }
  World::Get().scheduler().After(node(), 0.3f, [this] { ClaimButtonsUI(); });
}

void GameplayFinish::ClaimButtonsUI() {
  if (auto* mm = Session().mainMenuController) {
    // An earlier handler is removed before the new one is added, so one back press does not run
    // NoThanksClick twice.
    if (noThanksBack_) mm->backClickEvent.Remove(noThanksBack_);
    noThanksBack_ = mm->backClickEvent.Add([this] { NoThanksClick(); });
  }
  // The show is over, so the skip area goes away and the blocker lets taps through to the claim
  // button.
  view.skipArea->SetActive(false);
  game().round().view.inputBlocker->SetActive(false);
  // The step's id is kept so that GetCoinsClaim can cancel it. Otherwise a claim within these 1.5
  // seconds would be followed by a refusal button for a gift already paid.
  noThanksStep_ = World::Get().scheduler().After(node(), 1.5f, [this] {
    noThanksStep_ = 0;
    view.noThanksButton->node()->SetActive(true);
  });
}

void GameplayFinish::ClaimClick(Button* button) {
  auto* cg = button ? button->node()->GetBehaviour<CanvasGroup>() : nullptr;
  // Taps are ignored once the gift is settled and while the button is still fading in. A null
  // button skips the fade test.
  if (!giftPending_ || (cg && cg->alpha < 0.9f)) return;
  // Back is disconnected before the ad starts, so pressing it meanwhile cannot settle the gift at
  // the plain amount.
  if (auto* mm = Session().mainMenuController; mm && noThanksBack_) mm->backClickEvent.Remove(noThanksBack_);
  noThanksBack_ = 0;
  SoundController::PlaySound(SoundController::kClick);
  // The callback captures nothing and looks the screen up through the session, because the screen
  // may be gone by the time the ad ends.
  AdsManager::ShowRewardedAd([] {
    if (Session().gameplay) Session().gameplay->finish().OnRewardedAdFromClaim();
  });
  Utilities::DisableButtonAfterClick(button);
}

void GameplayFinish::OnRewardedAdFromClaim() {
  // If the screen was hidden during the ad, OnHide has already paid the plain amount, and the
  // reward adds nothing more.
  if (!giftPending_) return;
  EventsManager::LogEventRewardedFinish("gameplay");
  // A gift of 10 with a multiplier of 3 pays 30.
  GetCoinsClaim(coinsAnountPresent * FireStoreData::Instance().multiplePrize);
}

void GameplayFinish::NoThanksClick() {
  if (auto* mm = Session().mainMenuController; mm && noThanksBack_) mm->backClickEvent.Remove(noThanksBack_);
  noThanksBack_ = 0;
  GetCoinsClaim(coinsAnountPresent);
}

// The one place where a gift reaches the balance. The pending flag drops before the coins are
// added, so a second caller returns at the first line.
void GameplayFinish::GetCoinsClaim(int32_t amount, bool show) {
  if (!giftPending_) return;  // a gift is paid once
  giftPending_ = false;
  GameData::Instance().coins += amount;
  auto* mm = Session().mainMenuController;
  if (!show || !node()->ActiveInHierarchy()) {
    // Leaving the screen takes the gift without the show; the counters catch up at once.
    if (mm) mm->UpdateCoins();
    return;
  }
  if (mm) Utilities::Animation(mm->coinAnimPrefab, view.coinPresent, mm->mainCanvas, mm->coinAnimTarget, amount);
  SoundController::PlaySound(SoundController::kReward);
  view.coinPresent->SetActive(false);
  view.claimPanel->SetActive(false);
  view.claimButton->node()->SetActive(false);
  view.noThanksButton->node()->SetActive(false);
  if (noThanksStep_) World::Get().scheduler().Cancel(noThanksStep_);
  noThanksStep_ = 0;
  // Leaves the coins a second to fly before the next buttons appear.
  World::Get().scheduler().After(node(), 1, [this] { NextClickUI(); });
}

// ---------------------------------------------------------------------------------------------
// The way on

void GameplayFinish::NextClickUI() {
  // Reached after a solve without a gift, after a settled gift and after a skip. Only some of
  // these paths have already lifted the skip area and the blocker, so both are lifted here.
  view.skipArea->SetActive(false);
  game().round().view.inputBlocker->SetActive(false);
  LocalizeTexts();
  view.nextButtons->SetActive(true);
  if (view.unlockPrompt->activeSelf()) {
    Text* t = view.unlockPromptText;
    // Back to full size first, since an earlier, longer text may have left the font smaller.
    t->fontSize = 70;
    const float maxWidth = t->node()->rect.sizeDelta.x;
    if (IBackend* backend = World::Get().backend()) {
      const float scale = World::Get().scaleFactor;
      TextStyle style;
      // Measured at the size drawn on screen and on a single line; dividing by the scale brings
      // the width back to layout units.
      style.fontSize = 70 * scale;
      style.bold = t->bold;
      style.wrap = false;
      const float width = backend->MeasureText(t->DisplayText(), style, 0).x / scale;
      // Shrinks in proportion: a width of 800 where 600 is allowed gives 70 * 600 / 800 = 52.5.
      if (width > maxWidth && width > 0) t->fontSize = 70 * maxWidth / width;
    }
  }
  const GameData& data = GameData::Instance();
  const LevelsDataBase* set = Utilities::GetCurrentDataBase();
  const int32_t threshold = FireStoreData::Instance().ratingDialogQuestions;
  // Never inside the champions quiz, whose reward follows its last question.
  if (!set || game().isChampionNow) return;
  // Due at the threshold and every 15 solves after it until isRateUs is set: with a threshold of
  // 20, that is at 20, 35 and 50.
  if (set->questionSolved >= threshold && !data.isRateUs && (set->questionSolved - threshold) % 15 == 0 &&
      Session().popUpManager) {
    // After a gift the window waits until its coins have landed, so it never covers a reward.
    if (giftRemainder_ == 0)
      World::Get().scheduler().After(node(), kRateUsAfterGift, [] { PopUpRateUs::Open(kRateUsExitDelay); });
    else
      PopUpRateUs::Open(kRateUsExitDelay);
  }
  auto* mm = Session().mainMenuController;
  // The inline card does not keep to the 15-solve rhythm. It follows a gift once the threshold is
  // reached, as long as the menu allows it.
  if (giftRemainder_ == 0 && !data.isRateUs && set->questionSolved >= threshold && mm && mm->canOpenRateUsGamePlay)
    World::Get().scheduler().After(node(), 0.5f, [this] { RateUsNext(); });
}

void GameplayFinish::RateUsNext() {
  LocalizeTexts();
  view.rateUsInline->SetActive(true);
  if (auto* cg = view.rateUsInline->GetBehaviour<CanvasGroup>()) cg->alpha = 1;
}

// Stops the show and puts the screen straight into the state it was heading for. Only the display
// is cut short: FinishLevel has already changed the counters, and a due gift still has to be
// claimed.
void GameplayFinish::SkipAnimationButton() {
  view.skipArea->SetActive(false);
  view.logoShine->SetActive(false);
  // Stopping comes before anything is set, or a step still waiting would later play over the final
  // state.
  World::Get().scheduler().StopAll(node());
  World::Get().tweens().KillAll(node());
  game().round().view.shareButton->SetActive(true);
  if (fullLogoShown_) {
    FadeLogoAction();
    // The stopped fade may have left the logo partly transparent.
    game().round().view.logoImage->color.a = 1;
  }
  GameplayRound& round = game().round();
  round.SetLevelBar(float(round.DoneCount()), int32_t(game().levelProgress->levels.size()), true);
  const int32_t interval = FireStoreData::Instance().prizeInterval;
  // The same division as in FinishLevel3: without a gift the bar jumps to its final fill and the
  // next buttons follow.
  if (giftRemainder_ != 0 || interval <= 0) {
    if (interval > 0) {
      view.giftBar->SetActive(true);
      if (auto* cg = view.giftBar->GetBehaviour<CanvasGroup>()) cg->alpha = 1;
      SetGiftFill(float(giftRemainder_) / float(interval));
    }
    NextClickUI();
    return;
  }
  view.coinPresentText->text = std::to_string(coinsAnountPresent);
  view.coinPresent->SetParent(view.completionArea);
  view.coinPresent->SetActive(true);
  view.coinPresent->rect.scale = {0.3f, 0.3f};
  Accessibility::PopIn(view.coinPresent, {1, 1}, 0.35f);
  for (Node* panel : {view.giftBar, view.presentAnim, view.giftShine, view.overlay}) panel->SetActive(false);
  LocalizeTexts();
  view.claimPanel->SetActive(true);
  view.claimButton->node()->SetActive(true);
  view.claimButton->interactable = true;
  // ClaimButton and its fade are passed over, so the button must be opaque at once; ClaimClick
  // refuses it below 0.9.
  if (auto* cg = view.claimButton->node()->GetBehaviour<CanvasGroup>()) cg->alpha = 1;
  ClaimButtonsUI();
}

void GameplayFinish::NextClick() {
  auto* mm = Session().mainMenuController;
  if (!mm) return;
  mm->SoundClick();
  const LevelProgress* levelProgress = game().levelProgress;
  if (game().isChampionNow) {
    const bool allDone = levelProgress && std::all_of(levelProgress->levels.begin(), levelProgress->levels.end(),
                                                      [](const QuestionProgress& q) { return q.isDone; });
    if (allDone) {
      // ChooseQuestion goes by this flag, so leaving it set would open the finished quiz again.
      mm->isChampionEnter = false;
      mm->GoToScreen(Screens::levels);
    } else {
      // Showing the screen again makes ChooseQuestion pick the quiz's first unsolved question.
      mm->GoToScreen(Screens::gamePlay);
    }
    return;
  }
  // A newly opened level leads to the levels screen even if this one has questions left. Otherwise
  // -1 means no level was just completed, and the round goes on with the question FinishLevel
  // stored in currentCelebIndex.
  if (mm->isNewLevelOpen) mm->GoToScreen(Screens::levels);
  else if (GameData::Instance().levelCompleted == -1) mm->GoToScreen(Screens::gamePlay);
  else mm->GoToScreen(Screens::levels);
}

}  // namespace zintora
