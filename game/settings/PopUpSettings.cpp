/*
 * Builds the settings window, draws its switches from the saved flags and carries out its taps.
 * Create lays out the controls with empty labels and connects them to methods; SetUp then fills in
 * the texts and calls ShowSwitches. A tap on a switch flips its flag in GameData and calls
 * ShowSwitches again, so the flags alone decide what is shown. Buttons leading to another window
 * open that one and then close this one.
 */
#include "game/settings/PopUpSettings.h"

#include <string>

#include "engine/Button.h"
#include "engine/Image.h"
#include "engine/Node.h"
#include "engine/Services.h"
#include "engine/Text.h"
#include "game/content/GameHelperRun.h"
#include "game/data/GameData.h"
#include "game/data/Utilities.h"
#include "game/locale/Languagecontroller.h"
#include "game/locale/ui/PopUpLanguages.h"
#include "game/notify/FirebaseNotificationController.h"
#include "game/rating/PopUpRateUs.h"
#include "game/settings/SettingsArt.h"
#include "game/shell/MusicBackround.h"
#include "game/shell/PopUpManager.h"
#include "game/shell/SoundController.h"
#include "game/shell/SvgIcon.h"
#include "game/shell/Ui.h"
#include "game/shell/UiEffects.h"

namespace zintora {
using namespace engine;
using L = Languagecontroller;

namespace {

// The controls hang from the top edge at fixed offsets, the lowest at -1590, so a further row
// needs a taller card and new offsets for what is below it.
constexpr Vec2 kCard{960, 1625};
constexpr float kRowWidth = 840;

// Create uses this to order the buttons and ShowSwitches to mirror the rows; a new right-to-left
// language has to be added here for both.
bool RightToLeftLanguage() {
  int lang = CurrentLanguage();
  return lang == L::kHebrew || lang == L::kArabic;
}

// Green and the sound-on art are only starting looks for all three picture switches; ShowSwitches
// sets the real face and icon, which is why the icon is handed back to the caller.
Button* PictureSwitch(Node* w, const std::string& name, float x, Image** icon) {
  ui::ButtonStyle s;
  s.face = ui::kGreen;
  s.cornerRadius = 48;
  s.edgeDepth = 10;
  Button* b = ui::RoundButton(w, name, {0.5f, 1}, {240, 190}, "", s, {x, -315});
  *icon = ui::SvgIcon(b->node(), "icon", art::kSoundOn, {0.5f, 0.5f}, {110, 110}, ui::kTextLight, {0, 5});
  return b;
}

// Builds one settings line with its switch drawn as off. ShowToggle later sets the colour, the
// knob and the side each part stands on, so the positions here are just the left-to-right start.
PopUpSettings::Toggle LabelledSwitch(Node* w, const std::string& name, float y) {
  PopUpSettings::Toggle t;
  Node* row = ui::Panel(w, name + "Row", {0.5f, 1}, {kRowWidth, 110}, ui::kBackground, 30, {0, y});
  ui::TextOptions o;
  o.fontSize = 42;
  o.hAlign = HAlign::Left;
  o.wrap = false;
  t.label = ui::AddText(row, "label", {0, 0.5f}, {590, 96}, "", o, {325, 0});
  Node* track = ui::Panel(row, name, {1, 0.5f}, {150, 80}, ui::kGrey, 40, {-100, 0});
  t.track = track->GetBehaviour<Image>();
  t.knob = ui::Panel(track, "knob", {0.5f, 0.5f}, {64, 64}, ui::kCard, 32, {-35, 0});
  // The knob lies over the track that carries the button, so it is kept out of hit testing and a
  // tap on it still reaches the switch.
  t.knob->GetBehaviour<Image>()->raycastTarget = false;
  t.button = track->AddBehaviour<Button>();
  // The whole row is a tap target, as players expect of a settings line.
  row->AddBehaviour<Button>()->AddListener([b = t.button] { b->Click(); });
  return t;
}

// Sets every position from scratch for the given direction, so it can be called again after any
// change and leaves nothing from the earlier state.
void ShowToggle(const PopUpSettings::Toggle& t, bool on, bool rtl) {
  if (!t.track) return;
  t.track->color = on ? ui::kGreen : ui::kGrey;
  // The knob sits towards the reading end when on.
  float x = on ? 35.f : -35.f;
  // On is +35 in a left-to-right language and -35 in a right-to-left one; off is the opposite.
  t.knob->rect.anchoredPosition = {rtl ? -x : x, 0};
  // Mirror the row for right-to-left languages: label on the right, switch on the left.
  Node* row = t.track->node()->parent();
  Node* track = t.track->node();
  // Mirroring needs both the anchor and the sign changed: a switch 100 units in from the right
  // edge becomes one 100 units in from the left. Changing only one would push it out of the row.
  track->rect.anchorMin = track->rect.anchorMax = {rtl ? 0.f : 1.f, 0.5f};
  track->rect.anchoredPosition = {rtl ? 100.f : -100.f, 0};
  if (t.label) {
    Node* label = t.label->node();
    label->rect.anchorMin = label->rect.anchorMax = {rtl ? 1.f : 0.f, 0.5f};
    label->rect.anchoredPosition = {rtl ? -325.f : 325.f, 0};
    t.label->hAlign = rtl ? HAlign::Right : HAlign::Left;
  }
  (void)row;
}

// The label starts empty and is handed back so that SetUp can fill it in. It may shrink to size
// 20, which leaves room for longer translations on a button of fixed size.
Button* NavButton(Node* w, const std::string& name, Vec2 offset, Vec2 size, Color face, Text** label) {
  ui::ButtonStyle s;
  s.face = face;
  s.fontSize = 42;
  s.cornerRadius = 34;
  s.edgeDepth = 9;
  Button* b = ui::RoundButton(w, name, {0.5f, 1}, size, "", s, offset);
  *label = ui::ButtonLabel(b);
  (*label)->autoSize = true;
  (*label)->minSize = 20;
  return b;
}

Button* LinkButton(Node* w, const std::string& name, Vec2 offset, Text** label) {
  Node* n = w->AddChild(name);
  n->rect.Place({0.5f, 1}, {410, 90}, offset);
  // The fully transparent image gives the link a tap area of 410 by 90 without drawing a button
  // face.
  n->AddBehaviour<Image>()->color = {0, 0, 0, 0};
  auto* b = n->AddBehaviour<Button>();
  ui::TextOptions o;
  o.fontSize = 36;
  o.color = ui::kTopBar;
  o.wrap = false;
  *label = ui::FillText(n, "label", "", o, 8);
  return b;
}

}  // namespace

PopUp* PopUpSettings::Create(Node* popUpParent) {
  auto* p = PopUp::CreateWindow<PopUpSettings>(popUpParent, "PopUpSettings", kCard);
  // These two colours are for the picture switches; the labelled ones take theirs in ShowToggle.
  // They have to be set before ShowSwitches first runs.
  p->onButton = ui::kGreen;
  p->OffButton = ui::kGrey;
  p->settings_title = p->AddHeader();
  p->AddExitButton();
  Node* w = p->window;
  // Rows of buttons read from the right in right-to-left languages.
  const float dir = RightToLeftLanguage() ? -1.f : 1.f;

  // The factor flips the outer two: sound stands at -290, or at +290 in a right-to-left language,
  // while music stays in the middle.
  p->soundButton = PictureSwitch(w, "soundButton", -290 * dir, &p->soundIconImage);
  p->musicButton = PictureSwitch(w, "musicButton", 0, &p->musicIconImage);
  p->vibrationButton = PictureSwitch(w, "vibrationButton", 290 * dir, &p->vibrationIconImage);
  p->soundButton->AddListener([p] { p->SoundClick(); });
  p->musicButton->AddListener([p] { p->MusicClick(); });
  p->vibrationButton->AddListener([p] { p->VibrationClick(); });

  p->colorBlindSwitch = LabelledSwitch(w, "colorBlindSwitch", -490);
  p->reducedMotionSwitch = LabelledSwitch(w, "reducedMotionSwitch", -615);
  p->bigTextSwitch = LabelledSwitch(w, "bigTextSwitch", -740);
  p->colorBlindSwitch.button->AddListener([p] { p->ColorBlindClick(); });
  p->reducedMotionSwitch.button->AddListener([p] { p->ReducedMotionClick(); });
  p->bigTextSwitch.button->AddListener([p] { p->BigTextClick(); });
  p->shareUsageSwitch = LabelledSwitch(w, "shareUsageSwitch", -865);
  // LabelledSwitch turns wrapping off, so a long text here can only fit by shrinking, down to size
  // 22.
  p->shareUsageSwitch.label->autoSize = true;
  p->shareUsageSwitch.label->minSize = 22;
  p->shareUsageSwitch.button->AddListener([p] { p->ShareUsageClick(); });

  // Two of these at -215 and +215 leave a gap of 20 and together span 840, the width of the rows
  // above.
  const Vec2 half{410, 130};
  NavButton(w, "languageButton", {-215 * dir, -1010}, half, ui::kBlue, &p->choose_language_title)
      ->AddListener([p] { p->ChooseLanguage(); });
  NavButton(w, "countryButton", {215 * dir, -1010}, half, ui::kBlue, &p->chooseCountryText)
      ->AddListener([p] { p->CountryClick(); });
  NavButton(w, "statisticsButton", {-215 * dir, -1160}, half, ui::kGreen, &p->settings_statistics)
      ->AddListener([p] { p->StatisticClick(); });
  NavButton(w, "rateUsButton", {215 * dir, -1160}, half, ui::kOrange, &p->rate_us)->AddListener([p] { p->RateUs(); });
  NavButton(w, "resetGameButton", {0, -1310}, {kRowWidth, 130}, ui::kRed, &p->settings_reset_game)
      ->AddListener([p] { p->ResetGameClick(); });

  LinkButton(w, "termsOfUseButton", {-215 * dir, -1430}, &p->settings_terms_of_use)->AddListener([p] { p->OpenTermOfUse(); });
  LinkButton(w, "privacyPolicyButton", {215 * dir, -1430}, &p->settings_privacy_policy)
      ->AddListener([p] { p->OpenPrivacyPolicy(); });

  Node* versionNode = w->AddChild("versionButton");
  versionNode->rect.Place({0.5f, 1}, {500, 80}, {0, -1535});
  // As with the links, an invisible image makes the area around the version text tappable.
  versionNode->AddBehaviour<Image>()->color = {0, 0, 0, 0};
  versionNode->AddBehaviour<Button>()->AddListener([p] { p->VersionClickTokenCopy(); });
  ui::TextOptions vo;
  vo.fontSize = 34;
  vo.color = ui::kTextMuted;
  vo.wrap = false;
  p->version = ui::FillText(versionNode, "version", "", vo, 4);
  ui::TextOptions co = vo;
  co.color = ui::kGreenDark;
  p->copiedText = ui::AddText(w, "copiedText", {0.5f, 1}, {400, 60}, "", co, {0, -1590});
  // Stays hidden until ShowCopied switches it on.
  p->copiedText->node()->SetActive(false);
  return p;
}

// The texts are used without null checks, so Create must have set every one of them. A new label
// needs a line in both methods.
void PopUpSettings::SetUp() {
  L::Localize(*settings_title, L::settings_title);
  L::Localize(*settings_reset_game, L::settings_reset_game);
  L::Localize(*settings_statistics, L::settings_statistics);
  L::Localize(*settings_privacy_policy, L::settings_privacy_policy);
  L::Localize(*settings_terms_of_use, L::settings_terms_of_use);
  L::Localize(*chooseCountryText, L::choose_country_title);
  L::Localize(*choose_language_title, L::choose_language_title);
  L::Localize(*rate_us, L::rate_us_settings);
  L::Localize(*colorBlindSwitch.label, L::settings_color_blind);
  L::Localize(*reducedMotionSwitch.label, L::settings_reduced_motion);
  L::Localize(*bigTextSwitch.label, L::settings_big_text);
  L::Localize(*shareUsageSwitch.label, L::settings_share_usage);
  L::Localize(*copiedText, L::settings_copied);
  version->text = "V" + Utilities::AppVersion();
  ShowSwitches();
}

// Redraws all seven switches whichever one was tapped, so each click method can end with the same
// call.
void PopUpSettings::ShowSwitches() {
  const GameData& data = GameData::Instance();
  auto picture = [this](Button* b, Image* icon, bool on, const char* onArt, const char* offArt) {
    // Face and icon change together, so a picture switch shows its state by shape as well as by
    // colour.
    ui::SetButtonFace(b, on ? onButton : OffButton);
    ui::SetSvgIcon(icon, on ? onArt : offArt, ui::kTextLight);
  };
  picture(soundButton, soundIconImage, data.isSoundOn, art::kSoundOn, art::kSoundOff);
  picture(musicButton, musicIconImage, data.isMusicOn, art::kMusicOn, art::kMusicOff);
  picture(vibrationButton, vibrationIconImage, data.isVibrationOn, art::kVibrationOn, art::kVibrationOff);
  const bool rtl = RightToLeftLanguage();
  ShowToggle(colorBlindSwitch, data.isColorBlindOn, rtl);
  ShowToggle(reducedMotionSwitch, data.isReducedMotionOn, rtl);
  ShowToggle(bigTextSwitch, data.isBigTextOn, rtl);
  ShowToggle(shareUsageSwitch, data.isShareUsageOn, rtl);
}

// The sound plays before the flag flips; after the flip it would come when sound is already off.
void PopUpSettings::SoundClick() {
  GameData& data = GameData::Instance();
  // The click is heard only when switching off, while sound is still on.
  if (data.isSoundOn) SoundController::PlaySound(SoundController::kClick);
  data.isSoundOn = !data.isSoundOn;
  ShowSwitches();
}

void PopUpSettings::MusicClick() {
  GameData& data = GameData::Instance();
  if (data.isMusicOn) {
    SoundController::PlaySound(SoundController::kClick);
    data.isMusicOn = false;
    if (Session().musicBackround) Session().musicBackround->StopMusic();
  } else {
    // The flag is set before the music starts, so whatever reads it during the call sees the new
    // state. Without a music object the choice is still kept.
    data.isMusicOn = true;
    if (Session().musicBackround) Session().musicBackround->PlayMusic();
  }
  ShowSwitches();
}

void PopUpSettings::VibrationClick() {
  SoundController::PlaySound(SoundController::kClick);
  GameData& data = GameData::Instance();
  data.isVibrationOn = !data.isVibrationOn;
  // Haptics follow the flag at every use; a short one confirms the switch came on.
  if (data.isVibrationOn) Utilities::Haptic(HapticPreset::Selection);
  ShowSwitches();
}

// Only the flag and this window change here; unlike music and usage sharing, no other object is
// told.
void PopUpSettings::ColorBlindClick() {
  SoundController::PlaySound(SoundController::kClick);
  GameData::Instance().isColorBlindOn = !GameData::Instance().isColorBlindOn;
  ShowSwitches();
}

void PopUpSettings::ReducedMotionClick() {
  SoundController::PlaySound(SoundController::kClick);
  GameData::Instance().isReducedMotionOn = !GameData::Instance().isReducedMotionOn;
  ShowSwitches();
}

void PopUpSettings::BigTextClick() {
  SoundController::PlaySound(SoundController::kClick);
  GameData::Instance().isBigTextOn = !GameData::Instance().isBigTextOn;
  ShowSwitches();
}

void PopUpSettings::ShareUsageClick() {
  SoundController::PlaySound(SoundController::kClick);
  GameData& data = GameData::Instance();
  data.isShareUsageOn = !data.isShareUsageOn;
  // The service is told at once of the new choice. It is optional: without one the flag still
  // changes.
  if (auto& analytics = engine::Services::Get().analytics) analytics->SetSharing(data.isShareUsageOn);
  ShowSwitches();
}

// The guard ignores a tap that arrives while the window is already closing, which would otherwise
// open a second window. The four methods below that also leave this window start the same way.
void PopUpSettings::ResetGameClick() {
  if (isClosing()) return;
  if (Session().popUpManager) Session().popUpManager->OpenResetGamePopup();
  ClosePopUp();
}

void PopUpSettings::StatisticClick() {
  if (isClosing()) return;
  if (Session().popUpManager) Session().popUpManager->OpenStatisticsPopup();
  ClosePopUp();
}

void PopUpSettings::RateUs() {
  if (isClosing()) return;
  // Opened through its own class, so unlike its neighbours this needs no check for the popup
  // manager.
  PopUpRateUs::Open(0);
  ClosePopUp();
}

void PopUpSettings::ChooseLanguage() {
  if (isClosing()) return;
  if (Session().popUpManager) Session().popUpManager->OpenChangeLanguagePopUp();
  ClosePopUp();
}

void PopUpSettings::CountryClick() {
  if (isClosing()) return;
  if (Session().popUpManager)
    if (PopUpLanguages* languages = Session().popUpManager->OpenLanguagesPopup()) {
      languages->isFromSettings = true;
      languages->canClosePopUp = true;
    }
  ClosePopUp();
}

// The two links leave the settings window open, so they need no closing guard.
void PopUpSettings::OpenTermOfUse() {
  SoundController::PlaySound(SoundController::kClick);
  Utilities::OpenTermOfUse();
}

void PopUpSettings::OpenPrivacyPolicy() {
  SoundController::PlaySound(SoundController::kClick);
  Utilities::OpenPrivacyPolicy();
}

void PopUpSettings::VersionClickTokenCopy() {
  // The push token is what a tester addresses a message to; it is copied once the service has it.
  if (Services::Get().push) {
    SoundController::PlaySound(SoundController::kClick);
    // The token can arrive after this window has gone, so the callback captures nothing and looks
    // up the current popup instead. If that is not a settings window, no message is shown.
    FirebaseNotificationController::GetTokenAsync([] {
      PopUpManager* popUps = Session().popUpManager;
      if (auto* settings = popUps ? dynamic_cast<PopUpSettings*>(popUps->CurrentPopUp()) : nullptr)
        settings->ShowCopied();
    });
    return;
  }
  // Without a push service the install's id is what support asks for.
  std::string id = Session().gameHelperRun ? Session().gameHelperRun->deviceUdid : std::string();
  // The device service is asked only when the run has no id of its own. If both are empty the tap
  // ends without a click sound or a message.
  if (id.empty())
    if (auto& device = Services::Get().device) id = device->DeviceId();
  if (id.empty()) return;
  SoundController::PlaySound(SoundController::kClick);
  if (auto& clipboard = Services::Get().clipboard) clipboard->SetText(id);
  ShowCopied();
}

void PopUpSettings::ShowCopied() {
  if (!copiedText) return;
  // The node is switched on before the wait is hung on it; the message hides again after 1.5
  // seconds.
  copiedText->node()->SetActive(true);
  Utilities::WaitFunction(copiedText->node(), 1.5f, [t = copiedText] { t->node()->SetActive(false); });
}

}  // namespace zintora
