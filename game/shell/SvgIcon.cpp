/*
 * Turns a fragment of SVG art into a coloured texture and shows it on an image. SvgIcon() builds
 * the node and leaves the picture to SetSvgIcon(), which gets it from SvgTexture() and its session
 * cache. Colour is baked into the texture, while opacity is applied by the image.
 */
#include "game/shell/SvgIcon.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <tuple>

#include "engine/Backend.h"
#include "engine/Image.h"
#include "engine/Node.h"
#include "engine/World.h"
#include "game/data/GameSession.h"

namespace zintora::ui {
using namespace engine;

namespace {
// The run's pictures: they go with the session, before the backend that made them.
struct SvgTextures {
  std::map<std::tuple<std::string, std::string, std::string, IBackend*>, std::shared_ptr<Texture>> cache;
};

std::string Hex(Color c) {
  // Room for '#', six digits and the terminating zero. Clamping keeps each channel at two digits:
  // 0.5 becomes 128, written "80".
  char buf[8];
  auto to8 = [](float v) { return int(std::lround(std::clamp(v, 0.f, 1.f) * 255)); };
  std::snprintf(buf, sizeof buf, "#%02x%02x%02x", to8(c.r), to8(c.g), to8(c.b));
  return buf;
}
}  // namespace

std::shared_ptr<Texture> SvgTexture(const std::string& body, Color color, Color detail) {
  if (!World::Exists() || !World::Get().backend()) return nullptr;
  auto& cache = Session().Part<SvgTextures>().cache;
  IBackend* backend = World::Get().backend();
  // Hex() drops alpha, so colours that differ just in opacity share one texture. The backend is
  // part of the key because a texture belongs to the backend that made it.
  auto key = std::make_tuple(body, Hex(color), Hex(detail), backend);
  if (auto it = cache.find(key); it != cache.end()) return it->second;
  std::string art;
  const std::string hex = "'" + Hex(color) + "'", detailHex = "'" + Hex(detail) + "'";
  for (size_t i = 0; i < body.size(); ++i) {
    // The quotes are part of the match, so a curve command C inside path data is left alone:
    // fill='C' changes, "M0 0 C10 5" does not.
    if (body.compare(i, 3, "'C'") == 0 || body.compare(i, 3, "'D'") == 0) {
      art += body[i + 1] == 'C' ? hex : detailHex;
      i += 2;
    } else {
      art += body[i];
    }
  }
  auto tex = backend->LoadTexture("<svg xmlns='http://www.w3.org/2000/svg' width='100' height='100' "
                                  "viewBox='0 0 100 100'>" + art + "</svg>");
  cache[key] = tex;
  return tex;
}

void SetSvgIcon(Image* image, const std::string& body, Color color, Color detail) {
  if (!image) return;
  image->sprite = SvgTexture(body, color, detail);
  // A white tint keeps the baked colours as they are and adds just the opacity. With no texture
  // the image is made fully transparent.
  image->color = image->sprite ? Color{1, 1, 1, color.a} : Color{0, 0, 0, 0};
}

Image* SvgIcon(Node* parent, std::string name, const std::string& body, Vec2 anchor, Vec2 size, Color color,
               Vec2 offset, Color detail) {
  Node* n = parent->AddChild(std::move(name));
  n->rect.Place(anchor, size, offset);
  auto* img = n->AddBehaviour<Image>();
  img->preserveAspect = true;
  img->raycastTarget = false;
  SetSvgIcon(img, body, color, detail);
  return img;
}

}  // namespace zintora::ui
