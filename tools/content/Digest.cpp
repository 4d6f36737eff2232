#include "tools/content/Digest.h"

namespace content {

namespace {

// The final mix of splitmix64: spreads every input bit over the whole word.
uint64_t Finish(uint64_t z) {
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
  return z ^ (z >> 31);
}

}  // namespace

void Digest::Mix(const unsigned char* bytes, size_t size) {
  // Two FNV-1a lanes with different primes; together they make accidental matches negligible.
  for (size_t i = 0; i < size; ++i) {
    a_ = (a_ ^ bytes[i]) * 0x100000001b3ull;
    b_ = (b_ ^ bytes[i]) * 0x00000100000001b3ull * 0x9E3779B97F4A7C15ull + 0x632BE59BD9B4E019ull;
  }
}

Digest& Digest::Add(std::string_view part) {
  Add(static_cast<int64_t>(part.size()));
  Mix(reinterpret_cast<const unsigned char*>(part.data()), part.size());
  return *this;
}

Digest& Digest::Add(int64_t value) {
  unsigned char bytes[8];
  for (int i = 0; i < 8; ++i) bytes[i] = static_cast<unsigned char>(static_cast<uint64_t>(value) >> (8 * i));
  Mix(bytes, sizeof bytes);
  return *this;
}

std::string Digest::Hex() const {
  static const char* digits = "0123456789abcdef";
  std::string s;
  for (uint64_t v : {Finish(a_), Finish(b_ ^ a_)}) {
    for (int i = 60; i >= 0; i -= 4) s += digits[(v >> i) & 15];
  }
  return s;
}

}  // namespace content
