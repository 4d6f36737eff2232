// Pictures drawn from our own SVG art, for screens that need icons beyond the shell's set: the
// art is the body of a 100 × 100 box, every attribute value 'C' becomes the given colour and 'D'
// the detail colour (holes and lines that show the ground behind). Pictures are cached per art and
// colours.
#pragma once
#include <memory>
#include <string>

#include "engine/Geometry.h"

namespace engine {
class Image;
class Node;
class Texture;
}  // namespace engine

namespace zintora::ui {

inline constexpr engine::Color kWhiteDetail{1, 1, 1, 1};
std::shared_ptr<engine::Texture> SvgTexture(const std::string& body, engine::Color color,
                                            engine::Color detail = kWhiteDetail);
// An image child showing the art; invisible without a backend.
engine::Image* SvgIcon(engine::Node* parent, std::string name, const std::string& body, engine::Vec2 anchor,
                       engine::Vec2 size, engine::Color color, engine::Vec2 offset = {0, 0},
                       engine::Color detail = kWhiteDetail);
// Changes the art or colour of an image made by SvgIcon.
void SetSvgIcon(engine::Image* image, const std::string& body, engine::Color color,
                engine::Color detail = kWhiteDetail);

}  // namespace zintora::ui
