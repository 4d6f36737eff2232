/*
 * Builds the question grid and its cells, and keeps both in step with the level selected in the
 * main menu. OnShow finds that level in the current content set, refreshes the header, then has
 * LoadCells match the number of cells to the questions and bind each cell to its question. Build
 * leaves a cell blank; its picture, done state and tap handler come from LoadCells. A tap hands
 * the question's address to CelebClick, which turns it into an index for the menu and switches to
 * the round, so the level's questions must stay at the same addresses while the grid is in use.
 */
#include "game/levels/CelebScreen.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "engine/Button.h"
#include "engine/Image.h"
#include "engine/LayoutGroup.h"
#include "engine/Node.h"
#include "engine/ScrollRect.h"
#include "engine/Text.h"
#include "engine/World.h"
#include "game/content/ImagesData.h"
#include "game/data/GameData.h"
#include "game/data/Utilities.h"
#include "game/levels/CelebCell.h"
#include "game/levels/TutorialFinger.h"
#include "game/play/Gameplay.h"
#include "game/shell/MainMenuController.h"
#include "game/shell/SoundController.h"
#include "game/shell/Ui.h"

namespace zintora {
using namespace engine;

namespace {
// The header card is 40 shorter than this: 170 high and centred 105 below the top, it covers 20 to
// 190 and leaves a gap of 20 above and below.
constexpr float kHeaderHeight = 210;
// Three cells and two gaps take 3 * 318 + 2 * 28 = 1010, about the width of the 1008 header card.
constexpr float kCellSize = 318;
constexpr float kCellSpacing = 28;

ui::TextOptions Opt(float size, Color color) {
  ui::TextOptions o;
  o.fontSize = size;
  o.color = color;
  o.wrap = false;
  return o;
}
}  // namespace

CelebCell* CelebCell::Build(Node* content, const std::string& name) {
  Node* cell = content->AddChild(name);
  cell->rect.Place({0, 1}, {kCellSize, kCellSize});
  auto* c = cell->AddBehaviour<CelebCell>();
  Node* shadow = ui::Panel(cell, "shadow", {0.5f, 0.5f}, {kCellSize - 8, kCellSize - 8}, ui::kCardShadow, 40, {0, -10});
  // The shadow, the logo and the done mark's ring and disc are taken out of hit testing so that
  // they do not catch the tap meant for the cell's button.
  shadow->GetBehaviour<Image>()->raycastTarget = false;
  Node* card = ui::Panel(cell, "card", {0.5f, 0.5f}, {kCellSize - 8, kCellSize - 8}, ui::kCard, 38);
  c->frame = card->GetBehaviour<Image>();
  Node* logo = card->AddChild("logo");
  logo->rect.Stretch(26, 26, 26, 26);
  c->logo = logo->AddBehaviour<Image>();
  c->logo->preserveAspect = true;
  c->logo->cornerRadius = 22;
  c->logo->raycastTarget = false;
  c->loader = ui::AddText(card, "loader", {0.5f, 0.5f}, {220, 90}, "• • •", Opt(64, ui::kTextMuted))->node();
  // The done mark: a green disc with a tick in the card's corner, over a thin green ring.
  Node* mark = cell->AddChild("doneMark");
  mark->rect.Stretch();
  Node* ring = ui::Panel(mark, "ring", {0.5f, 0.5f}, {kCellSize - 8, kCellSize - 8}, ui::kTileGreen.WithAlpha(0.14f), 38);
  ring->GetBehaviour<Image>()->raycastTarget = false;
  // A radius of 46 on a 92 square gives a circle. Its centre sits 44 in from the corner, so the
  // disc juts out 2 past the cell's edges.
  Node* disc = ui::Panel(mark, "disc", {1, 1}, {92, 92}, ui::kTileGreen, 46, {-44, -44});
  disc->GetBehaviour<Image>()->raycastTarget = false;
  ui::Icon(disc, "tick", ui::IconKind::Check, {0.5f, 0.5f}, {58, 58}, ui::kTextLight, {0, 2});
  c->doneMark = mark;
  c->button = cell->AddBehaviour<Button>();
  return c;
}

Node* CelebScreen::Build(Node* screensParent) {
  Node* screen = screensParent->AddChild("CelebScreen");
  screen->SetActive(false);
  screen->rect.Stretch(0, 0, 0, ui::kTopBarHeight);
  auto* s = screen->AddBehaviour<CelebScreen>();

  // ---- Header: title and progress ----
  Node* header = ui::Card(screen, "header", {0.5f, 1}, {1008, kHeaderHeight - 40}, {0, -20 - (kHeaderHeight - 40) / 2});
  s->title = ui::AddText(header, "title", {0.5f, 1}, {900, 84}, "", Opt(62, ui::kTextDark), {0, -52});
  // Measured from the header's centre, the bar covers -420 to 280 and the count beside it 290 to
  // 470, which leaves 10 between them.
  Node* bar = ui::Panel(header, "progressBar", {0.5f, 0}, {700, 44}, ui::kBackgroundDeep, 22, {-70, 36});
  Node* fill = bar->AddChild("progressFill");
  fill->rect.Stretch();
  s->progressFill = fill->AddBehaviour<Image>();
  s->progressFill->color = ui::kGreen;
  s->progressFill->cornerRadius = 22;
  s->progressFill->filled = true;
  s->progressFill->raycastTarget = false;
  s->progressText = ui::AddText(header, "progressText", {0.5f, 0}, {180, 60}, "0/0", Opt(46, ui::kTextMuted), {380, 36});

  // ---- The grid ----
  Node* view = screen->AddChild("scroll");
  view->rect.Stretch(0, 0, 0, kHeaderHeight);
  s->scrollRect = view->AddBehaviour<ScrollRect>();
  Node* content = view->AddChild("content");
  s->scrollRect->content = content;
  s->content = content;
  s->grid = content->AddBehaviour<GridLayoutGroup>();
  s->grid->cellSize = {kCellSize, kCellSize};
  s->grid->spacing = {kCellSpacing, kCellSpacing};
  s->grid->columns = 3;
  s->grid->fitHeight = true;
  s->grid->padding = {0, 0, kCellSpacing, kCellSpacing * 3};
  return screen;
}

void CelebScreen::Awake() { Session().celebScreen = this; }

// Clears the session's pointer only while it still names this screen, so another instance that has
// registered itself since keeps its place.
void CelebScreen::OnDestroy() {
  if (Session().celebScreen == this) Session().celebScreen = nullptr;
}

// Only the unbroken run of solved questions at the start counts. With 7 solved in a row, 7 / 3
// gives row 2 and the result is (318 + 28) * 2 + 28 = 720; with none solved it is 28.
float CelebScreen::FirstUnsolvedPosition() const {
  if (!levelProgress || !grid) return 0;
  int32_t count = 0;
  for (const QuestionProgress& q : levelProgress->levels) {
    if (!q.isDone) break;
    ++count;
  }
  return (grid->cellSize.y + grid->spacing.y) * float(count / 3) + grid->spacing.y;
}

void CelebScreen::OnShow() {
  // Requests still queued by the previous screen would hold back this grid's pictures.
  ImagesData::ClearImagesList();
  LevelsDataBase* set = Utilities::GetCurrentDataBase();
  MainMenuController* menu = Session().mainMenuController;
  const LevelProgress* level = nullptr;
  // The sign is tested before the cast, which would turn -1 into a huge index. Without a valid
  // level the return below leaves the previous header and cells as they were.
  if (set && menu && menu->currentLevelIndex >= 0 && size_t(menu->currentLevelIndex) < set->levelProgresses.size())
    level = &set->levelProgresses[size_t(menu->currentLevelIndex)];
  if (!level) return;
  // Must be compared before lastShown_ is overwritten. Coming back to the same record skips the
  // scrolling below, so the grid stays where the player left it.
  const bool otherLevel = level != lastShown_;
  levelProgress = level;
  lastShown_ = level;

  if (title) Gameplay::ApplyLevelTitle(*title, *level);
  const int32_t total = static_cast<int32_t>(level->levels.size());
  // Counts solved questions anywhere in the level: solved, solved, open, solved gives 3/4 here,
  // while FirstUnsolvedPosition stops at 2.
  const int32_t done = static_cast<int32_t>(
      std::count_if(level->levels.begin(), level->levels.end(), [](const QuestionProgress& q) { return q.isDone; }));
  if (progressFill) progressFill->fillAmount = total > 0 ? float(done) / float(total) : 0;
  if (progressText) progressText->text = std::to_string(done) + "/" + std::to_string(total);

  if (isInitCells) {
    LoadCells();
  } else {
    CreateCells();
    isInitCells = true;
    const LevelsDataBase* current = Utilities::GetCurrentDataBase();
    if (!Session().celebFingerTutorialDone && current && current->questionSolved == 0 && !GameData::Instance().isFingerTutorial)
      PlaceFinger();
  }

  if (otherLevel && scrollRect && grid) {
    // The content's height follows the cells only at the next layout pass; set it now so the
    // position is not clamped to an old height, and again once the view is laid out.
    const int rows = (total + 2) / 3;
    // Ten questions make (10 + 2) / 3 = 4 rows, hence 4 * 318 + 3 * 28 = 1356 plus the padding.
    // The max keeps an empty level from subtracting a gap.
    content->rect.sizeDelta.y = grid->padding.top + grid->padding.bottom + rows * grid->cellSize.y +
                                std::max(0, rows - 1) * grid->spacing.y;
    const float position = FirstUnsolvedPosition();
    scrollRect->StopMovement();
    scrollRect->SetOffset(position);
    World::Get().scheduler().EndOfFrame(node(), [this, position] {
      if (scrollRect) scrollRect->SetOffset(position);
    });
  }
}

void CelebScreen::CreateCells() {
  if (!levelProgress || !content) return;
  for (size_t k = cells.size(); k < levelProgress->levels.size(); ++k)
    cells.push_back(CelebCell::Build(content, "Cell" + std::to_string(k)));
  LoadCells();
}

// Cells are reused from level to level: the surplus is destroyed from the end, missing ones are
// appended, and then every cell is rebound, since the same cell may now stand for another
// question.
void CelebScreen::LoadCells() {
  if (!levelProgress || !content) return;
  const size_t q = levelProgress->levels.size();
  while (cells.size() > q) {
    cells.back()->node()->Destroy();
    cells.pop_back();
  }
  while (cells.size() < q) cells.push_back(CelebCell::Build(content, "Cell" + std::to_string(cells.size())));
  for (size_t k = 0; k < q; ++k) {
    CelebCell* cell = cells[k];
    const QuestionProgress& question = levelProgress->levels[k];
    if (cell->loader) cell->loader->SetActive(true);
    if (cell->logo) {
      // Drops the old picture first, or a reused cell would show the previous level's logo until
      // the new one arrives.
      cell->logo->sprite = nullptr;
      if (question.hasFullLogo)
        ImagesData::GetImage("full_" + question.imageName, cell->logo, cell->loader, true);
      else
        ImagesData::GetImage(question.imageName, cell->logo, cell->loader, false);
    }
    if (cell->button) {
      // Without this each refresh would add one more listener, and a single tap would run
      // CelebClick several times, partly with questions of earlier levels.
      cell->button->RemoveAllListeners();
      const QuestionProgress* target = &question;
      cell->button->AddListener([this, target] { CelebClick(*target); });
    }
    if (cell->doneMark) cell->doneMark->SetActive(question.isDone);
  }
}

// An empty grid returns before the session flag is set, so the tutorial counts as done only once
// the finger has been placed.
void CelebScreen::PlaceFinger() {
  if (cells.empty()) return;
  Node* first = cells.front()->node();
  finger = AddTutorialFinger(first, {16, -253});
  Session().celebFingerTutorialDone = true;
}

void CelebScreen::RemoveFinger() {
  if (!finger) return;
  finger->Destroy();
  finger = nullptr;
}

// The question must be an element of levelProgress->levels itself: the search compares addresses,
// so a copy would match nothing and the tap would open no round.
void CelebScreen::CelebClick(const QuestionProgress& question) {
  RemoveFinger();
  // The round asks for its own pictures; the grid's pending ones would queue ahead of them.
  ImagesData::ClearImagesList();
  SoundController::PlaySound(SoundController::kClick);
  if (!levelProgress) return;
  auto& questions = levelProgress->levels;
  for (size_t k = 0; k < questions.size(); ++k)
    if (&questions[k] == &question) {
      if (MainMenuController* menu = Session().mainMenuController) {
        // Set before the screen change, so the index is already in place when the round opens.
        menu->currentCelebIndex = static_cast<int32_t>(k);
        menu->GoToScreen(Screens::gamePlay);
      }
      return;
    }
}

}  // namespace zintora
