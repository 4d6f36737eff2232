// Logo pictures for the screens. For now only the packaged pictures ("Images/<name>"): a request
// puts the picture into an image (hiding its loading indicator) or into a sprite container, at
// once when the picture is packaged. A picture that is not there leaves the image empty and the
// indicator visible, which the screens treat as "not arrived". The image store (disk cache and
// image server) extends this class behind the same operations.
#pragma once
#include <memory>
#include <string>

namespace engine {
class Image;
class Node;
class Texture;
}  // namespace engine

namespace zintora {

struct LevelProgress;

// Receives a picture that may arrive later (the full logo fetched while a question is played).
struct SpriteContainer {
  std::shared_ptr<engine::Texture> sprite;
  bool arrived() const { return sprite != nullptr; }
};

class ImagesData {
 public:
  // Puts the picture `name` into `image`; `loader` (may be null) is hidden once it is there.
  static void GetImage(const std::string& name, engine::Image* image, engine::Node* loader, bool isFullLogo);
  // Fetches the picture `name` into `container`.
  static void DownLoadSprite(const std::string& name, const std::shared_ptr<SpriteContainer>& container);
  // Starts fetching the pictures of a level ahead of time (packaged pictures need nothing).
  static void DownLoadImagesBackground(const LevelProgress& level);
  // The packaged picture, or null when it is missing or no backend can decode it.
  static std::shared_ptr<engine::Texture> LoadPackaged(const std::string& name);
};

}  // namespace zintora
