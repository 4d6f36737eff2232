// The brand catalogue: the one committed source of the game's levels, questions and logo
// designs. Loaded from assets/catalogue.json and checked before anything is written, so a
// broken entry fails the build instead of shipping.
#pragma once
#include <rapidjson/document.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace content {

struct Color {
  uint8_t r = 0, g = 0, b = 0;
  std::string Hex() const;
};

// How one brand's logo is drawn; the painter reads nothing else.
struct LogoDesign {
  std::string layout;     // stacked, inline, badge, wordmark, tile, emblem
  std::string mark;       // a shape from the mark library
  std::string font;       // a face key of Fonts
  std::string textCase;   // upper, lower, title, none
  std::string hide;       // how the partial logo hides letters: cover or crop
                          // (inline and wordmark layouts; a two-line wordmark is covered)
  std::string text;       // wordmark as drawn; empty means the answer in textCase
  std::string glyph;      // letters inside a monogram mark; empty means the first letter
  Color primary, accent, ink, background;
  // From the level's band of the difficulty curve: the share (percent) of each word's letters
  // past the first that the partial hides, and the smallest side (percent) a crop may keep.
  int hidePercent = 50;
  int cropSidePercent = 72;
};

// The newer edition may rename a brand: new answer, new picture, new design.
struct Rebrand {
  std::string answer, image;
  LogoDesign logo;
};

struct Question {
  int id = 0;
  std::string answer;
  std::string keyboard = "en";
  std::string image;  // image name with its extension; the full logo is "full_" + image
  LogoDesign logo;
  bool serverOnly = false;  // added by the newer edition only
  std::optional<Rebrand> rebrand;
};

struct Level {
  int id = 0, levelNum = 0, topicId = 0, order = 0;
  int band = -1;  // index into the curve's bands; -1 for bonus and country levels
  bool vip = false, special = false, serverOnly = false;
  std::string title;                                   // extra-country levels
  std::vector<std::pair<std::string, std::string>> titleLang;  // bonus levels
  std::vector<Question> questions;
};

struct Country {
  std::string code;
  int version = 1, serverVersion = 1;
  std::vector<Level> levels;
};

struct Edition {
  int generalDBVersion = 1;
  int mainVersion = 1;
};

// One stretch of ordinary main levels on the difficulty curve: what the tool checks, and how the
// painter hides letters there. Ranges are inclusive.
struct Range {
  int min = 0, max = 0;
  bool Holds(int v) const { return v >= min && v <= max; }
};
struct Band {
  int firstLevel = 0, lastLevel = 0;  // levelNum
  Range nameLength;                   // letters to type
  Range rareLetters;                  // of J, K, Q, V, W, X and Z in a name
  Range hiddenPercent;                // hidden letters of the partial logo, percent of its letters
  Range cropPercent;                  // area a cropped partial keeps, percent of the full logo
  int hidePercent = 50, cropSidePercent = 72;
};

struct Catalogue {
  rapidjson::Document settings;  // generalData values in document units, placeholders unresolved
  Edition packaged, server;
  std::vector<Level> levels;
  std::vector<Country> countries;
  std::vector<Band> curve;  // empty: no curve (defaults of the painter, no band checks)
};

// Reads and validates; on failure returns nullopt and sets error to a sentence naming the entry.
std::optional<Catalogue> LoadCatalogue(const std::string& path, std::string& error);

// Every question of the catalogue, main and extra, as the given edition has it.
struct QuestionRef {
  const Level* level = nullptr;
  const Country* country = nullptr;  // null for the main set
  Question question;                 // with the edition's answer, image and design
};
std::vector<QuestionRef> AllQuestions(const Catalogue& catalogue, bool serverEdition);

}  // namespace content
