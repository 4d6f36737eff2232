#include "game/content/ImagesData.h"

#include "engine/Backend.h"
#include "engine/Console.h"
#include "engine/Image.h"
#include "engine/Node.h"
#include "engine/Resources.h"
#include "engine/World.h"

namespace zintora {

std::shared_ptr<engine::Texture> ImagesData::LoadPackaged(const std::string& name) {
  if (name.empty() || !engine::World::Exists() || !engine::World::Get().backend()) return nullptr;
  auto bytes = engine::Resources::Load("Images/" + name);
  if (!bytes) return nullptr;
  return engine::World::Get().backend()->LoadTexture(*bytes);
}

void ImagesData::GetImage(const std::string& name, engine::Image* image, engine::Node* loader, bool isFullLogo) {
  if (!image) return;
  auto texture = LoadPackaged(name);
  if (!texture) {
    engine::Console::Warning("The picture " + name + " is not packaged; its image stays empty");
    return;
  }
  image->sprite = texture;
  image->preserveAspect = true;
  if (loader) loader->SetActive(false);
}

void ImagesData::DownLoadSprite(const std::string& name, const std::shared_ptr<SpriteContainer>& container) {
  if (!container) return;
  if (auto texture = LoadPackaged(name)) container->sprite = texture;
}

void ImagesData::DownLoadImagesBackground(const LevelProgress&) {}

}  // namespace zintora
