/*
 * Writes the wheel's parts as SVG text and has the backend turn them into textures. Sector and Rim
 * place their points with At, so both measure angles from "up" and the rim's pegs meet the
 * sectors' edges; Pointer and Hub are fixed drawings. All four end in Load, which keeps the
 * results in a cache held by the session.
 */
#include "game/rewards/wheel/WheelArt.h"

#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <tuple>

#include "engine/Backend.h"
#include "engine/World.h"
#include "game/data/GameSession.h"

namespace zintora::WheelArt {
namespace {

// The run's pictures: they go with the session, before the backend that made them.
struct WheelTextures {
  // The backend is part of the key, so a texture made by one backend is not returned for another.
  std::map<std::tuple<std::string, engine::IBackend*>, std::shared_ptr<engine::Texture>> cache;
};

// Eight bytes fit "#", six digits and the terminator; the mask keeps a value with high bits set to
// six digits.
std::string Hex(uint32_t rgb) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "#%06x", unsigned(rgb & 0xFFFFFF));
  return buf;
}

// Moves each channel the given share of its way to 255: at 0.22, 100 becomes 100 + 155 × 0.22,
// rounded to 134. An amount from 0 to 1 keeps a channel from spilling into its neighbour.
uint32_t Lighter(uint32_t rgb, float amount) {
  auto ch = [&](int shift) {
    const float v = float((rgb >> shift) & 255);
    return uint32_t(std::lround(v + (255 - v) * amount)) << shift;
  };
  return ch(16) | ch(8) | ch(0);
}

// Only the key is looked up, not the SVG, so whatever changes the drawing must also change the
// key.
std::shared_ptr<engine::Texture> Load(const std::string& key, const std::string& svg) {
  if (!engine::World::Exists() || !engine::World::Get().backend()) return nullptr;
  auto& cache = Session().Part<WheelTextures>().cache;
  engine::IBackend* backend = engine::World::Get().backend();
  auto k = std::make_tuple(key, backend);
  auto it = cache.find(k);
  if (it != cache.end()) return it->second;
  auto tex = backend->LoadTexture(svg);
  cache[k] = tex;
  return tex;
}

std::string Svg(const std::string& body) {
  return "<svg xmlns='http://www.w3.org/2000/svg' width='400' height='400' viewBox='0 0 400 400'>" + body + "</svg>";
}

// A point at radius r and an angle from "up", clockwise, around the centre (200, 200).
std::string At(double r, double degrees) {
  // SVG's y axis points down, hence the minus before the cosine. At(196, 22.5) gives "275.01
  // 18.92", right of the centre and near the top.
  const double a = degrees * 3.14159265358979 / 180;
  char buf[48];
  std::snprintf(buf, sizeof buf, "%.2f %.2f", 200 + r * std::sin(a), 200 - r * std::cos(a));
  return buf;
}

}  // namespace

std::shared_ptr<engine::Texture> Sector(uint32_t rgb) {
  // The face, a lighter band near the rim, and a thin white seam along both edges.
  const std::string face = Hex(rgb), band = Hex(Lighter(rgb, 0.22f));
  const std::string outer = "M200 200 L" + At(196, -22.5) + " A196 196 0 0 1 " + At(196, 22.5) + " Z";
  const std::string inner = "M200 200 L" + At(150, -22.5) + " A150 150 0 0 1 " + At(150, 22.5) + " Z";
  // Order matters: the face covers the band up to radius 150, leaving it visible from there to
  // 196, and the seam goes over both.
  const std::string body = "<path d='" + outer + "' fill='" + band + "'/><path d='" + inner + "' fill='" + face +
                           "'/><path d='M" + At(196, -22.5) + " L200 200 L" + At(196, 22.5) +
                           "' fill='none' stroke='#ffffff' stroke-width='3' stroke-linejoin='round'/>";
  // The face colour is enough for the key because the band is derived from it.
  return Load("sector" + face, Svg(body));
}

std::shared_ptr<engine::Texture> Rim() {
  std::string body =
      "<circle cx='200' cy='200' r='190' fill='none' stroke='#c68810' stroke-width='22'/>"
      "<circle cx='200' cy='200' r='190' fill='none' stroke='#f6b822' stroke-width='14'/>";
  for (int i = 0; i < 16; ++i) {
    // Pegs on the seams (white) and between them (pale gold).
    const std::string p = At(190, i * 22.5);
    // At returns "x y", while a circle needs two attributes, so the text is cut at the space: i =
    // 4 gives "390.00 200.00".
    const auto space = p.find(' ');
    body += "<circle cx='" + p.substr(0, space) + "' cy='" + p.substr(space + 1) + "' r='5.5' fill='" +
            (i % 2 ? std::string("#ffffff") : std::string("#fff3c4")) + "'/>";
  }
  return Load("rim", Svg(body));
}

std::shared_ptr<engine::Texture> Pointer() {
  return Load("pointer",
              "<svg xmlns='http://www.w3.org/2000/svg' width='100' height='130' viewBox='0 0 100 130'>"
              "<path d='M50 126 L12 44 A40 40 0 1 1 88 44 Z' fill='#b92f3c'/>"
              "<path d='M50 116 L17 44 A35 35 0 1 1 83 44 Z' fill='#e84858'/>"
              "<circle cx='50' cy='40' r='13' fill='#ffffff'/></svg>");
}

std::shared_ptr<engine::Texture> Hub() {
  return Load("hub",
              "<svg xmlns='http://www.w3.org/2000/svg' width='100' height='100' viewBox='0 0 100 100'>"
              "<circle cx='50' cy='52' r='47' fill='#c68810'/><circle cx='50' cy='48' r='46' fill='#f6b822'/>"
              "<circle cx='50' cy='48' r='36' fill='#ffe278'/>"
              "<path d='M50 22 L57 39 L75 40 L61 51 L66 69 L50 59 L34 69 L39 51 L25 40 L43 39 Z' fill='#f6b822'/>"
              "</svg>");
}

}  // namespace zintora::WheelArt
