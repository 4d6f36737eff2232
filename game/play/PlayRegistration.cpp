/*
 * Connects the question round to the shell by registering its screen builder, its pop-ups and two
 * hooks, and can open a chosen question at start from an environment variable. The hooks look up
 * the current round through Session() on each call, so they can be registered before a round
 * exists. Two further functions derive a right and a wrong answer from the question on screen.
 */
#include "game/play/PlayRegistration.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "engine/Node.h"
#include "engine/World.h"
#include "game/data/TextCodec.h"
#include "game/play/Gameplay.h"
#include "game/play/GameplayHints.h"
#include "game/play/GameplayRound.h"
#include "game/play/WordleGame.h"
#include "game/play/PopUpOutOfHearts.h"
#include "game/rewards/PopUpNoAds.h"
#include "game/rewards/PopUpWatchVideo.h"
#include "game/shell/MainMenuController.h"
#include "game/shell/MainScene.h"
#include "game/shell/PopUp.h"
#include "game/shell/PopUpManager.h"
#include "game/shell/ShellHooks.h"

namespace zintora {

void RegisterQuestionRound() {
  MainMenuController::RegisterScreen(Screens::gamePlay, BuildGameplayScreen);
  PopUpManager::RegisterTemplate(std::string(PopUpManager::kOutOfHearts), PopUpOutOfHearts::Create);
  RegisterRewardedVideoPopUps();
  // A back tap in a champion question only asks to quit while it can still be played.
  ShellHooks::Get().championQuestionInPlay = [] {
    // No round, or a round without a progress record, counts as not in play.
    const QuestionProgress* q = Session().gameplay ? Session().gameplay->questionProgress : nullptr;
    return q && !q->isDone && q->lifeNum > 0;
  };
  // Returning true reports the back tap as used, which happens only while the visible round shows
  // its big image.
  ShellHooks::Get().screenBack = [] {
    Gameplay* g = Session().gameplay;
    if (!g || !g->round().isBigImageMode || !g->node()->ActiveInHierarchy()) return false;
    g->round().ImageClick();
    return true;
  };

  // "3,5" gives level 3 and question 5, "3" alone gives question 0, and text that is not a number
  // reads as 0.
  if (const char* open = std::getenv("ZINTORA_OPEN_QUESTION")) {
    std::string request(open);
    const size_t comma = request.find(',');
    const int level = std::atoi(request.substr(0, comma).c_str());
    const int question = comma == std::string::npos ? 0 : std::atoi(request.substr(comma + 1).c_str());
    // The numbers are captured by value because the step outlives this block.
    AddMainSceneStep([level, question](engine::Node* root) {
      // After the controller's start-of-scene checks, which run in the first frame.
      engine::World::Get().scheduler().After(root, 0, [level, question] {
        if (auto* mm = Session().mainMenuController) {
          mm->currentLevelIndex = level;
          mm->currentCelebIndex = question;
          mm->GoToScreen(Screens::gamePlay);
        }
      });
    });
  }
}

// Spaces are left out, so "AB CD" comes back as "ABCD"; the result is empty when no question is on
// screen.
std::string OpenQuestionAnswer() {
  Gameplay* round = Session().gameplay;
  if (!round || !round->node()->ActiveInHierarchy() || !round->questionProgress) return "";
  std::u16string letters;
  for (char16_t c : round->round().attempt().answer())
    if (c != u' ') letters.push_back(c);
  return text::Utf16ToUtf8(letters);
}

std::string OpenQuestionWrongAnswer() {
  std::u16string letters = text::Utf8ToUtf16(OpenQuestionAnswer());
  // This also stops the empty answer, for which begin() + 1 below would be out of range.
  if (letters.size() < 2) return "";
  // The same letters turned by one: all on the keyboard, and a wrong row unless all are alike.
  std::rotate(letters.begin(), letters.begin() + 1, letters.end());
  return text::Utf16ToUtf8(letters);
}

}  // namespace zintora
