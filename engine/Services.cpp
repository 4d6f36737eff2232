/*
 * Holds the run's one set of services, created on first use with its pointers empty, and the check
 * for ids that may name a document.
 */
#include "engine/Services.h"

namespace engine {

Services& Services::Get() {
  static Services services;
  return services;
}

bool IsPlainId(std::string_view id) {
  if (id.empty() || id.size() > 128 || id == "." || id == "..") return false;
  // Works on bytes, so a letter outside ASCII is refused.
  for (char c : id) {
    const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
                    c == '.' || c == '-';
    if (!ok) return false;
  }
  return true;
}

}  // namespace engine
