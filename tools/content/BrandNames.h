// The guard against real trademarks among the invented brands. The well-known marks are kept
// only as FNV-1a hashes of their folded letters, so no source spells one: an answer, or a word of
// it, that equals a mark, or is one letter away from a longer one, is refused.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace content {

// Lower-case letters only: Latin accents folded to their base letter, other scripts kept.
std::string FoldName(std::string_view name);
uint64_t NameHash(std::string_view folded);

// Empty when the name passes; otherwise why it does not ("is a well-known mark", ...).
std::string WellKnownMatch(std::string_view answer);

// The lines a mark adds to the two lists (for `--hash-mark`): its own hash, and, for a name of
// six letters or more, the hashes of its one-letter deletions.
std::string MarkListLines(std::string_view name);

}  // namespace content
