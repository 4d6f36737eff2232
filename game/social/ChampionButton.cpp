/*
 * Dresses the levels screen's champions entry and decides what a tap on it does. Attach builds a
 * badge and a green pill once and hooks the tap; InitButton then picks which of them shows, from
 * the content set's stars and its saved championObject. ButtonClick works from what InitButton
 * left in isNeedToEnterGame, so InitButton has to run again after the stars or the quiz change.
 */
#include "game/social/ChampionButton.h"

#include <algorithm>
#include <string>

#include "engine/Button.h"
#include "engine/Image.h"
#include "engine/Node.h"
#include "engine/Text.h"
#include "game/content/GameHelper.h"
#include "game/content/GameHelperRun.h"
#include "game/data/Utilities.h"
#include "game/locale/Languagecontroller.h"
#include "game/shell/MainMenuController.h"
#include "game/shell/PopUpManager.h"
#include "game/shell/SoundController.h"
#include "game/shell/Ui.h"
#include "game/shell/UiEffects.h"

namespace zintora {
using namespace engine;

namespace {
constexpr float kBadgeWidth = 300, kBarWidth = 270;
}

ChampionButton* ChampionButton::Attach(Button* entry) {
  Node* n = entry->node();
  auto* b = n->AddBehaviour<ChampionButton>();
  // The entry itself is already turned for right-to-left languages; its new parts follow it.
  const bool rtl = ui::RightToLeftLayout();
  // The side holding the badge keeps 350 units free of label text, 300 for the badge and 50 of
  // margin; the two insets swap for right-to-left.
  if (Node* label = n->Find("label"))
    label->rect.Stretch(rtl ? kBadgeWidth + 50 : 190, 18, rtl ? 190 : kBadgeWidth + 50, 6);

  // The badge: a star with the unlock number, or the progress bar with "solved/total".
  Node* badge = ui::Panel(n, "starBG", {1, 0.5f}, {kBadgeWidth, 110}, ui::kGoldDark, 55, {-kBadgeWidth / 2 - 30, 6});
  badge->GetBehaviour<Image>()->raycastTarget = false;
  b->starIcon_ = ui::Icon(badge, "star", ui::IconKind::Star, {0, 0.5f}, {90, 90}, ui::kStar, {55, 0})->node();
  Node* bar = ui::Panel(badge, "progressBar", {0.5f, 0.5f}, {kBarWidth, 84}, ui::Rgb(120, 80, 6), 42);
  bar->GetBehaviour<Image>()->raycastTarget = false;
  Node* fill = ui::Panel(bar, "progressFill", {0.5f, 0.5f}, {kBarWidth, 84}, ui::kGreen, 42);
  b->progressFill = fill->GetBehaviour<Image>();
  b->progressFill->raycastTarget = false;
  b->progressFill->filled = true;
  b->progressBar_ = bar;
  ui::TextOptions o;
  o.fontSize = 54;
  o.color = ui::kTextLight;
  o.wrap = false;
  b->starsToUnlockChampionText = ui::AddText(badge, "starsToUnlockChampionText", {0.5f, 0.5f}, {200, 80}, "", o, {30, 0});
  b->starBG = badge;

  // The word of an open quiz, on a green pill.
  Node* enter = ui::Panel(n, "EnterText", {1, 0.5f}, {kBadgeWidth, 110}, ui::kGreen, 55, {-kBadgeWidth / 2 - 30, 6});
  enter->GetBehaviour<Image>()->raycastTarget = false;
  b->EnterText = ui::FillText(enter, "label", "", o, 14);
  if (rtl)
    for (Node* part : {badge, enter}) ui::MirrorTree(part);

  // Earlier listeners must go first, or one tap would run them as well as ButtonClick. The
  // captured behaviour sits on the entry's own node.
  entry->RemoveAllListeners();
  entry->AddListener([b] { b->ButtonClick(); });
  return b;
}

void ChampionButton::Awake() { Session().championButton = this; }

// The session pointer is cleared only while it still names this object, so a newer entry that has
// registered itself is kept.
void ChampionButton::OnDestroy() {
  if (Session().championButton == this) Session().championButton = nullptr;
}

void ChampionButton::InitButton() {
  // A quiz the day ended on is dropped once the round is left, whichever way it was left.
  GameHelperRun::CheckDayPass();
  GameHelper::CheckDeleteChampion();
  if (EnterText) Languagecontroller::Localize(*EnterText, Languagecontroller::champions_quiz_unlock_enter);
  // Reset before the early returns below, so that a locked entry or one without a quiz sends the
  // tap to the quiz screen.
  isNeedToEnterGame = false;
  LevelsDataBase* set = Utilities::GetCurrentDataBase();
  const int32_t threshold = Utilities::GetStarsAmountToFinish();
  // With a threshold of 120 and 100 stars, 20 are missing and the entry is locked; at 120 the
  // difference is 0 and it is open. A missing content set counts as 0 stars. The badge shows the
  // threshold itself, not the stars still missing.
  starsToUnlockChampion = threshold - (set ? set->stars : 0);
  Node* enterPill = EnterText ? EnterText->node()->parent() : nullptr;
  if (starsToUnlockChampion > 0) {
    if (starBG) starBG->SetActive(true);
    if (enterPill) enterPill->SetActive(false);
    if (progressBar_) progressBar_->SetActive(false);
    if (starIcon_) starIcon_->SetActive(true);
    if (starsToUnlockChampionText) {
      starsToUnlockChampionText->text = std::to_string(threshold);
      starsToUnlockChampionText->rightToLeft = false;
      // The number moves 30 units aside to make room for the star, to the other side for
      // right-to-left. The progress text below returns to the centre because the star is hidden
      // there.
      starsToUnlockChampionText->node()->rect.anchoredPosition = {ui::RightToLeftLayout() ? -30.f : 30.f, 0};
    }
    return;
  }
  if (!set || !set->championObject) {
    if (starBG) starBG->SetActive(false);
    if (enterPill) enterPill->SetActive(true);
    return;
  }
  if (starBG) starBG->SetActive(true);
  if (enterPill) enterPill->SetActive(false);
  if (starIcon_) starIcon_->SetActive(false);
  if (progressBar_) progressBar_->SetActive(true);
  const ChampionObject& quiz = *set->championObject;
  const auto& questions = quiz.levelProgress.levels;
  const int32_t total = int32_t(questions.size());
  // The bar is filled from the questions marked isDone, while the text and the choice further down
  // use questionSolved. With 3 of 12 marked the fill is 0.25; an empty list gives 0 instead of
  // dividing by zero, and a fill of 0 is hidden.
  const int32_t done = int32_t(std::count_if(questions.begin(), questions.end(), [](const QuestionProgress& q) { return q.isDone; }));
  if (progressFill) {
    const float share = total > 0 ? float(done) / float(total) : 0;
    progressFill->fillAmount = share;
    progressFill->node()->SetActive(share > 0);
  }
  if (starsToUnlockChampionText) {
    starsToUnlockChampionText->text = std::to_string(quiz.questionSolved) + "/" + std::to_string(total);
    starsToUnlockChampionText->rightToLeft = false;
    starsToUnlockChampionText->node()->rect.anchoredPosition = {0, 0};
  }
  // An unfinished quiz makes the tap continue the round. A finished one whose prize is still owed
  // opens the quiz screen by itself at the end of the frame, since this method also runs from
  // OnShow, while the levels screen is just coming up. The call is bound to this node, so hiding
  // the entry cancels it.
  if (quiz.questionSolved < total) {
    isNeedToEnterGame = true;
  } else if (quiz.needsToTakePrize) {
    Utilities::WaitFrameFunction(node(), [] {
      if (MainMenuController* menu = Session().mainMenuController) menu->GoToScreen(Screens::championQuiz);
    });
  }
}

void ChampionButton::ButtonClick() {
  SoundController::PlaySound(SoundController::kClick);
  MainMenuController* menu = Session().mainMenuController;
  // A missing helper counts as no internet, so the tap stops at the window.
  const InternetState state = Session().gameHelper ? Session().gameHelper->internetState : InternetState::noInternet;
  if (state != InternetState::yesApi) {
    if (Session().popUpManager) Session().popUpManager->OpenNoInternetPopUp(nullptr);
    return;
  }
  if (!menu) return;
  if (isNeedToEnterGame) {
    // Raised before the screen change, so it is already set when the question round comes up.
    menu->isChampionEnter = true;
    menu->GoToScreen(Screens::gamePlay);
  } else {
    menu->GoToScreen(Screens::championQuiz);
  }
}

}  // namespace zintora
