// Contact sheets: every logo of the content in one grid picture, for people to look at.
#pragma once
#include <string>
#include <vector>

namespace content {

// Lays the PNG files out in rows of `columns`, each shrunk to `cell` pixels.
bool WriteContactSheet(const std::vector<std::string>& pictures, int columns, int cell, const std::string& path, std::string& error);

}  // namespace content
