/*
 * Judges a picture name by its characters alone and derives its content type from its extension,
 * so both functions work without the file existing.
 */
#include "server/Images.h"

#include <algorithm>
#include <string>

namespace server {

bool ValidImageName(std::string_view name) {
  // A leading dot would reach hidden files (and "." itself), which are never pictures.
  if (name.empty() || name.size() > 255 || name.front() == '.' || name.find("..") != std::string_view::npos)
    return false;
  // An allowlist, so spaces, slashes, percent signs and non-ASCII bytes fail without being named.
  for (char ch : name) {
    bool ok = (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') ||
              ch == '_' || ch == '.' || ch == '-';
    if (!ok) return false;
  }
  return true;
}

// The text after the last dot decides, in lower case: "a.b.PNG" gives "png"; a name with no dot
// gets the fallback.
std::string_view ImageContentType(std::string_view name) {
  auto dot = name.rfind('.');
  std::string ext = dot == std::string_view::npos ? "" : std::string(name.substr(dot + 1));
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
  if (ext == "png") return "image/png";
  if (ext == "jpg" || ext == "jpeg") return "image/jpeg";
  if (ext == "webp") return "image/webp";
  if (ext == "gif") return "image/gif";
  if (ext == "svg") return "image/svg+xml";
  return "application/octet-stream";
}

}  // namespace server
