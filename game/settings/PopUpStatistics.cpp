/*
 * Shows the player's figures in seven rows of label and value. Create lays out the rows and keeps
 * pointers to their empty texts; SetUp then translates the labels, has ComputeStatistics work out
 * the numbers and writes them in. The window only reads the game data, and the values are a
 * snapshot taken in SetUp that later changes do not update.
 */
#include "game/settings/PopUpStatistics.h"

#include <string>

#include "engine/Button.h"
#include "engine/Node.h"
#include "engine/Services.h"
#include "engine/Text.h"
#include "game/data/GameData.h"
#include "game/data/Utilities.h"
#include "game/locale/Languagecontroller.h"
#include "game/settings/GameStatistics.h"
#include "game/shell/Ui.h"

namespace zintora {
using namespace engine;
using L = Languagecontroller;

namespace {

// This is the distance from one row to the next, not the panel's height: panels are 16 shorter,
// which leaves a gap of that size between them.
constexpr float kRowHeight = 112;
constexpr float kFirstRowY = -250;

// One line: the label towards the reading start, the value towards the end.
void Row(Node* w, int index, Text** label, Text** value, bool rtl) {
  // Offsets run downwards from the top anchor, so y is negative and falls with the index: row 0 is
  // at -250, row 1 at -362 and row 6 at -922.
  const float y = kFirstRowY - float(index) * kRowHeight;
  // Even rows take the background colour and odd ones the card's, so that neighbouring rows can be
  // told apart.
  Node* row = ui::Panel(w, "row" + std::to_string(index), {0.5f, 1}, {780, kRowHeight - 16},
                        index % 2 == 0 ? ui::kBackground : ui::kCard, 26, {0, y});
  ui::TextOptions lo;
  lo.fontSize = 40;
  lo.hAlign = rtl ? HAlign::Right : HAlign::Left;
  lo.wrap = false;
  *label = ui::AddText(row, "label", {rtl ? 1.f : 0.f, 0.5f}, {540, 84}, "", lo, {rtl ? -300.f : 300.f, 0});
  // The value mirrors the label in anchor, offset and alignment, so the two always sit at opposite
  // ends of the row. Their widths, 540 and 200, together stay below the row's 780.
  ui::TextOptions vo;
  vo.fontSize = 46;
  vo.color = ui::kTopBar;
  vo.hAlign = rtl ? HAlign::Left : HAlign::Right;
  vo.wrap = false;
  *value = ui::AddText(row, "value", {rtl ? 0.f : 1.f, 0.5f}, {200, 84}, "", vo, {rtl ? 130.f : -130.f, 0});
}

}  // namespace

PopUp* PopUpStatistics::Create(Node* popUpParent) {
  auto* p = PopUp::CreateWindow<PopUpStatistics>(popUpParent, "PopUpStatistics", {900, 1280});
  p->settingsTitle = p->AddHeader();
  p->AddExitButton();
  Node* w = p->window;
  const int lang = CurrentLanguage();
  // The direction is settled here, while the rows are built. SetUp fills in texts only and does
  // not move anything.
  const bool rtl = lang == L::kHebrew || lang == L::kArabic;
  // The index fixes a row's place and colour, so each must be used once and without gaps. A new
  // row also needs its label and value filled in SetUp, and room above the back button.
  Row(w, 0, &p->settings_statistics_total_questions, &p->totalQuestionsAmount, rtl);
  Row(w, 1, &p->settings_statistics_solved, &p->solveAmount, rtl);
  Row(w, 2, &p->settings_statistics_unsolved, &p->UnSolveAmount, rtl);
  Row(w, 3, &p->settings_statistics_game_progress, &p->gameProgressAmount, rtl);
  Row(w, 4, &p->settings_statistics_hints_used, &p->totalHintUsedAmount, rtl);
  Row(w, 5, &p->settings_statistics_fails, &p->totalFailsAmount, rtl);
  Row(w, 6, &p->settings_statistics_levels_completed, &p->levelsCompletedAmount, rtl);
  ui::ButtonStyle s;
  s.face = ui::kBlue;
  Button* back = ui::RoundButton(w, "backButton", {0.5f, 0}, {480, 140}, "", s, {0, 120});
  p->settings_statistics_back_button = ui::ButtonLabel(back);
  back->AddListener([p] { p->ClosePopUp(); });
  return p;
}

void PopUpStatistics::SetUp() {
  L::Localize(*settingsTitle, L::settings_statistics);
  L::Localize(*settings_statistics_total_questions, L::settings_statistics_total_questions);
  L::Localize(*settings_statistics_solved, L::settings_statistics_solved);
  L::Localize(*settings_statistics_unsolved, L::settings_statistics_unsolved);
  L::Localize(*settings_statistics_game_progress, L::settings_statistics_game_progress);
  L::Localize(*settings_statistics_hints_used, L::settings_statistics_hints_used);
  L::Localize(*settings_statistics_fails, L::settings_statistics_fails);
  L::Localize(*settings_statistics_levels_completed, L::settings_statistics_levels_completed);
  L::Localize(*settings_statistics_back_button, L::settings_statistics_back_button);

  // With no current set the set's figures are all zero, while hints used and fails still come from
  // GameData.
  const GameStatistics s = ComputeStatistics(Utilities::GetCurrentDataBase(), GameData::Instance());
  std::string separator = ".";
  // The dot remains when there is no device service. FormatProgress also falls back to it if the
  // device returns an empty separator.
  if (auto& device = Services::Get().device) separator = device->DecimalSeparator();
  totalQuestionsAmount->text = std::to_string(s.totalQuestions);
  solveAmount->text = std::to_string(s.solved);
  UnSolveAmount->text = std::to_string(s.unsolved);
  // Three solved out of eight is 37.5, shown as "37,5%" where the device uses a comma. The percent
  // sign is added after the number in every language.
  gameProgressAmount->text = FormatProgress(s.progressPercent, separator) + "%";
  totalHintUsedAmount->text = std::to_string(s.hintsUsed);
  totalFailsAmount->text = std::to_string(s.fails);
  levelsCompletedAmount->text = std::to_string(s.levelsCompleted);
}

}  // namespace zintora
