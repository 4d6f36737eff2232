// The logo pictures of the screens: the partial logo of each question, the full logo shown once
// it is solved and the picture on each level's cell. A static service over ImageStore, which
// keeps the in-memory cache, the widget queue, the holders, the prefetch queue and pruning; the
// disk cache is ImageCache. InitImagesData runs once when the run's services start.
//
// A picture is looked for in memory, among the packaged pictures ("Images/<name without .png>"),
// in the cache folder (SaveFolderPath) and on the image server (`imageBaseUrl` + name). A widget
// request that cannot be had leaves the widget empty and its loader visible; asking again retries.
#pragma once
#include <functional>
#include <memory>
#include <string>

#include "game/content/ImageStore.h"

namespace engine {
class Image;
class Node;
class Texture;
}  // namespace engine

namespace zintora {

struct LevelProgress;

class ImagesData {
 public:
  static void InitImagesData() { ImageStore::InitImagesData(); }
  // The cache folder: the save folder, ending in '/'.
  static std::string SaveFolderPath();

  // Puts the picture `imageName` into `image`; `loader` (may be null) is hidden once it is there.
  // Returns at once; requests are served one at a time, in the order asked.
  static void GetImage(const std::string& imageName, engine::Image* image, engine::Node* loader, bool isFullLogo) {
    ImageStore::GetImage(imageName, image, loader, isFullLogo);
  }
  // Fills `container` now when the picture is in memory or packaged, else later; it stays empty
  // when the picture cannot be had.
  static void DownLoadSprite(const std::string& imageName, const std::shared_ptr<SpriteContainer>& container) {
    ImageStore::DownLoadSprite(imageName, container);
  }
  // Fetches the partial logos of a level into the cache folder ahead of time.
  static void DownLoadImagesBackground(const LevelProgress& level) { ImageStore::DownLoadImagesBackground(level); }
  static void ClearImagesList() { ImageStore::ClearImagesList(); }
  // Releases the pictures not kept for the levels screen, one per frame, as steps of `owner`
  // (a long-lived node; none: steps of the run).
  static void DeleteSprites(engine::Node* owner = nullptr) { ImageStore::DeleteSprites(owner); }

  static void WriteImageToDisk(std::string data, const std::string& filePath) {
    ImageStore::WriteImageToDisk(std::move(data), filePath);
  }
  static void CreateSpriteAsync(engine::Node* owner, std::shared_ptr<engine::Texture> texture,
                                std::function<void(std::shared_ptr<engine::Texture>)> onSpriteCreated) {
    ImageStore::CreateSpriteAsync(owner, std::move(texture), std::move(onSpriteCreated));
  }
  // The packaged picture, or null when it is missing or no backend can decode it.
  static std::shared_ptr<engine::Texture> LoadPackaged(const std::string& name) { return ImageStore::LoadPackaged(name); }
};

}  // namespace zintora
