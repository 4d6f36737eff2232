#include "server/RandomText.h"

#include <sys/random.h>

#include <cerrno>
#include <vector>

#include "server/Store.h"

namespace server {

std::string RandomText(size_t length) {
  std::vector<unsigned char> bytes(length);
  size_t filled = 0;
  while (filled < length) {
    ssize_t n = getrandom(bytes.data() + filled, length - filled, 0);
    if (n < 0) {
      if (errno == EINTR) continue;
      throw StoreError("the random source failed");
    }
    filled += static_cast<size_t>(n);
  }
  std::string text(length, ' ');
  // 256 is a multiple of 64: the low six bits of a uniform byte are uniform.
  for (size_t i = 0; i < length; ++i) text[i] = kRandomAlphabet[bytes[i] & 63];
  return text;
}

bool IsRandomAlphabet(std::string_view text) {
  for (char ch : text)
    if (kRandomAlphabet.find(ch) == std::string_view::npos) return false;
  return true;
}

}  // namespace server
