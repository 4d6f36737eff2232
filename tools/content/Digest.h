// A 128-bit digest of the inputs of one piece of output, to tell whether the piece must be made
// again. Not a cryptographic hash: the build tree is trusted, only accidental matches matter.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace content {

class Digest {
 public:
  // Each part is framed by its length, so ("ab", "c") and ("a", "bc") differ.
  Digest& Add(std::string_view part);
  Digest& Add(int64_t value);
  std::string Hex() const;  // 32 hex digits

 private:
  void Mix(const unsigned char* bytes, size_t size);
  uint64_t a_ = 0xcbf29ce484222325ull, b_ = 0x84222325cbf29ce4ull;
};

}  // namespace content
