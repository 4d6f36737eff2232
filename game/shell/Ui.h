// The shared look of every screen and pop-up: the palette (blue top bar, white rounded cards,
// tile colours, gold for champions) and small builders for the pieces screens are made of — a
// panel, a card, a rounded button with a bold label, a text, an icon drawn from built-in vector
// art. Builders only make nodes; they hold no state, so any screen can use them in its builder.
// Sizes are reference units (1080 × 1920 portrait); anchors and pivots follow engine::RectTransform.
#pragma once
#include <string>
#include <string_view>

#include "engine/Button.h"
#include "engine/Geometry.h"
#include "engine/Image.h"
#include "engine/Node.h"
#include "engine/Text.h"

namespace zintora::ui {

constexpr engine::Color Rgb(int r, int g, int b, float a = 1) { return {r / 255.f, g / 255.f, b / 255.f, a}; }

// ---- Palette ----
inline constexpr engine::Color kTopBar = Rgb(53, 98, 204);
inline constexpr engine::Color kTopBarDark = Rgb(37, 72, 160);      // shadows and pressed edges of blue
inline constexpr engine::Color kBackground = Rgb(232, 238, 250);    // behind the screens
inline constexpr engine::Color kBackgroundDeep = Rgb(208, 219, 243);
inline constexpr engine::Color kCard = Rgb(255, 255, 255);
inline constexpr engine::Color kCardShadow = Rgb(24, 44, 96, 0.16f);
inline constexpr engine::Color kTextDark = Rgb(34, 44, 72);
inline constexpr engine::Color kTextMuted = Rgb(118, 128, 152);
inline constexpr engine::Color kTextLight = Rgb(255, 255, 255);
inline constexpr engine::Color kDim = Rgb(10, 16, 36, 0.62f);       // behind pop-ups

// Tiles and keys.
inline constexpr engine::Color kTileWhite = Rgb(255, 255, 255);
inline constexpr engine::Color kTileYellow = Rgb(246, 196, 48);
inline constexpr engine::Color kTileGreen = Rgb(84, 176, 86);
inline constexpr engine::Color kTileGrey = Rgb(126, 134, 150);
inline constexpr engine::Color kTileBorder = Rgb(196, 206, 228);

// Buttons.
inline constexpr engine::Color kGreen = Rgb(76, 184, 84);
inline constexpr engine::Color kGreenDark = Rgb(52, 140, 60);
inline constexpr engine::Color kBlue = kTopBar;
inline constexpr engine::Color kOrange = Rgb(255, 150, 30);
inline constexpr engine::Color kOrangeDark = Rgb(214, 110, 10);
inline constexpr engine::Color kRed = Rgb(232, 72, 72);
inline constexpr engine::Color kRedDark = Rgb(180, 46, 46);
inline constexpr engine::Color kGrey = Rgb(168, 176, 192);
inline constexpr engine::Color kGreyDark = Rgb(128, 136, 154);

// Champions and rewards.
inline constexpr engine::Color kGold = Rgb(246, 184, 34);
inline constexpr engine::Color kGoldDark = Rgb(198, 136, 16);
inline constexpr engine::Color kGoldLight = Rgb(255, 226, 120);
inline constexpr engine::Color kCoin = Rgb(255, 200, 40);
inline constexpr engine::Color kStar = Rgb(255, 196, 30);
inline constexpr engine::Color kHeart = Rgb(236, 64, 86);

// ---- Metrics ----
inline constexpr float kTopBarHeight = 190;
inline constexpr float kCardRadius = 44;
inline constexpr float kButtonRadius = 36;
inline constexpr float kTitleSize = 64;
inline constexpr float kBodySize = 46;
inline constexpr float kButtonTextSize = 52;

// A darker shade of a colour (for a button's lower edge).
engine::Color Darker(engine::Color c, float amount = 0.22f);

// ---- Builders ----
// A child filling its parent (with insets) with a plain colour.
engine::Node* Fill(engine::Node* parent, std::string name, engine::Color color);
// A child of a fixed size at an anchor, drawn as a rounded colour panel.
engine::Node* Panel(engine::Node* parent, std::string name, engine::Vec2 anchor, engine::Vec2 size,
                    engine::Color color, float cornerRadius = 0, engine::Vec2 offset = {0, 0});
// A white rounded card with a soft shadow under it (the shadow is a sibling drawn first).
engine::Node* Card(engine::Node* parent, std::string name, engine::Vec2 anchor, engine::Vec2 size,
                   engine::Vec2 offset = {0, 0}, engine::Color color = kCard, float cornerRadius = kCardRadius);

struct TextOptions {
  float fontSize = kBodySize;
  engine::Color color = kTextDark;
  bool bold = true;
  bool autoSize = true;  // shrink to fit, down to minSize
  float minSize = 18;
  engine::HAlign hAlign = engine::HAlign::Center;
  bool wrap = true;
};
// Bold, centred, shrinking-to-fit text options of a size and colour.
TextOptions Options(float fontSize, engine::Color color, bool wrap = true);
// A text widget on its own child node.
engine::Text* AddText(engine::Node* parent, std::string name, engine::Vec2 anchor, engine::Vec2 size,
                      std::string_view text, const TextOptions& options = {}, engine::Vec2 offset = {0, 0});
// A text widget stretched over a node (for labels that fill a button or a card).
engine::Text* FillText(engine::Node* node, std::string name, std::string_view text, const TextOptions& options = {},
                       float inset = 16);
// The width, in reference units, of a one-line text as drawn: at its font size, or no wider than
// `room` where it shrinks to fit. 0 without a backend to measure it.
float LineWidth(const engine::Text& text, float room);

// A rounded button: the node (named `name`, which is the widget's field name) carries the face
// image and the Button; a darker lower edge gives it depth; the bold label is the child "label".
struct ButtonStyle {
  engine::Color face = kGreen;
  engine::Color edge = {0, 0, 0, 0};  // transparent: derived from the face
  engine::Color textColor = kTextLight;
  float fontSize = kButtonTextSize;
  float cornerRadius = kButtonRadius;
  float edgeDepth = 10;
};
engine::Button* RoundButton(engine::Node* parent, std::string name, engine::Vec2 anchor, engine::Vec2 size,
                            std::string_view label, const ButtonStyle& style = {}, engine::Vec2 offset = {0, 0});
// The label widget of a RoundButton (its child "label").
engine::Text* ButtonLabel(engine::Button* button);
// Recolours a RoundButton (face, lower edge derived from it, label).
void SetButtonFace(engine::Button* button, engine::Color face, engine::Color textColor = kTextLight);

// Built-in vector icons (drawn from SVG text, so they are sharp at any size).
enum class IconKind { Back, Settings, Close, Coin, Star, Heart, Check, Globe, Wifi, Trophy, Play, Gift, Friends };
// The picture of an icon in a colour; cached per kind and colour. Null without a backend.
std::shared_ptr<engine::Texture> IconTexture(IconKind kind, engine::Color color = kTextLight);
engine::Image* Icon(engine::Node* parent, std::string name, IconKind kind, engine::Vec2 anchor, engine::Vec2 size,
                    engine::Color color = kTextLight, engine::Vec2 offset = {0, 0});
// A picture from the packaged resources ("flags/FR"); null when it is missing or not a picture.
std::shared_ptr<engine::Texture> LoadPicture(const std::string& resourceName);

// Hebrew and Arabic read from the right: rows start at the right edge.
bool RightToLeftLayout();
// Mirrors a node across its parent's vertical middle line: a left-aligned text turns
// right-aligned, a bar filling from the left fills from the right.
void MirrorX(engine::Node* node);
// Mirrors a node and everything under it, each across its own parent's middle line.
void MirrorTree(engine::Node* node);

}  // namespace zintora::ui
