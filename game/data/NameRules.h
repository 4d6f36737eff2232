// The rule a player name must pass, shared by the name window and the leaderboard server so that
// a modified client cannot put a name in front of every player that the game itself refuses.
// The refused words are kept as FNV-1a hashes of their lower-case letters, with their lengths,
// and matched against every stretch of the lower-cased name: a word inside a longer one counts.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace zintora::names {

struct RefusedWord {
  size_t length;
  uint64_t hash;
};

inline constexpr RefusedWord kRefusedWords[] = {
    {4, 0x86585b78dafe862aull},
    {4, 0x46f05e18e29ecd13ull},
    {5, 0x6f0b9ec3c2bac013ull},
    {4, 0x4c6d7290acc036bfull},
    {4, 0xca0dc36757607e74ull},
    {4, 0x0bb8f591194ef325ull},
    {5, 0xbfdc150cec0b359full},
    {5, 0xe0f0c58862cd1066ull},
    {4, 0x6acf1218f748a0dbull},
    {7, 0x794d550d52c072f0ull},
    {7, 0x8fc7b5e8e955a6d0ull},
    {4, 0x5e7d9bf62c23f27eull},
    {3, 0x823b93195ce22287ull},
    {4, 0x8c2cf10da8936508ull},
    {5, 0x6f59918485a380d8ull},
    {6, 0x00ef32288a1656c5ull},
    {4, 0xcd2fc69bc6affcf3ull},
    {6, 0x600024f2d4f9dd79ull},
    {4, 0xc47bd9ba8e2bcf55ull},
    {8, 0x96e53ced7768937cull},
    {3, 0x3d9954193631fe28ull},
};

inline uint64_t Fnv1a(std::string_view text) {
  uint64_t h = 0xcbf29ce484222325ull;
  for (unsigned char c : text) {
    h ^= c;
    h *= 0x100000001b3ull;
  }
  return h;
}

// Only ASCII letters change: every refused word is ASCII.
inline std::string AsciiLower(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

inline bool ContainsRefusedWord(std::string_view name) {
  const std::string lower = AsciiLower(name);
  const std::string_view text(lower);
  for (const RefusedWord& word : kRefusedWords)
    for (size_t i = 0; i + word.length <= text.size(); ++i)
      if (Fnv1a(text.substr(i, word.length)) == word.hash) return true;
  return false;
}

}  // namespace zintora::names
