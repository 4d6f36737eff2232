// Contact sheets: every logo of the content in one grid picture, for people to look at.
#pragma once
#include <string>
#include <vector>

namespace content {

// Lays the PNG files out in rows of `columns`, in cells of `cell` pixels; a picture of another
// size is shrunk to the cell (the logo jobs leave thumbnails of exactly that size).
bool WriteContactSheet(const std::vector<std::string>& pictures, int columns, int cell, const std::string& path, std::string& error);

}  // namespace content
