// The backend-neutral draw list: what a frame shows, in painter's order, in window pixels.
// Built by the layout pass from the visible widgets; a backend only has to draw it.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/Geometry.h"

namespace engine {

// A picture the backend can draw: a decoded raster image, or a vector (SVG) image that the
// backend rasterises at the size it is drawn. Backends subclass it.
class Texture {
 public:
  virtual ~Texture() = default;
  int width = 0, height = 0;  // pixels of the source (for SVG: its nominal size)
  bool isVector = false;
};

enum class HAlign { Left, Center, Right };
enum class VAlign { Top, Middle, Bottom };

// The paragraph direction of a text. Either way each line (broken on the logical text) is ordered
// by the bidirectional algorithm, so a Hebrew name inside English reads right, and digits or a
// Latin word inside Hebrew read left to right.
enum class TextDirection {
  LeftToRight,
  RightToLeft,
};

struct TextStyle {
  float fontSize = 40;   // pixels
  bool bold = false;
  bool italic = false;
  HAlign hAlign = HAlign::Center;
  VAlign vAlign = VAlign::Middle;
  bool wrap = true;
  float characterSpacing = 0;  // extra pixels between characters
  float lineSpacing = 1;       // multiple of the font's line height
  TextDirection direction = TextDirection::LeftToRight;
  bool operator==(const TextStyle&) const = default;
};

struct DrawCommand {
  enum class Kind { Quad, Sprite, Text, PushClip, PopClip };
  Kind kind = Kind::Quad;
  Rect rect;                      // where, in window pixels (the clip rect for PushClip)
  Color color;                    // tint (multiplied by the picture), alpha included
  float rotation = 0;             // degrees, clockwise, around the rect's centre
  float cornerRadius = 0;         // Quad and Sprite: rounded corners, pixels
  std::shared_ptr<Texture> texture;  // Sprite
  bool preserveAspect = false;    // Sprite: fit inside rect keeping the picture's aspect
  std::string text;               // Text: UTF-8, logical order (see style.direction)
  TextStyle style;                // Text
  // Same picture object, same look: pictures are never changed in place.
  bool operator==(const DrawCommand&) const = default;
};

class DrawList {
 public:
  void Clear() { commands_.clear(); }
  void Add(DrawCommand c) { commands_.push_back(std::move(c)); }
  const std::vector<DrawCommand>& Commands() const { return commands_; }
  size_t Size() const { return commands_.size(); }
  bool operator==(const DrawList&) const = default;

 private:
  std::vector<DrawCommand> commands_;
};

}  // namespace engine
