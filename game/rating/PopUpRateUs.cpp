/*
 * Builds the rating window and takes the player from choosing stars to submitting. Open shows it
 * through the pop-up manager, SetUp puts it in its starting state with submit disabled and the
 * ways out hidden, and a tap on a star enables submit. SubmitClick records the rating and then
 * either closes the window or runs ReviewFlow behind the loader, closing when that ends. The
 * submitted_ flag locks the rating from then on.
 */
#include "game/rating/PopUpRateUs.h"

#include "engine/Signal.h"
#include "engine/Button.h"
#include "engine/Image.h"
#include "engine/Node.h"
#include "engine/Text.h"
#include "game/analytics/EventsManager.h"
#include "game/data/FireStoreData.h"
#include "game/data/GameData.h"
#include "game/locale/Languagecontroller.h"
#include "game/rating/RateUsStars.h"
#include "game/rating/ReviewFlow.h"
#include "game/shell/PopUpManager.h"
#include "game/shell/Ui.h"
#include "game/shell/UiEffects.h"

namespace zintora {
using namespace engine;
using L = Languagecontroller;

namespace {
// White at 45% opacity marks the submit label as inactive until StarClick gives it the full
// colour.
const Color kSubmitDimmed = ui::Rgb(255, 255, 255, 0.45f);
}

PopUpRateUs* PopUpRateUs::Open(float secToExitApear) {
  if (!Session().popUpManager) return nullptr;
  auto* p = Session().popUpManager->ShowAs<PopUpRateUs>(PopUpManager::kRateUs);
  // The delay is set only after ShowAs returns, so SetUp must run later than this. Otherwise it
  // would read the default 0 and show the exit buttons at once.
  if (p) p->secToExitApear = secToExitApear;
  return p;
}

PopUp* PopUpRateUs::Create(Node* popUpParent) {
  auto* p = PopUp::CreateWindow<PopUpRateUs>(popUpParent, "PopUpRateUs", {900, 1080});
  // Blocks closing by the back key as well while the exit buttons are hidden; ShowExitButtons
  // lifts this.
  p->canClosePopUp = false;
  p->rate_us_title = p->AddHeader();
  p->exitButton = p->AddExitButton();
  Node* w = p->window;
  ui::TextOptions o;
  o.fontSize = 50;
  p->rate_us_description1 = ui::AddText(w, "rate_us_description1", {0.5f, 1}, {780, 130}, "", o, {0, -270});
  ui::TextOptions name = o;
  name.fontSize = 64;
  name.color = ui::kTopBar;
  name.wrap = false;
  p->rate_us_description2 = ui::AddText(w, "rate_us_description2", {0.5f, 1}, {780, 90}, "", name, {0, -385});
  p->starAnimator = RateUsStars::Build(w, {0, 20}, 130, 150);
  p->starAnimator->onStar = [p](int n) { p->StarClick(n); };

  ui::ButtonStyle green;
  green.face = ui::kGreen;
  p->submitButton = ui::RoundButton(w, "submitButton", {0.5f, 0}, {560, 140}, "", green, {0, 300});
  p->rate_us_button_yes = ui::ButtonLabel(p->submitButton);
  p->submitButton->AddListener([p] { p->SubmitClick(); });
  ui::ButtonStyle grey;
  grey.face = ui::kGrey;
  grey.fontSize = 44;
  p->notThanksButton = ui::RoundButton(w, "notThanksButton", {0.5f, 0}, {420, 110}, "", grey, {0, 130});
  p->rate_us_button_no = ui::ButtonLabel(p->notThanksButton);
  p->notThanksButton->AddListener([p] { p->ClosePopUp(); });

  // The busy indicator covers the card while the review steps run.
  p->loader = ui::Fill(w, "loader", ui::Rgb(255, 255, 255, 0.85f));
  p->loader->GetBehaviour<Image>()->cornerRadius = ui::kCardRadius;
  ui::TextOptions dots;
  dots.fontSize = 90;
  dots.color = ui::kTopBar;
  ui::AddText(p->loader, "dots", {0.5f, 0.5f}, {400, 140}, "• • •", dots);
  p->loader->SetActive(false);
  return p;
}

void PopUpRateUs::SetUp() {
  L::Localize(*rate_us_title, L::rate_us_title);
  L::Localize(*rate_us_description1, L::rate_us_description1);
  L::Localize(*rate_us_description2, L::rate_us_description2);
  L::Localize(*rate_us_button_no, L::rate_us_button_no);
  L::Localize(*rate_us_button_yes, L::rate_us_button_submit);
  starAnimator->MirrorForDevice();
  submitButton->interactable = false;
  rate_us_button_yes->color = kSubmitDimmed;
  exitButton->node()->SetActive(false);
  notThanksButton->node()->SetActive(false);
  // A delay of 0 or less, such as the 0 passed by the inline card, shows the buttons without a
  // timer.
  if (secToExitApear <= 0)
    ShowExitButtons();
  else
    Utilities::WaitFunction(node(), secToExitApear, [this] { ShowExitButtons(); });
}

void PopUpRateUs::ShowExitButtons() {
  // The timer can fire after a submitted rating has already started closing the window.
  if (isClosing()) return;
  exitButton->node()->SetActive(true);
  notThanksButton->node()->SetActive(true);
  // From now on the back key may close the window too.
  canClosePopUp = true;
}

// The player may change the choice until it is submitted; the last tap counts.
void PopUpRateUs::StarClick(int32_t amount) {
  if (submitted_) return;
  starAmount = amount;
  starAnimator->Fill(amount);
  rate_us_button_yes->color = ui::kTextLight;
  submitButton->interactable = true;
}

void PopUpRateUs::SubmitClick() {
  if (submitted_ || starAmount <= 0 || isClosing()) return;
  submitted_ = true;
  submitButton->interactable = false;
  // Stored and logged before the minimum is tested, so a low rating counts as given too. With a
  // minimum of 4, for instance, 3 stars close the window here and 4 go on to the review.
  GameData::Instance().isRateUs = true;
  EventsManager::LogEventRateUs(starAmount);
  if (starAmount < FireStoreData::Instance().minimumRateUsStars) {
    ClosePopUp();
    return;
  }
  loader->SetActive(true);
  // Moves the loader above its siblings so that it covers the stars and buttons.
  loader->SetAsLastSibling();
  // The callback uses this window, so it is bound to the window's node in case the node goes
  // before the review steps end.
  ReviewFlow::Run(engine::BindToOwner(node(), [this] {
    loader->SetActive(false);
    ClosePopUp();
  }));
}

}  // namespace zintora
