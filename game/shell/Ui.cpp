/*
 * Builds the nodes that screens are made of and lets callers restyle or mirror them afterwards. A
 * builder adds a child to the given parent, places it, then attaches and configures its widgets.
 * Buttons are later recoloured by finding their children by name, so those names are a contract
 * between functions here. Icon textures are drawn from SVG text and kept in a cache that belongs
 * to the session. Mirroring changes existing nodes in place, so it comes after a screen is built.
 */
#include "game/shell/Ui.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <tuple>

#include "engine/Backend.h"
#include "engine/Resources.h"
#include "engine/World.h"
#include "game/data/GameSession.h"
#include "game/locale/Languagecontroller.h"

namespace zintora::ui {
namespace {
using namespace engine;

std::string Hex(Color c) {
  char buf[8];
  // Values outside 0 to 1 are clamped first, since a larger number would need more than two digits
  // and overrun the seven-character form.
  auto to8 = [](float v) { return int(std::lround(std::clamp(v, 0.f, 1.f) * 255)); };
  std::snprintf(buf, sizeof buf, "#%02x%02x%02x", to8(c.r), to8(c.g), to8(c.b));
  return buf;
}

// Icon art on a 100 × 100 box; "C" is replaced by the colour.
std::string IconSvg(IconKind kind, Color color) {
  // Alpha is not part of this text; Icon() applies it through the image's tint.
  std::string c = Hex(color);
  std::string body;
  switch (kind) {
    case IconKind::Back:
      body = "<path d='M64 14 L28 50 L64 86' fill='none' stroke='C' stroke-width='15' stroke-linecap='round' "
             "stroke-linejoin='round'/>";
      break;
    case IconKind::Settings: {
      // A gear: eight teeth around a ring.
      body = "<g fill='C'>";
      // The same tooth is turned about the centre in steps of 45 degrees: i = 3 gives 135, and the
      // eighth, at 315, completes the circle.
      for (int i = 0; i < 8; ++i) {
        char t[160];
        std::snprintf(t, sizeof t, "<rect x='41' y='4' width='18' height='24' rx='4' transform='rotate(%d 50 50)'/>",
                      i * 45);
        body += t;
      }
      // The hole is not transparent: BG is replaced by the top bar's blue, so the gear looks
      // pierced on that ground and shows a blue dot on another.
      body += "<circle cx='50' cy='50' r='32'/></g><circle cx='50' cy='50' r='13' fill='BG'/>";
      break;
    }
    case IconKind::Close:
      body = "<path d='M24 24 L76 76 M76 24 L24 76' stroke='C' stroke-width='14' stroke-linecap='round'/>";
      break;
    case IconKind::Coin:
      // The requested colour reaches just the main disc; the rim, ring and star keep their fixed
      // golds.
      body = "<circle cx='50' cy='50' r='46' fill='#d99a12'/><circle cx='50' cy='47' r='42' fill='C'/>"
             "<circle cx='50' cy='47' r='30' fill='none' stroke='#e7a91c' stroke-width='6'/>"
             "<path d='M50 28 L55 41 L69 41 L58 50 L62 64 L50 56 L38 64 L42 50 L31 41 L45 41 Z' fill='#f4b51e'/>";
      break;
    case IconKind::Star:
      body = "<path d='M50 5 L62 36 L95 37 L69 58 L78 91 L50 72 L22 91 L31 58 L5 37 L38 36 Z' fill='C' "
             "stroke='#d08a00' stroke-width='4' stroke-linejoin='round'/>";
      break;
    case IconKind::Heart:
      body = "<path d='M50 88 C20 66 6 50 6 31 C6 16 18 6 31 6 C40 6 47 11 50 18 C53 11 60 6 69 6 C82 6 94 16 94 "
             "31 C94 50 80 66 50 88 Z' fill='C'/>";
      break;
    case IconKind::Check:
      body = "<path d='M18 52 L40 74 L82 28' fill='none' stroke='C' stroke-width='15' stroke-linecap='round' "
             "stroke-linejoin='round'/>";
      break;
    case IconKind::Globe:
      body = "<circle cx='50' cy='50' r='42' fill='none' stroke='C' stroke-width='7'/>"
             "<ellipse cx='50' cy='50' rx='18' ry='42' fill='none' stroke='C' stroke-width='6'/>"
             "<path d='M8 50 H92 M16 28 H84 M16 72 H84' stroke='C' stroke-width='6'/>";
      break;
    case IconKind::Wifi:
      // The arcs and dot follow the requested colour, while the slash across them stays red.
      body = "<path d='M10 40 Q50 4 90 40' fill='none' stroke='C' stroke-width='9' stroke-linecap='round'/>"
             "<path d='M24 55 Q50 30 76 55' fill='none' stroke='C' stroke-width='9' stroke-linecap='round'/>"
             "<path d='M38 70 Q50 58 62 70' fill='none' stroke='C' stroke-width='9' stroke-linecap='round'/>"
             "<circle cx='50' cy='84' r='7' fill='C'/>"
             "<path d='M16 90 L84 14' stroke='#e84848' stroke-width='9' stroke-linecap='round'/>";
      break;
    case IconKind::Trophy:
      body = "<path d='M28 10 H72 V40 C72 56 62 64 50 64 C38 64 28 56 28 40 Z' fill='C'/>"
             "<path d='M28 18 H12 C12 36 20 44 30 46 M72 18 H88 C88 36 80 44 70 46' fill='none' stroke='C' "
             "stroke-width='7'/><rect x='44' y='62' width='12' height='16' fill='C'/>"
             "<rect x='30' y='78' width='40' height='12' rx='3' fill='C'/>";
      break;
    case IconKind::Play:
      body = "<path d='M30 16 L82 50 L30 84 Z' fill='C' stroke='C' stroke-width='8' stroke-linejoin='round'/>";
      break;
    case IconKind::Gift:
      // Lid and box in two halves: the gap between them is the ribbon; the bow sits on top.
      body = "<rect x='8' y='32' width='38' height='18' rx='3' fill='C'/><rect x='54' y='32' width='38' height='18' rx='3' fill='C'/>"
             "<rect x='14' y='54' width='32' height='36' rx='3' fill='C'/><rect x='54' y='54' width='32' height='36' rx='3' fill='C'/>"
             "<path d='M50 30 C40 10 22 12 26 24 C29 31 42 31 50 30 Z M50 30 C60 10 78 12 74 24 C71 31 58 31 50 30 Z' fill='C'/>";
      break;
    case IconKind::Friends:
      // The rear figure is drawn first and at 75% opacity, so the front one overlaps it and stands
      // out in the same colour.
      body = "<circle cx='66' cy='30' r='13' fill='C' opacity='0.75'/>"
             "<path d='M44 84 C44 62 54 50 66 50 C80 50 90 62 90 84 Z' fill='C' opacity='0.75'/>"
             "<circle cx='38' cy='36' r='16' fill='C'/><path d='M8 90 C8 66 22 56 38 56 C54 56 68 66 68 90 Z' fill='C'/>";
      break;
  }
  std::string out;
  // One pass fills in the placeholders. A C counts when a quote comes right before it, so fill='C'
  // is replaced but the curve in "M50 88 C20 66" is kept. Path data written for this function must
  // therefore not start with C.
  for (size_t i = 0; i < body.size(); ++i) {
    if (body.compare(i, 2, "BG") == 0) {
      out += Hex(kTopBar);
      // BG is two characters long; this skips the G and the loop skips the B.
      ++i;
    } else if (body[i] == 'C' && i > 0 && body[i - 1] == '\'') {
      out += c;
    } else {
      out += body[i];
    }
  }
  return "<svg xmlns='http://www.w3.org/2000/svg' width='100' height='100' viewBox='0 0 100 100'>" + out + "</svg>";
}

}  // namespace

// Scales the three channels and keeps alpha. The default 0.22 leaves 78%, so a red of 200 becomes
// 156. An amount from 0 to 1 keeps the channels in range.
Color Darker(Color c, float amount) { return {c.r * (1 - amount), c.g * (1 - amount), c.b * (1 - amount), c.a}; }

Node* Fill(Node* parent, std::string name, Color color) {
  Node* n = parent->AddChild(std::move(name));
  n->rect.Stretch();
  n->AddBehaviour<Image>()->color = color;
  return n;
}

Node* Panel(Node* parent, std::string name, Vec2 anchor, Vec2 size, Color color, float cornerRadius, Vec2 offset) {
  Node* n = parent->AddChild(std::move(name));
  n->rect.Place(anchor, size, offset);
  auto* img = n->AddBehaviour<Image>();
  img->color = color;
  img->cornerRadius = cornerRadius;
  return n;
}

Node* Card(Node* parent, std::string name, Vec2 anchor, Vec2 size, Vec2 offset, Color color, float cornerRadius) {
  // Made before the card so that it is drawn beneath it, and before name is moved from below. A
  // 900 × 400 card gets a 908 × 408 shadow with the corner radius raised by 4 to match.
  Node* shadow = Panel(parent, name + "Shadow", anchor, {size.x + 8, size.y + 8}, kCardShadow, cornerRadius + 4,
                       {offset.x, offset.y - 12});
  // The shadow reaches past the card, and must not catch touches there.
  shadow->GetBehaviour<Image>()->raycastTarget = false;
  // The caller receives the card alone. Its shadow is a sibling, so moving or hiding the card
  // later leaves the shadow where it was.
  return Panel(parent, std::move(name), anchor, size, color, cornerRadius, offset);
}

namespace {
void ApplyOptions(Text* t, std::string_view text, const TextOptions& o) {
  t->text = std::string(text);
  t->fontSize = o.fontSize;
  t->color = o.color;
  t->bold = o.bold;
  t->autoSize = o.autoSize;
  t->minSize = o.minSize;
  // The upper limit equals the chosen size, so automatic sizing can shrink a text but not enlarge
  // it: a 52 unit label with default options stays between 18 and 52.
  t->maxSize = o.fontSize;
  t->hAlign = o.hAlign;
  t->wrap = o.wrap;
}
}  // namespace

Text* AddText(Node* parent, std::string name, Vec2 anchor, Vec2 size, std::string_view text, const TextOptions& options,
              Vec2 offset) {
  Node* n = parent->AddChild(std::move(name));
  n->rect.Place(anchor, size, offset);
  auto* t = n->AddBehaviour<Text>();
  ApplyOptions(t, text, options);
  return t;
}

Text* FillText(Node* node, std::string name, std::string_view text, const TextOptions& options, float inset) {
  Node* n = node->AddChild(std::move(name));
  // Top and bottom get half the side inset: the default 16 leaves 8 there.
  n->rect.Stretch(inset, inset / 2, inset, inset / 2);
  auto* t = n->AddBehaviour<Text>();
  ApplyOptions(t, text, options);
  return t;
}

float LineWidth(const Text& text, float room) {
  IBackend* backend = World::Get().backend();
  const float scale = World::Get().scaleFactor;
  // Besides the missing backend, this keeps a zero scale out of the division below. The world
  // itself must already exist.
  if (!backend || scale <= 0 || text.text.empty()) return 0;
  TextStyle style;
  // Measured at the size in screen pixels, then converted back to reference units. At scale 0.5 a
  // 46 unit font is measured at 23, and a result of 300 pixels means 600 units. With a room of
  // 500, a shrinking text then reports 500 and a fixed one 600.
  style.fontSize = text.fontSize * scale;
  style.bold = text.bold;
  style.italic = text.italic;
  style.wrap = false;
  style.characterSpacing = text.characterSpacing * scale;
  style.direction = text.Direction();
  const float width = backend->MeasureText(text.text, style, 0).x / scale;
  return text.autoSize ? std::min(width, room) : width;
}

Button* RoundButton(Node* parent, std::string name, Vec2 anchor, Vec2 size, std::string_view label,
                    const ButtonStyle& style, Vec2 offset) {
  // An edge with any opacity is used as given; alpha 0 asks for a shade derived from the face.
  Color edge = style.edge.a > 0 ? style.edge : Darker(style.face);
  Node* n = parent->AddChild(std::move(name));
  n->rect.Place(anchor, size, offset);
  // The node's own image is the lower edge; the face sits on it, raised by the edge depth.
  auto* base = n->AddBehaviour<Image>();
  base->color = edge;
  base->cornerRadius = style.cornerRadius;
  Node* face = n->AddChild("face");
  // Leaves a strip of edgeDepth uncovered at the bottom, where the darker base shows through.
  face->rect.Stretch(0, style.edgeDepth, 0, 0);
  auto* faceImage = face->AddBehaviour<Image>();
  faceImage->color = style.face;
  faceImage->cornerRadius = style.cornerRadius;
  // Touches pass through the face to the base image on the button's own node.
  faceImage->raycastTarget = false;
  auto* b = n->AddBehaviour<Button>();
  TextOptions o;
  o.fontSize = style.fontSize;
  o.color = style.textColor;
  o.wrap = false;
  // Added after the face, so it is drawn over it. ButtonLabel() finds it by this name, and
  // SetButtonFace() finds "face" the same way; renaming either child breaks recolouring.
  Node* labelNode = n->AddChild("label");
  // The bottom inset includes the edge depth, which centres the label on the raised face and not
  // on the whole node: with a depth of 10 it is 16 below and 6 above, 6 from the face on both
  // sides.
  labelNode->rect.Stretch(24, style.edgeDepth + 6, 24, 6);
  auto* t = labelNode->AddBehaviour<Text>();
  ApplyOptions(t, label, o);
  return b;
}

Text* ButtonLabel(Button* button) {
  if (!button) return nullptr;
  Node* l = button->node()->Find("label");
  return l ? l->GetBehaviour<Text>() : nullptr;
}

void SetButtonFace(Button* button, Color face, Color textColor) {
  if (!button) return;
  Node* n = button->node();
  // The button's own image is the edge. Its colour is derived again from the new face, so an edge
  // colour given in ButtonStyle is lost here.
  if (auto* edge = n->GetBehaviour<Image>()) edge->color = Darker(face);
  if (Node* f = n->Find("face"))
    if (auto* img = f->GetBehaviour<Image>()) img->color = face;
  if (Text* label = ButtonLabel(button)) label->color = textColor;
}

namespace {
// The run's icons: they go with the session, before the backend that made them.
struct IconTextures {
  // Keyed by kind, colour without alpha, and backend, so a texture is not handed to a different
  // backend from the one that loaded it.
  std::map<std::tuple<int, std::string, IBackend*>, std::shared_ptr<Texture>> cache;
};
std::map<std::tuple<int, std::string, IBackend*>, std::shared_ptr<Texture>>& IconCache() {
  return Session().Part<IconTextures>().cache;
}
}  // namespace

std::shared_ptr<Texture> IconTexture(IconKind kind, Color color) {
  if (!World::Exists() || !World::Get().backend()) return nullptr;
  auto& cache = IconCache();
  IBackend* backend = World::Get().backend();
  auto key = std::make_tuple(int(kind), Hex(color), backend);
  auto it = cache.find(key);
  // A hit skips both building the SVG text and loading it. Images that ask for the same kind and
  // colour share one texture.
  if (it != cache.end()) return it->second;
  auto tex = backend->LoadTexture(IconSvg(kind, color));
  cache[key] = tex;
  return tex;
}

Image* Icon(Node* parent, std::string name, IconKind kind, Vec2 anchor, Vec2 size, Color color, Vec2 offset) {
  Node* n = parent->AddChild(std::move(name));
  n->rect.Place(anchor, size, offset);
  auto* img = n->AddBehaviour<Image>();
  // The colour is already in the picture, so the tint below is white and carries just the opacity.
  img->sprite = IconTexture(kind, color);
  img->preserveAspect = true;
  img->raycastTarget = false;
  // Without a picture the image would draw a solid box; keep it invisible instead.
  img->color = img->sprite ? Color{1, 1, 1, color.a} : Color{0, 0, 0, 0};
  return img;
}

std::shared_ptr<Texture> LoadPicture(const std::string& resourceName) {
  if (!World::Exists() || !World::Get().backend()) return nullptr;
  // Nothing is cached here, unlike the icons: each call loads the resource and asks for a texture
  // again, so a caller that shows a picture often should hold on to the pointer.
  auto bytes = Resources::Load(resourceName);
  if (!bytes) return nullptr;
  return World::Get().backend()->LoadTexture(*bytes);
}

TextOptions Options(float fontSize, Color color, bool wrap) {
  // Fields not set here keep the defaults of TextOptions: bold, centred, shrinking down to 18.
  TextOptions o;
  o.fontSize = fontSize;
  o.color = color;
  o.wrap = wrap;
  return o;
}

bool RightToLeftLayout() {
  const int language = CurrentLanguage();
  return language == Languagecontroller::kHebrew || language == Languagecontroller::kArabic;
}

void MirrorX(Node* n) {
  RectTransform& r = n->rect;
  // Saved because the next line overwrites it. The two anchors swap roles so that the minimum
  // stays the smaller: 0.1 to 0.4 becomes 0.6 to 0.9. The pivot flips too, and an offset of 30
  // becomes -30. Mirroring a node twice restores it, so a screen should be mirrored once.
  const float minX = r.anchorMin.x;
  r.anchorMin.x = 1 - r.anchorMax.x;
  r.anchorMax.x = 1 - minX;
  r.pivot.x = 1 - r.pivot.x;
  r.anchoredPosition.x = -r.anchoredPosition.x;
  // Centred text needs no change. The words themselves and the sprite are not flipped, just their
  // placement and alignment.
  if (auto* t = n->GetBehaviour<Text>()) {
    if (t->hAlign == HAlign::Left) t->hAlign = HAlign::Right;
    else if (t->hAlign == HAlign::Right) t->hAlign = HAlign::Left;
  }
  if (auto* image = n->GetBehaviour<Image>(); image && image->filled) image->fillFromRight = !image->fillFromRight;
}

void MirrorTree(Node* n) {
  // A child's placement is relative to its parent, so mirroring the parent alone would move the
  // group but keep its inner order. Nodes added after this call are not mirrored.
  MirrorX(n);
  for (const auto& child : n->children()) MirrorTree(child.get());
}

}  // namespace zintora::ui
