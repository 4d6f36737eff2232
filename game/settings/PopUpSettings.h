// The settings window ("settings"), opened by the top bar's settings button on the levels screen.
// Three picture switches (sound effects, music, haptics) and three labelled switches (colour-blind
// colours, reduced motion, bigger text) change GameData at once; the change reaches the save file
// at the next save. Its buttons lead on to the statistics, the reset, the rating window, the
// language and country choices (each opens its window, then this one closes, so the next shows as
// soon as this one starts to hide) and to the two legal pages; a tap on the version text copies
// the device's push token to the clipboard (the install's id where there is no push service).
//
// Lifecycle: built by Create (the registered template); SetUp localises every text and shows
// each switch's state when the window is first shown.
#pragma once
#include "engine/Geometry.h"
#include "game/shell/PopUp.h"

namespace engine {
class Button;
class Image;
class Node;
class Text;
}  // namespace engine

namespace zintora {

class PopUpSettings : public PopUp {
 public:
  // A labelled on/off switch: the track, its knob and the label.
  struct Toggle {
    engine::Button* button = nullptr;
    engine::Image* track = nullptr;
    engine::Node* knob = nullptr;
    engine::Text* label = nullptr;
  };

  // Switch backgrounds when on and off.
  engine::Color onButton;
  engine::Color OffButton;
  engine::Button* soundButton = nullptr;
  engine::Button* musicButton = nullptr;
  engine::Button* vibrationButton = nullptr;
  engine::Image* soundIconImage = nullptr;
  engine::Image* musicIconImage = nullptr;
  engine::Image* vibrationIconImage = nullptr;
  Toggle colorBlindSwitch, reducedMotionSwitch, bigTextSwitch, shareUsageSwitch;

  engine::Text* settings_title = nullptr;
  engine::Text* settings_reset_game = nullptr;
  engine::Text* settings_statistics = nullptr;
  engine::Text* settings_privacy_policy = nullptr;
  engine::Text* settings_terms_of_use = nullptr;
  engine::Text* chooseCountryText = nullptr;
  engine::Text* choose_language_title = nullptr;
  engine::Text* rate_us = nullptr;
  engine::Text* version = nullptr;
  engine::Text* copiedText = nullptr;

  void SoundClick();
  void MusicClick();
  void VibrationClick();
  void ColorBlindClick();
  void ReducedMotionClick();
  void BigTextClick();
  // Off also empties what waits to be sent.
  void ShareUsageClick();
  void ResetGameClick();
  void StatisticClick();
  void RateUs();
  void ChooseLanguage();
  void CountryClick();
  void OpenTermOfUse();
  void OpenPrivacyPolicy();
  void VersionClickTokenCopy();
  // The "copied" note under the version text, for a moment.
  void ShowCopied();

  static PopUp* Create(engine::Node* popUpParent);

 protected:
  void SetUp() override;

 private:
  void ShowSwitches();
};

}  // namespace zintora
