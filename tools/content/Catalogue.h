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

struct Catalogue {
  rapidjson::Document settings;  // generalData values in document units, placeholders unresolved
  Edition packaged, server;
  std::vector<Level> levels;
  std::vector<Country> countries;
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
