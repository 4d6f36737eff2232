// The screen-side layout rules of the answer and keyboard, as plain functions: which row each
// cell of the answer goes to and whether it is a tile or a half-width symbol cell, the shrink
// factor that makes both rows fit, the keyboard grid's columns and cell size, and the Hebrew
// display order. The question round applies them to its nodes; tests call them directly.
#pragma once
#include <cstdint>
#include <optional>
#include <vector>

#include "game/play/WordleGame.h"

namespace zintora {

struct AnswerCell {
  bool firstRow = false;  // false: the second row (also the only row of a one-line answer)
  bool symbol = false;    // a half-width cell showing a character that is not typed
  char16_t character = 0;
  int32_t tileIndex = -1;  // tile k stands for answerArray[k]; -1 for symbol cells
};

// The cells of an answer in reading order; the line break itself has no cell.
std::vector<AnswerCell> PlanAnswerCells(const SplitString& split);

// A row of cells as laid out: its own width, paddings, spacing and the cells' current widths.
struct TileRowMetrics {
  float width = 0;
  float paddingLeft = 0, paddingRight = 0;
  float spacing = 0;
  std::vector<float> cellWidths;
  // Width the cells need: their widths, a spacing per cell and both paddings.
  float NeededWidth() const;
};

// The factor every cell's width (and height) is multiplied by, or none when both rows fit.
// A symbol cell is half a tile wide.
std::optional<float> TileScale(const TileRowMetrics& first, const TileRowMetrics& second);

struct KeyboardGrid {
  int32_t columns = 0;
  float cellWidth = 0, cellHeight = 130;
};
// `scale` (the player's text scale) grows the keys as far as the screen's width allows.
KeyboardGrid KeyboardGridFor(int32_t count, float scale = 1);

// Display order of a row's cells for right-to-left answers: entry j names the cell shown j-th.
std::vector<int32_t> ReversedRowOrder(int32_t cellCount);

}  // namespace zintora
