// The round itself: building tiles and keys, restoring a half-played question, taps, judging,
// the wrong-attempt sequence, the logo, sharing and desktop typing.
#include "game/play/GameplayRound.h"

#include <algorithm>
#include <string>

#include "engine/App.h"
#include "engine/Backend.h"
#include "engine/Button.h"
#include "engine/CanvasGroup.h"
#include "engine/Clock.h"
#include "engine/Image.h"
#include "engine/Layout.h"
#include "engine/LayoutGroup.h"
#include "engine/Node.h"
#include "engine/Services.h"
#include "engine/Text.h"
#include "engine/World.h"
#include "game/analytics/EventsManager.h"
#include "game/content/ImagesData.h"
#include "game/data/FireStoreData.h"
#include "game/data/GameData.h"
#include "game/data/SaveManager.h"
#include "game/data/TextCodec.h"
#include "game/data/Utilities.h"
#include "game/locale/Languagecontroller.h"
#include "game/notify/NotificationController.h"
#include "game/play/AnswerLayout.h"
#include "game/play/Gameplay.h"
#include "game/play/GameplayFinish.h"
#include "game/play/GameplayHearts.h"
#include "game/play/HeartRefill.h"
#include "game/play/Letter.h"
#include "game/play/LifeTimerController.h"
#include "game/shell/Accessibility.h"
#include "game/shell/FadeInAndOut.h"
#include "game/shell/MainMenuController.h"
#include "game/shell/PopUp.h"
#include "game/shell/PopUpManager.h"
#include "game/shell/SoundController.h"
#include "game/shell/Ui.h"
#include "game/shell/UiEffects.h"

namespace zintora {
using namespace engine;

namespace {

// Turns the open question's stored progress into tiles and keys, and turns taps back into
// progress. Gameplay's questionProgress is the shared state: word and wordColorState go by tile,
// letters and lettersColorState by key, and the nodes mirror them. A tap enters OnLetterClick,
// which fills the next empty tile; once the row is full, JudgeAttempt either finishes the question
// or goes through WaitBeforeAnswer to a delayed FinishWrongAttempt. Open appends to the rows, the
// grid and the two object lists, so Clear has to run before the next question is opened.
constexpr Vec2 kTileSize{100, 100};
// Added to the key's centre in PlaceFinger: the hand is drawn to the right of the key and well
// below it, so that it points up at the letter instead of covering it.
constexpr Vec2 kFingerOffset{38.6f, -166.4f};

// Upper case of the letters of the keyboards' alphabets (Latin with its accents, Cyrillic).
char16_t Upper(char16_t c) {
  if (c >= u'a' && c <= u'z') return c - 32;
  // 0xF7 is the division sign, which lies inside the range but has no capital. Elsewhere here the
  // capital is 32 lower, as é 0xE9 becomes É 0xC9.
  if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return c - 32;
  if (c >= 0x430 && c <= 0x44F) return c - 32;
  // These Cyrillic letters lie 80 above their capitals, not 32: ё 0x451 becomes Ё 0x401.
  if (c >= 0x450 && c <= 0x45F) return c - 80;
  // Clearing the lowest bit folds an even and odd pair onto the even code: ā 0x101 and Ā 0x100
  // both give 0x100.
  if ((c >= 0x100 && c <= 0x137) || (c >= 0x14A && c <= 0x177)) return c & ~char16_t(1);
  // In these two ranges the capital has the odd code, so an even one steps down: ł 0x142 becomes Ł
  // 0x141, while 0x141 stays as it is.
  if ((c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E)) return (c % 2 == 0) ? c - 1 : c;
  return c;
}

// Arabic letters have bounds of their own, which grow with the player's text scale.
void SetMaxLetterSize(Letter* key, float size) { key->label->maxSize = size * Accessibility::TextScale(); }

}  // namespace

// ---------------------------------------------------------------------------------------------
// Lifecycle

Gameplay& GameplayRound::game() const { return *node()->GetBehaviour<Gameplay>(); }

// The listener is registered under this node, which is how OnDestroy finds it again. Backspace
// goes through the step-back button's own Click, and only while that button is visible,
// interactable and not under the input blocker, so the key does no more than a finger could.
void GameplayRound::Awake() {
  if (App* app = App::Current()) {
    app->input().AddKeyListener(node(), [this](const InputEvent& e) {
      if (e.type == InputEvent::Type::Text) OnTypedText(e.text);
      else if (e.type == InputEvent::Type::Key && e.key == "Backspace" && view.stepBackButton &&
               view.stepBackButton->node()->ActiveInHierarchy() && view.stepBackButton->IsInteractable() &&
               !(view.inputBlocker && view.inputBlocker->activeSelf()))
        view.stepBackButton->Click();
    });
  }
}

// The listener captures this behaviour, so it has to be gone before the behaviour is.
void GameplayRound::OnDestroy() {
  if (App* app = App::Current()) app->input().RemoveKeyListeners(node());
}

// Resets the screen for the next Open. The pending flag goes down first, which turns a
// FinishWrongAttempt still on the scheduler into a no-op; otherwise it would walk keys that are
// destroyed below. A caller that still wants that attempt's last step has to call
// FinishWrongAttempt before this.
void GameplayRound::Clear() {
  wrongAttemptPending_ = false;
  pendingReturn_.clear();
  for (Node* row : {view.tileRow1, view.tileRow2})
    if (row) row->DestroyChildren();
  if (view.keyboard) view.keyboard->DestroyChildren();
  tilesObjects.clear();
  keyboardObjects.clear();
  if (view.finger) {
    view.finger->Destroy();
    view.finger = nullptr;
  }
  // ImageClick is a toggle, so calling it in big mode moves the logo back under mainArea before
  // the dim background is hidden.
  if (isBigImageMode) ImageClick();
  // ShowSolvedLayout deactivates these panels and a fade can leave them transparent, so both the
  // active flag and the alpha are restored.
  for (Node* panel : {view.bottomGroup, view.keyboard, view.wheelButton, view.videoButton})
    if (panel) {
      panel->SetActive(true);
      if (auto* cg = panel->GetBehaviour<CanvasGroup>()) cg->alpha = 1;
    }
  if (view.tileRow2) view.tileRow2->rect.anchoredPosition = {0, -55};
  for (Node* panel : {view.backButton ? view.backButton->node() : nullptr, view.shareButton, view.inputBlocker,
                      view.bigImageBackground})
    if (panel) panel->SetActive(false);
  // The old logo is dropped so that it cannot show while the next question's picture is still
  // loading.
  if (view.logoImage) {
    view.logoImage->sprite = nullptr;
    view.logoImage->color = Color{1, 1, 1, 1};
  }
}

// ---------------------------------------------------------------------------------------------
// Opening the question

int32_t GameplayRound::DoneCount() const {
  const LevelProgress* levelProgress = game().levelProgress;
  if (!levelProgress) return 0;
  return int32_t(std::count_if(levelProgress->levels.begin(), levelProgress->levels.end(),
                               [](const QuestionProgress& q) { return q.isDone; }));
}

// `done` may be a fraction, so that the bar can stand between two questions. With 3.7 of 10 the
// fill is 0.37, and the text reads 4/10 when exactText rounds or 3/10 when the fraction is cut
// off. A total of zero gives an empty bar instead of a division by zero.
void GameplayRound::SetLevelBar(float done, int32_t total, bool exactText) {
  if (view.levelBarFill) view.levelBarFill->fillAmount = total > 0 ? std::clamp(done / float(total), 0.f, 1.f) : 0;
  if (view.levelBarText) {
    const int shown = exactText ? int(std::lround(done)) : int(done);
    view.levelBarText->text = std::to_string(shown) + "/" + std::to_string(total);
  }
}

// The order matters: attempt_ comes from the answer, the records are checked against its length,
// the tiles come from its layout and the keys from the stored letters. LoadGameData follows,
// because it moves finished keys into finished tiles. Both questionProgress and levelProgress must
// be set.
void GameplayRound::Open() {
  QuestionProgress& q = *game().questionProgress;
  isFailLevel_ = false;
  SetLevelBar(float(DoneCount()), int32_t(game().levelProgress->levels.size()), true);

  view.logoLoader->SetActive(true);
  ImagesData::GetImage(q.imageName, view.logoImage, view.logoLoader, false);
  // A new container per question, so a full logo fetched for the previous question is not taken
  // for this one's.
  fullLogoSprite = std::make_shared<SpriteContainer>();
  ImagesData::DownLoadSprite("full_" + q.imageName, fullLogoSprite);

  attempt_ = Attempt(q.answer);
  const size_t length = attempt_.answer().size();
  // A record whose tiles no longer match the answer (changed content) starts the answer afresh.
  if (!q.word || !q.wordColorState || q.word->size() != length || q.wordColorState->size() != length) {
    // Empty and white together are what LoadGameData reads as a blank tile.
    q.word = std::vector<char16_t>(length, WordleGame::kEmpty);
    q.wordColorState = std::vector<ColorLetterState>(length, ColorLetterState::white);
  }
  CreateTiles(attempt_.layout());

  // Stored letters are reused, so a reopened question has the same keys in the same slots. When
  // new letters are made, the old key colours are dropped, because they go by slot and would
  // colour the wrong letters.
  if (!q.letters) {
    q.letters = attempt_.Keyboard(q.keyboardLang);
    q.lettersColorState.reset();
  }
  // LoadGameData reads this list by key index, so it must be as long as the letters; a list that
  // is missing or of another length starts all white.
  if (!q.lettersColorState || q.lettersColorState->size() != q.letters->size())
    q.lettersColorState = std::vector<ColorLetterState>(q.letters->size(), ColorLetterState::white);
  CreateKeyboard();

  GameData& data = GameData::Instance();
  LevelsDataBase* set = Utilities::GetCurrentDataBase();
  // The finger appears only while the current set has no solved question and neither flag is up.
  // Both flags are raised here, so reopening the question does not bring it back while they stand.
  if (!Session().roundFingerTutorialDone && set && set->questionSolved == 0 && !data.isFingerTutorial) {
    data.isFingerTutorial = true;
    Session().roundFingerTutorialDone = true;
    PlaceFinger();
  }

  // LoadGameData may blank tiles whose letter finds no key, so the step buttons are worked out
  // from the word only after it.
  LoadGameData();
  ActiveStepButtons();
}

// ---------------------------------------------------------------------------------------------
// Tiles and keyboard

void GameplayRound::CreateTiles(const SplitString& split) {
  // Bigger text grows the tiles too; a long answer shrinks them back to fit its row.
  const float scale = Accessibility::TextScale();
  const Vec2 tileSize = kTileSize * scale;
  int32_t symbolNumber = 0;
  // Symbols are drawn as fixed text and skipped by `continue`, so they never enter tilesObjects.
  // Its indices therefore count letters alone, as word and wordColorState do.
  for (const AnswerCell& cell : PlanAnswerCells(split)) {
    Node* row = cell.firstRow ? view.tileRow1 : view.tileRow2;
    if (cell.symbol) {
      Node* sym = row->AddChild("Symbol" + std::to_string(symbolNumber++));
      sym->rect.sizeDelta = {tileSize.x / 2, tileSize.y};
      ui::TextOptions o;
      o.fontSize = 70 * scale;
      o.color = ui::kTextDark;
      o.wrap = false;
      o.minSize = 10;
      ui::FillText(sym, "symbol", text::Utf16ToUtf8(std::u16string(1, cell.character)), o, 0);
      continue;
    }
    Node* tile = row->AddChild("Tile" + std::to_string(cell.tileIndex));
    tile->rect.sizeDelta = tileSize;
    auto* bg = tile->AddBehaviour<Image>();
    bg->color = ui::kBackgroundDeep;
    bg->cornerRadius = 16;
    // The slot is inset by 5 on each side, so the darker background shows as a rim: a 100-unit
    // tile has a 90-unit slot.
    Node* inner = tile->AddChild("slot");
    inner->rect.Stretch(5, 5, 5, 5);
    auto* innerImage = inner->AddBehaviour<Image>();
    innerImage->color = ui::kCard;
    innerImage->cornerRadius = 12;
    innerImage->raycastTarget = false;
    tilesObjects.push_back(tile);
  }
  // This may shrink the tiles, so it has to run before the row offset is taken from a tile's
  // height.
  TilesLayout();
  // Two rows of grown tiles move apart to stay 10 units apart.
  const float tileHeight = tilesObjects.empty() ? kTileSize.y : tilesObjects.front()->rect.sizeDelta.y;
  // For tiles of 100 the offset is (100 + 10) / 2 = 55, so the row centres are 110 apart. Tiles
  // grown to 130 give 70 and centres 140 apart. Shrunk tiles keep the 55, since the height counts
  // as at least 100.
  const float rowOffset = (std::max(kTileSize.y, tileHeight) + 10) / 2;
  view.tileRow1->rect.anchoredPosition = {0, rowOffset};
  // With nothing in the first row, the second is the only line and moves to the centre of the tile
  // area.
  view.tileRow2->rect.anchoredPosition = {0, view.tileRow1->ChildCount() == 0 ? 0 : -rowOffset};
  // Hebrew reads from right to left while the row lays its children out from the left, so the
  // sibling order is turned round. tilesObjects keeps the answer's order, so tile indices mean the
  // same in each language.
  if (game().questionProgress && game().questionProgress->keyboardLang == "he") {
    for (Node* row : {view.tileRow1, view.tileRow2}) {
      const int n = int(row->ChildCount());
      // The nodes are copied out first, because SetSiblingIndex reorders the row's children while
      // the loop below still needs their old places.
      std::vector<Node*> cells;
      for (int i = 0; i < n; ++i) cells.push_back(row->Child(size_t(i)));
      std::vector<int32_t> order = ReversedRowOrder(n);
      for (int j = 0; j < n; ++j) cells[size_t(order[size_t(j)])]->SetSiblingIndex(j);
    }
  }
}

// Measures both rows and applies one common factor to both, so their tiles stay the same size.
// When TileScale returns no value the sizes are left alone.
void GameplayRound::TilesLayout() {
  auto metrics = [](Node* row) {
    TileRowMetrics m;
    auto* h = row->GetBehaviour<HorizontalLayoutGroup>();
    m.width = row->rect.sizeDelta.x;
    m.paddingLeft = h ? h->padding.left : 0;
    m.paddingRight = h ? h->padding.right : 0;
    m.spacing = h ? h->spacing : 0;
    for (auto& c : row->children()) m.cellWidths.push_back(c->rect.sizeDelta.x);
    return m;
  };
  auto s = TileScale(metrics(view.tileRow1), metrics(view.tileRow2));
  if (!s) return;
  for (Node* row : {view.tileRow1, view.tileRow2})
    for (auto& c : row->children()) {
      const float w = c->rect.sizeDelta.x * *s;
      // The height is taken from the new width: a factor of 0.8 turns a 100 × 100 tile into 80 ×
      // 80.
      c->rect.sizeDelta = {w, w};
    }
}

void GameplayRound::KeyboardLayout(Node* grid, int32_t count) {
  KeyboardGrid g = KeyboardGridFor(count, Accessibility::TextScale());
  auto* layout = grid->GetBehaviour<GridLayoutGroup>();
  layout->columns = g.columns;
  layout->cellSize = {g.cellWidth, g.cellHeight};
  // The grid's height follows its rows at once, so the keys' places are final after one layout.
  const int32_t rows = (count + g.columns - 1) / g.columns;
  // The row count above is rounded up: 15 keys in 7 columns make 3 rows, which have 2 gaps between
  // them. The max keeps an empty keyboard from getting a negative gap.
  grid->rect.sizeDelta.y = float(rows) * g.cellHeight + float(std::max(0, rows - 1)) * layout->spacing.y;
}

// Each key gets a slot node of its own in the grid. When the key moves into a tile its slot stays
// behind, so the other keys keep their places and ReturnToKeyboard can find the way back by index.
void GameplayRound::CreateKeyboard() {
  const auto& letters = *game().questionProgress->letters;
  KeyboardLayout(view.keyboard, int32_t(letters.size()));
  for (size_t k = 0; k < letters.size(); ++k) {
    Node* slot = view.keyboard->AddChild("Key" + std::to_string(k));
    Letter* key = MakeKey(slot, "letter");
    key->CreateLetter(int32_t(k), letters[k]);
    if (game().questionProgress->keyboardLang == "ar") SetMaxLetterSize(key, kArabicKeyFont);
    keyboardObjects.push_back(key);
  }
}

// Moves the node and marks the key as standing in a tile; the question's records are left to the
// caller. An index outside the tiles is ignored.
void GameplayRound::PlaceInTile(Letter* key, int32_t tile) {
  if (!key || tile < 0 || tile >= int32_t(tilesObjects.size())) return;
  key->node()->SetParent(tilesObjects[size_t(tile)]);
  key->node()->rect.Stretch();
  if (game().questionProgress->keyboardLang == "ar") SetMaxLetterSize(key, kArabicTileFont);
  key->SetIsKeyBoard(false);
  key->SetTileIndex(tile);
}

// The counterpart of PlaceInTile: the key's index picks the slot it was created in. The tile it
// leaves still has to be blanked in word and wordColorState by the caller.
void GameplayRound::ReturnToKeyboard(Letter* key) {
  if (!key) return;
  Node* slot = view.keyboard->Child(size_t(key->GetKeyBoardIndex()));
  if (slot) key->node()->SetParent(slot);
  key->node()->rect.Stretch();
  if (game().questionProgress->keyboardLang == "ar") SetMaxLetterSize(key, kArabicKeyFont);
  key->SetIsKeyBoard(true);
}

// ReturnToKeyboard does not reset the tile index itself, so a key counts as being in a tile only
// if it is also not marked as on the keyboard.
Letter* GameplayRound::KeyInTile(int32_t tile) const {
  for (Letter* k : keyboardObjects)
    if (!k->IsKeyBoard() && k->GetTileIndex() == tile) return k;
  return nullptr;
}

// Works in two passes: the stored word pulls keys into their tiles, then the keys left on the
// keyboard get their stored colours. The first pass has to finish before the second can tell which
// keys are left.
void GameplayRound::LoadGameData() {
  QuestionProgress& q = *game().questionProgress;
  auto& word = *q.word;
  auto& colors = *q.wordColorState;
  const auto& keyColors = *q.lettersColorState;
  // Looks for the letter in the tile's colour among keys still on the keyboard. A key already
  // placed no longer matches, so an answer with two L's takes two different L keys.
  auto findKey = [&](char16_t c, ColorLetterState state) -> Letter* {
    for (Letter* k : keyboardObjects)
      if (k->IsKeyBoard() && k->GetLetter() == c && keyColors[size_t(k->GetKeyBoardIndex())] == state) return k;
    return nullptr;
  };
  for (size_t i = 0; i < word.size(); ++i) {
    const ColorLetterState state = colors[i];
    if (state == ColorLetterState::disable) continue;
    if (state == ColorLetterState::white && word[i] == WordleGame::kEmpty) continue;
    Letter* key = word[i] == WordleGame::kEmpty ? nullptr : findKey(word[i], state);
    if (!key) {
      // No free key has this letter in this colour, so the tile is blanked in the records too.
      // Otherwise the word would count a letter that no tile shows.
      word[i] = WordleGame::kEmpty;
      colors[i] = ColorLetterState::white;
      continue;
    }
    PlaceInTile(key, int32_t(i));
    if (state == ColorLetterState::yellow) key->SetYellow();
    if (state == ColorLetterState::green) key->SetGreen();
  }
  for (Letter* k : keyboardObjects) {
    if (!k->IsKeyBoard()) continue;
    const ColorLetterState state = keyColors[size_t(k->GetKeyBoardIndex())];
    if (state == ColorLetterState::disable) k->DisableLetter();
    else if (state == ColorLetterState::yellow) k->SetYellow();
  }
  if (WordleGame::IsFinishLevel(q)) ShowSolvedLayout();
}

// Swaps the playing controls for the back and share buttons. It is reached when an already solved
// question is opened and its letters are in place.
void GameplayRound::ShowSolvedLayout() {
  QuestionProgress& q = *game().questionProgress;
  for (Node* panel : {view.keyboard, game().hearts().view.heartDisplay, view.wheelButton, view.videoButton,
                      view.bottomGroup})
    panel->SetActive(false);
  view.backButton->node()->SetActive(true);
  view.shareButton->SetActive(true);
  if (q.hasFullLogo) {
    view.logoImage->sprite = nullptr;
    ImagesData::GetImage("full_" + q.imageName, view.logoImage, view.logoLoader, true);
  }
  const GameData& data = GameData::Instance();
  const LevelsDataBase* set = Utilities::GetCurrentDataBase();
  auto* mm = Session().mainMenuController;
  // The comparison includes the threshold itself: with ratingDialogQuestions at 5, the prompt can
  // appear from the fifth solved question on.
  if (!data.isRateUs && !game().isChampionNow && set &&
      set->questionSolved >= FireStoreData::Instance().ratingDialogQuestions && mm && mm->canOpenRateUsGamePlay) {
    game().finish().view.rateUsInline->SetActive(true);
    game().finish().LocalizeTexts();
  }
}

// Applies the same test as StepBack and RemoveAllSelections, so the buttons are live when those
// have a letter to take out. It has to run again after the word changes; without a question both
// buttons are off.
void GameplayRound::ActiveStepButtons() {
  bool any = false;
  if (game().questionProgress && game().questionProgress->word)
    for (size_t i = 0; i < game().questionProgress->word->size(); ++i)
      if ((*game().questionProgress->word)[i] != WordleGame::kEmpty &&
          (*game().questionProgress->wordColorState)[i] != ColorLetterState::green)
        any = true;
  view.stepBackButton->interactable = any;
  view.clearButton->interactable = any;
}

// ---------------------------------------------------------------------------------------------
// Taps and judging

bool GameplayRound::EnoughLife() {
  if (!game().questionProgress) return false;
  if (game().questionProgress->lifeNum > 0) return true;
  auto* mm = Session().mainMenuController;
  if (mm && !mm->isOutOfHeartsOpen) {
    // Raised before the window opens, so more taps without hearts are refused quietly instead of
    // stacking windows. It is not lowered here.
    mm->isOutOfHeartsOpen = true;
    if (Session().popUpManager) Session().popUpManager->OpenOutOfHearts();
  }
  return false;
}

// One handler for both directions: a key on the keyboard goes to the next empty tile, a key in a
// tile goes back to its slot. Nodes and records change together. The heart check comes first, so
// without hearts letters cannot be taken out either.
void GameplayRound::OnLetterClick(Letter* letter) {
  if (!letter || !game().questionProgress || !EnoughLife()) return;
  Utilities::Haptic(HapticPreset::Selection);
  QuestionProgress& q = *game().questionProgress;
  if (letter->IsKeyBoard()) {
    RemoveFinger();
    // The index is negative when no tile is empty, and the tap then places nothing.
    const int32_t i = WordleGame::NextEmptyIndex(q);
    if (i >= 0) {
      // The tile records yellow for a yellow key and white for others, because LoadGameData later
      // pairs tiles and keys by letter and colour.
      PlaceInTile(letter, i);
      (*q.word)[size_t(i)] = letter->GetLetter();
      (*q.wordColorState)[size_t(i)] =
          letter->GetColorState() == ColorLetterState::yellow ? ColorLetterState::yellow : ColorLetterState::white;
      if (WordleGame::IsFinishTry(q)) JudgeAttempt();
    }
  } else {
    // Read before the key goes back, since it tells which tile's record to blank.
    const int32_t t = letter->GetTileIndex();
    ReturnToKeyboard(letter);
    if (t >= 0 && t < int32_t(q.word->size())) {
      (*q.word)[size_t(t)] = WordleGame::kEmpty;
      (*q.wordColorState)[size_t(t)] = ColorLetterState::white;
    }
  }
  ActiveStepButtons();
}

// Judges the full row tile by tile. Green keys stay where they are, yellow ones go back and can be
// used again, and the rest go back disabled. Key colours are recorded at once, while the move back
// to the keyboard is left to the wrong-attempt sequence.
void GameplayRound::JudgeAttempt() {
  QuestionProgress& q = *game().questionProgress;
  const std::vector<ColorLetterState> verdict = attempt_.Judge(*q.word);
  std::vector<Letter*> toReturn;
  for (int32_t t = 0; t < int32_t(tilesObjects.size()) && t < int32_t(verdict.size()); ++t) {
    Letter* key = KeyInTile(t);
    if (!key) continue;
    const size_t k = size_t(key->GetKeyBoardIndex());
    if (verdict[size_t(t)] == ColorLetterState::green) {
      key->SetGreen();
      (*q.wordColorState)[size_t(t)] = ColorLetterState::green;
      (*q.lettersColorState)[k] = ColorLetterState::green;
    } else if (verdict[size_t(t)] == ColorLetterState::yellow) {
      key->SetYellow();
      (*q.lettersColorState)[k] = ColorLetterState::yellow;
      // Only the key is recorded as yellow, not the tile, because WaitBeforeAnswer is about to
      // blank that tile.
      toReturn.push_back(key);
    } else {
      toReturn.push_back(key);
      (*q.lettersColorState)[k] = ColorLetterState::disable;
      key->DisableLetter();
    }
  }
  if (WordleGame::IsFinishLevel(q)) game().finish().FinishLevel();
  else WaitBeforeAnswer(std::move(toReturn));
}

// Takes the heart and empties the wrong tiles in the records now; only the nodes wait, so the
// player can see the colours for a moment. A question left during the delay has therefore already
// paid for the attempt.
void GameplayRound::WaitBeforeAnswer(std::vector<Letter*> keysToReturn) {
  QuestionProgress& q = *game().questionProgress;
  GameData::Instance().totalFails += 1;
  q.lifeNum = std::max(0, q.lifeNum - 1);
  for (Letter* key : keysToReturn) {
    // The key is marked as returned although its node still stands in the tile, so KeyInTile
    // already treats that tile as free.
    key->SetIsKeyBoard(true);
    const int32_t t = key->GetTileIndex();
    if (t >= 0 && t < int32_t(q.word->size())) {
      (*q.word)[size_t(t)] = WordleGame::kEmpty;
      (*q.wordColorState)[size_t(t)] = ColorLetterState::white;
    }
  }
  // Hearts can refill and run out again while the question is open; the flag, lowered in Open,
  // keeps the event to one per visit.
  if (q.lifeNum < 1 && !isFailLevel_) {
    isFailLevel_ = true;
    EventsManager::LogEventFailedIn5Tries(q.answer);
  }
  // Taps are caught until the keys are back. Without this, a new letter could land in a tile that
  // still shows the old one.
  view.inputBlocker->SetActive(true);
  view.inputBlocker->SetAsLastSibling();
  pendingReturn_ = std::move(keysToReturn);
  wrongAttemptPending_ = true;
  World::Get().scheduler().After(node(), kWrongAttemptDelay, [this] { FinishWrongAttempt(); });
}

// Runs once per wrong attempt, from the timer or from an earlier direct call: whichever comes
// first lowers the flag and the other returns. On a hidden screen the nodes, sound and haptics are
// skipped, while the notification and the champion hearts are still updated.
void GameplayRound::FinishWrongAttempt() {
  if (!wrongAttemptPending_) return;
  wrongAttemptPending_ = false;
  QuestionProgress& q = *game().questionProgress;
  if (node()->ActiveInHierarchy()) {
    view.inputBlocker->SetActive(false);
    Utilities::Haptic(HapticPreset::Failure);
    SoundController::PlaySound(SoundController::kError);
    for (Letter* key : pendingReturn_) ReturnToKeyboard(key);
    game().hearts().SetLifeUI();
  }
  pendingReturn_.clear();
  // Losing a heart shifts the moment when all are back, so the notification is set again from the
  // current time.
  const int64_t r = RefillInterval(FireStoreData::Instance().minToHeartsRefill);
  NotificationController::UpdateHeartNotification(q.id, q.topicId,
                                                  FullRefillMoment(q, engine::Clock::UnixSeconds(), r));
  game().hearts().UpdateChampionHearts();
  ActiveStepButtons();
}

// Say A is the hint for tile 2, but A stands in tile 0 and B in tile 2. B goes back and tile 2 is
// blanked, A comes out and tile 0 is blanked, then A goes green into tile 2. If A already stands
// in tile 2, neither move is needed and it just turns green.
void GameplayRound::PlaceHintLetter(Letter* chosen, int32_t t) {
  QuestionProgress& q = *game().questionProgress;
  auto& colors = *q.wordColorState;
  // Both moves are tile taps without the heart check.
  auto takeOut = [&](Letter* key) {
    // The index is taken before the move, because it names the record to blank afterwards.
    const int32_t at = key->GetTileIndex();
    ReturnToKeyboard(key);
    (*q.word)[size_t(at)] = WordleGame::kEmpty;
    colors[size_t(at)] = ColorLetterState::white;
  };
  if (Letter* occupant = KeyInTile(t); occupant && occupant != chosen) takeOut(occupant);
  if (!chosen->IsKeyBoard() && chosen->GetTileIndex() != t) takeOut(chosen);

  PlaceInTile(chosen, t);
  chosen->SetGreen();
  (*q.word)[size_t(t)] = chosen->GetLetter();
  colors[size_t(t)] = ColorLetterState::green;
  (*q.lettersColorState)[size_t(chosen->GetKeyBoardIndex())] = ColorLetterState::green;

  // The hint may fill the last empty tile, and the row is then judged just as after a tap, so the
  // other letters in it can still cost a heart.
  if (WordleGame::IsFinishTry(q)) JudgeAttempt();
}

// Goes by position, not by the order of taps: the last filled tile that is not green is emptied.
// With letters in tiles 0, 1 and 3 and tile 3 green, tile 1 is the one.
void GameplayRound::StepBack() {
  if (!game().questionProgress || !EnoughLife()) return;
  const auto& word = *game().questionProgress->word;
  const auto& colors = *game().questionProgress->wordColorState;
  for (int32_t i = int32_t(word.size()) - 1; i >= 0; --i)
    if (word[size_t(i)] != WordleGame::kEmpty && colors[size_t(i)] != ColorLetterState::green) {
      if (Letter* key = KeyInTile(i)) OnLetterClick(key);
      break;
    }
  ActiveStepButtons();
}

// Taps each letter that is not green out of its tile, from the end. The loop reads the live word
// while OnLetterClick blanks entries in it, which works because the length never changes.
void GameplayRound::RemoveAllSelections() {
  if (!game().questionProgress || !EnoughLife()) return;
  const auto& word = *game().questionProgress->word;
  for (int32_t i = int32_t(word.size()) - 1; i >= 0; --i)
    if (word[size_t(i)] != WordleGame::kEmpty && (*game().questionProgress->wordColorState)[size_t(i)] != ColorLetterState::green)
      if (Letter* key = KeyInTile(i)) OnLetterClick(key);
  ActiveStepButtons();
}

// One event may carry several characters. Each presses the first free key with that letter, so
// typing a doubled letter uses two keys; a character without a free key is dropped.
void GameplayRound::OnTypedText(const std::string& typed) {
  if (!node()->ActiveInHierarchy() || !view.keyboard->ActiveInHierarchy()) return;
  // Typing acts as a finger would: nothing reaches the keys through a blocker or a window.
  for (Node* cover : {view.inputBlocker, game().finish().view.skipArea, view.bigImageBackground,
                      game().hearts().view.lifeBubble})
    if (cover->activeSelf()) return;
  if (Session().popUpManager && Session().popUpManager->CurrentPopUp()) return;
  for (char16_t c : text::Utf8ToUtf16(typed)) {
    for (Letter* key : keyboardObjects)
      if (key->IsKeyBoard() && Upper(key->GetLetter()) == Upper(c) && key->button && key->button->IsInteractable()) {
        // Click sends the letter down the same path as a tap, with the same heart check and
        // judging.
        key->button->Click();
        break;
      }
  }
}

// ---------------------------------------------------------------------------------------------
// Finger, logo, sharing, shortcuts

void GameplayRound::PlaceFinger() {
  // The finger points at the first key that carries the answer's first letter. An empty answer
  // gives kEmpty, and if no key matches, no finger is made.
  const char16_t first = text::Utf8ToUtf16(game().questionProgress->answer).empty()
                             ? WordleGame::kEmpty
                             : text::Utf8ToUtf16(game().questionProgress->answer)[0];
  Letter* target = nullptr;
  for (Letter* k : keyboardObjects)
    if (k->GetLetter() == first) {
      target = k;
      break;
    }
  if (!target) return;
  Node* finger = node()->AddChild("finger");
  finger->rect.Place({0.5f, 0.5f}, {200, 200});
  finger->rect.scale = {0.5f, 0.5f};
  ui::TextOptions o;
  o.fontSize = 170;
  o.wrap = false;
  ui::FillText(finger, "hand", "👆", o, 0);
  // Hidden until its place is known, so it does not flash up at the centre of the screen.
  finger->SetActive(false);
  view.finger = finger;
  // Placed once the keys have been laid out, over the key it points at.
  Node* keyNode = target->node();
  World::Get().scheduler().EndOfFrame(node(), [this, finger, keyNode] {
    // The finger may have been removed or replaced since it was scheduled. The pointer is only
    // compared here, so a destroyed finger is never touched.
    if (view.finger != finger || keyNode->IsDestroyed()) return;
    finger->SetActive(true);
    // Gives the finger its own place in this same frame, which the conversion from the key's
    // screen position on the next line builds on.
    Layout::Place(finger, node()->LocalRect(), node()->WorldMatrix());
    finger->rect.anchoredPosition = finger->ScreenToAnchoredPosition(keyNode->WorldCenter()) + kFingerOffset;
    finger->SetAsLastSibling();
  });
}

// Setting the pointer to null is also what stops the end-of-frame step of PlaceFinger. Later
// calls, one for each key tap, then do nothing.
void GameplayRound::RemoveFinger() {
  if (!view.finger) return;
  view.finger->Destroy();
  view.finger = nullptr;
}

void GameplayRound::ImageClick() {
  SoundController::PlaySound(SoundController::kClick);
  if (!isBigImageMode) {
    isBigImageMode = true;
    view.logoHolder->rect.scale = {1.5f, 1.5f};
    view.bigImageBackground->SetActive(true);
    // Moving the logo under the dim background draws it above the round; the way back makes it the
    // first child of mainArea again.
    view.logoHolder->SetParent(view.bigImageBackground);
  } else {
    isBigImageMode = false;
    view.logoHolder->rect.scale = {1, 1};
    view.logoHolder->SetParent(view.mainArea);
    view.logoHolder->SetAsFirstSibling();
    view.bigImageBackground->SetActive(false);
  }
}

void GameplayRound::ShareClick() {
  // Until the logo has loaded there is no picture to send, so the button does nothing.
  if (!view.logoImage->sprite || !game().questionProgress) return;
  SoundController::PlaySound(SoundController::kClick);
  std::string text(Languagecontroller::Text(Languagecontroller::share_text));
  // Replaces the placeholder wherever it occurs, since a translation may use it more than once; a
  // text without it is shared as it is.
  for (size_t pos; (pos = text.find("{0}")) != std::string::npos;) text.replace(pos, 3, game().questionProgress->answer);
  std::string picture;
  // Without a backend the picture stays empty and the text and link are still shared.
  if (IBackend* backend = World::Get().backend()) picture = backend->EncodePng(view.logoImage->sprite);
  if (auto share = Services::Get().share) share->Share(text, FireStoreData::Instance().share_link, picture, "Image.png");
}

void GameplayRound::LuckyWheelClick() {
  if (auto* mm = Session().mainMenuController) {
    mm->SoundClick();
    mm->GoToScreen(Screens::luckyWheel);
  }
}

void GameplayRound::VideoClick() {
  SoundController::PlaySound(SoundController::kClick);
  if (Session().popUpManager) Session().popUpManager->OpenWatchVideo();
}

}  // namespace zintora
