// The wheel's vector pictures: a 45-degree sector centred on "up", the rim with its pegs, the
// pointer and the hub. Each is SVG text drawn by the backend at the size it is shown, cached per
// colour; null without a backend.
#pragma once
#include <cstdint>
#include <memory>

namespace engine {
class Texture;
}

namespace zintora::WheelArt {

// rgb is 0xRRGGBB.
std::shared_ptr<engine::Texture> Sector(uint32_t rgb);
std::shared_ptr<engine::Texture> Rim();
std::shared_ptr<engine::Texture> Pointer();
std::shared_ptr<engine::Texture> Hub();

}  // namespace zintora::WheelArt
