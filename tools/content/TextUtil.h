// UTF-8 helpers for the content tool: code points in and out, the letter case of the scripts
// the catalogue uses (Latin, Latin-1, Latin Extended-A, Cyrillic), and the symbols that answers
// may contain without a tile of their own.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace content {

std::vector<char32_t> DecodeUtf8(std::string_view text);
std::string EncodeUtf8(char32_t cp);
std::string EncodeUtf8(const std::vector<char32_t>& cps);

char32_t ToLower(char32_t cp);
char32_t ToUpper(char32_t cp);

// "upper", "lower" or "title" (first letter of each word and after a hyphen upper case).
std::string ApplyCase(std::string_view text, std::string_view style);

// The characters an answer may hold that are never typed (they get no tile).
bool IsSpecialSymbol(char32_t cp);
// The answer without its special symbols: one entry per tile.
std::vector<char32_t> CleanAnswer(std::string_view answer);

bool IsRightToLeft(char32_t cp);

// The letters a keyboard offers (the game's decoy alphabets); empty for an unknown keyboard.
std::u32string KeyboardLetters(std::string_view keyboard);  // Hebrew and Arabic letters

std::vector<std::string> SplitWords(std::string_view text);  // on spaces

}  // namespace content
