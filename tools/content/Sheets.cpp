/*
 * Loads the pictures one at a time and blends each into a grid on a pale canvas, giving up at the
 * first unreadable file before anything is saved.
 */
#include "tools/content/Sheets.h"

#include <SDL_image.h>

#include "tools/content/Canvas.h"

namespace content {

bool WriteContactSheet(const std::vector<std::string>& pictures, int columns, int cell, const std::string& path, std::string& error) {
  const int gap = 8;
  // Rounds up so a part-filled row still counts: 13 pictures in 5 columns give 17 / 5 = 3 rows.
  // Needs columns above zero.
  const int rows = (static_cast<int>(pictures.size()) + columns - 1) / columns;
  Canvas sheet(gap + columns * (cell + gap), gap + rows * (cell + gap));
  sheet.Fill(Color{226, 230, 236});
  for (size_t i = 0; i < pictures.size(); ++i) {
    Canvas picture(IMG_Load(pictures[i].c_str()));
    if (!picture.Valid()) {
      error = "cannot read " + pictures[i] + " for the contact sheet";
      return false;
    }
    const Canvas thumb = picture.Width() == cell && picture.Height() == cell
                             ? std::move(picture)
                             : picture.Resample(0, 0, picture.Width(), picture.Height(), cell, cell);
    sheet.Blend(thumb, gap + static_cast<int>(i % columns) * (cell + gap), gap + static_cast<int>(i / columns) * (cell + gap));
  }
  return sheet.SavePng(path, true, error);
}

}  // namespace content
