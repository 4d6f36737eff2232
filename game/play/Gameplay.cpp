// The coordinator: choosing the question, opening it in each part, and what hiding the screen
// settles and undoes.
#include "game/play/Gameplay.h"

#include "game/rewards/PopUpWatchVideo.h"

#include <algorithm>
#include <string>
#include <tuple>

#include "engine/Node.h"
#include "engine/Text.h"
#include "engine/World.h"
#include "game/data/GameData.h"
#include "game/data/Utilities.h"
#include "game/locale/Languagecontroller.h"
#include "game/play/GameplayFinish.h"
#include "game/play/GameplayHearts.h"
#include "game/play/GameplayHints.h"
#include "game/play/GameplayRound.h"
#include "game/shell/MainMenuController.h"

namespace zintora {
using namespace engine;

namespace {

// True for an empty string as well, so a missing title and one made of spaces are treated alike.
bool IsBlank(std::string_view s) {
  return std::all_of(s.begin(), s.end(), [](unsigned char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; });
}

}  // namespace

void Gameplay::Awake() {
  Session().gameplay = this;
  // A stage bonus of the video offer pays hints: the round on screen shows them at once.
  PopUpWatchVideo::FreeHintsChanged().Connect(node(), [this] {
    // A hidden screen can skip the refresh, because InitLevel calls HintHandle when a question is
    // next opened.
    if (node()->ActiveInHierarchy()) hints().HintHandle();
  });
  ClearRound();
}

void Gameplay::OnDestroy() {
  // Only the registered instance clears the pointer, so a newer Gameplay that has already taken
  // its place stays registered.
  if (Session().gameplay == this) Session().gameplay = nullptr;
}

void Gameplay::OnShow() {
  if (!round_->view.keyboard) return;  // not built yet
  ChooseQuestion();
}

void Gameplay::OnHide() {
  if (!round_->view.keyboard) return;
  // What a timed step would still have done to the records must not be lost with the screen.
  round_->FinishWrongAttempt();
  // Pays the plain amount without the multiplier. It has to come before ClearRound, whose call to
  // GameplayFinish::Clear drops the pending flag without paying.
  if (finish_->giftPending()) finish_->GetCoinsClaim(finish_->coinsAnountPresent);
  ClearRound();
}

void Gameplay::ClearRound() {
  World& w = World::Get();
  // Timed steps and tweens stop first, so none of them can act on parts that are already cleared.
  w.scheduler().StopAll(node());
  w.tweens().KillAll(node());
  finish_->Clear();
  round_->Clear();
  hearts_->Clear();
}

// Tries three sources in turn: the per-language titles of a VIP level or of a level that has its
// own title, then the plain title, and last the translated level text with the level's number.
void Gameplay::ApplyLevelTitle(Text& text, const LevelProgress& level) {
  using L = Languagecontroller;
  const int language = CurrentLanguage();
  text.characterSpacing = 0;
  // Bonus levels, and extra levels that carry their titles per language.
  if (level.titleLang && (level.isVip || !IsBlank(level.title))) {
    const std::string code(L::Text(L::language_code, language));
    if (const std::string* title = level.titleLang->Find(code)) {
      L::Apply(text, L::Prepare(*title, language));
      // Set again after Apply, so these titles end up with no extra spacing whatever Apply chose.
      text.characterSpacing = 0;
    } else {
      // With no title in the player's language the English one is used, or an empty text if that
      // is missing too; both are shown left to right.
      const std::string* en = level.titleLang->Find("en");
      text.text = en ? *en : std::string();
      text.rightToLeft = text.bidi = false;
    }
    return;
  }
  if (!IsBlank(level.title)) {
    text.text = level.title;
    // A plain title does not say which language it is in, so its direction follows the content's
    // country code: right to left for IL, left to right otherwise.
    text.rightToLeft = GameData::Instance().extraCountryCode == "IL";
    text.bidi = false;
    return;
  }
  LocalizedText t = L::Localize(L::level_title, " " + std::to_string(level.levelNum), language);
  t.text = L::FixRTLNumbers(t.text, language);
  L::Apply(text, t);
}

void Gameplay::ChooseQuestion() {
  hearts_->LocalizeTexts();
  finish_->LocalizeTexts();
  auto* mm = Session().mainMenuController;
  LevelsDataBase* set = Utilities::GetCurrentDataBase();
  // Reset before the early returns below, so a failed choice leaves questionProgress null and
  // never the previous question.
  levelProgress = nullptr;
  questionProgress = nullptr;
  levelHold_.Release();
  if (!set) return;
  Text* title = round_->view.title;
  if (mm && mm->isChampionEnter && set->championObject) {
    isChampionNow = true;
    levelProgress = &set->championObject->levelProgress;
    for (auto& q : levelProgress->levels)
      if (!q.isDone) {
        questionProgress = &q;
        break;
      }
    // When the whole quiz is solved, its last question is opened, so the screen still has
    // something to show.
    if (!questionProgress && !levelProgress->levels.empty()) questionProgress = &levelProgress->levels.back();
    if (title) Languagecontroller::Localize(*title, Languagecontroller::champions_quiz_title);
  } else {
    isChampionNow = false;
    const int32_t li = mm ? mm->currentLevelIndex : 0, qi = mm ? mm->currentCelebIndex : 0;
    // The indices come from the menu and not from this set, so they are checked against its size
    // before use.
    if (li < 0 || li >= int32_t(set->levelProgresses.size())) return;
    std::tie(levelProgress, levelHold_) = set->levelProgresses.Held(set->levelProgresses[li]);
    if (qi < 0 || qi >= int32_t(levelProgress->levels.size())) return;
    questionProgress = &levelProgress->levels[qi];
    if (title) ApplyLevelTitle(*title, *levelProgress);
  }
  if (questionProgress) InitLevel();
}

// The round opens last, when the other parts are already set for the new question.
void Gameplay::InitLevel() {
  finish_->Open();
  hearts_->Open();
  hints_->HintHandle();
  round_->Open();
}

}  // namespace zintora
