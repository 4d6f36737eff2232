/*
 * Gives screens the disk cache's folder as the picture save folder.
 */
#include "game/content/ImagesData.h"

#include "game/content/ImageCache.h"

namespace zintora {

std::string ImagesData::SaveFolderPath() { return ImageCache::FolderPath(); }

}  // namespace zintora
