/*
 * Pure calculations over characters and sizes, with no access to nodes. PlanAnswerCells turns the
 * split answer into cells; once these are laid out, the measured rows go to TileScale, which says
 * whether they must shrink. The keyboard grid and the reversed order are independent of that path.
 */
#include "game/play/AnswerLayout.h"

#include <algorithm>
#include <numeric>

namespace zintora {

std::vector<AnswerCell> PlanAnswerCells(const SplitString& split) {
  std::vector<AnswerCell> cells;
  int32_t tile = 0;
  for (size_t i = 0; i < split.formatedStr.size(); ++i) {
    const char16_t c = split.formatedStr[i];
    if (c == WordleGame::kLineBreak) continue;
    AnswerCell cell;
    // The position counts the line break, while tileIndex counts typed letters only. For A, B,
    // break, C with splitIndex 2, tiles 0 and 1 go to the first row and tile 2 to the second.
    cell.firstRow = static_cast<int32_t>(i) < split.splitIndex;
    cell.character = c;
    cell.symbol = WordleGame::IsSpecialSymbol(c);
    if (!cell.symbol) cell.tileIndex = tile++;
    cells.push_back(cell);
  }
  return cells;
}

float TileRowMetrics::NeededWidth() const {
  float sum = std::accumulate(cellWidths.begin(), cellWidths.end(), 0.f);
  return sum + spacing * static_cast<float>(cellWidths.size()) + paddingLeft + paddingRight;
}

std::optional<float> TileScale(const TileRowMetrics& first, const TileRowMetrics& second) {
  const float w1 = first.NeededWidth(), w2 = second.NeededWidth();
  if (w1 <= first.width && w2 <= second.width) return std::nullopt;
  // The row that needs more width sets the factor for both. Ten cells of 120 with spacing 10, no
  // paddings and a width of 1000 give (1000 - 90) / 1200, about 0.76.
  const TileRowMetrics& row = w1 >= w2 ? first : second;
  const float n = static_cast<float>(row.cellWidths.size());
  const float cells = std::accumulate(row.cellWidths.begin(), row.cellWidths.end(), 0.f);
  if (cells <= 0) return std::nullopt;
  return (row.width - row.paddingLeft - row.paddingRight - row.spacing * (n - 1)) / cells;
}

KeyboardGrid KeyboardGridFor(int32_t count, float scale) {
  KeyboardGrid g;
  g.columns = std::max(1, count / 2);
  // The division is in whole numbers: 14 keys make 7 columns, and 1080 / 7 - 15 is 139, just under
  // the wanted 140.
  g.cellWidth = std::min(140.f * scale, static_cast<float>(1080 / g.columns - 15));
  g.cellHeight = 130.f * scale;
  return g;
}

std::vector<int32_t> ReversedRowOrder(int32_t cellCount) {
  std::vector<int32_t> order(std::max(0, cellCount));
  for (int32_t j = 0; j < cellCount; ++j) order[j] = cellCount - 1 - j;
  return order;
}

}  // namespace zintora
