// The logo pictures behind ImagesData: the in-memory cache, the widget queue, holders filled in
// the background, the prefetch queue of the level the player opens next, and pruning. A picture
// is looked for in memory, among the packaged pictures, in the disk cache (ImageCache) and on the
// image server (`imageBaseUrl` followed by the name), in that order; downloads are kept on disk.
// A packaged picture the package leaves on a server (engine::Resources::RemoteUrl, the browser's
// page) is fetched from there instead; when that fails for want of a network while its widget is
// shown, the player is told (`unreachable`) and may try again.
//
// Widget queue: exactly one request is in service at a time and only the request that finishes
// leaves the queue. A request finishes when its picture is shown, when the picture cannot be had
// (its loader stays visible and a later request tries again), or when its widget is gone or
// hidden. A newer request for a widget replaces that widget's older ones; the request in service
// is stopped only when it is one of them. A replaced or cleared request never touches its widget
// again, so a late answer cannot overwrite a newer picture.
//
// Everything runs on the main thread: HTTP answers arrive there, a request's timed steps are owned
// by its widget's node, and only the write of a downloaded file runs in the background.
//
// Deliberate spelling, kept from the game (README, "Kept names"): `downloadInProcces`, `downloadBackgroundInProcces`.
#pragma once
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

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

struct ImagesObject {
  std::shared_ptr<engine::Texture> sprite;
  std::string name;
  // Survives DeleteSprites: packaged pictures and the pictures of the current set's levels.
  bool isResources = false;
  uint64_t serial = 0;
};

// What the store knows of a widget's node between frames: whether it still exists, and how often
// it has been hidden (a hide ends the timed steps it owns, even when it is shown again at once).
struct WidgetLife {
  bool alive = true;
  uint64_t hides = 0;
};

struct ImagesToDownload {
  std::string imageNameToDownLoad;
  engine::Image* imageToDownLoad = nullptr;   // none for background requests
  engine::Node* loaderToDownLoad = nullptr;
  bool isFullLogo = false;
  uint64_t id = 0;
  std::shared_ptr<const WidgetLife> imageLife, loaderLife;
  uint64_t hidesAtServe = 0;  // the widget's hide count when its lookup began
};

class ImageStore {
 public:
  // Pictures from the server or the disk cache past these are refused before decoding: logos
  // are a few hundred pixels, and a decoder would allocate whatever a header declares.
  static constexpr size_t kMaxPictureBytes = 4 * 1024 * 1024;
  static constexpr uint32_t kMaxPictureSide = 2048;
  // Why bytes from outside are not decoded ("" when they may be).
  static std::string RefusedPicture(const std::string& bytes);

  // ---- The run's state: a part of the session ----
  struct RunData {
    std::vector<ImagesObject> sprites;
    std::deque<ImagesToDownload> imagesToDownloads;
    bool downloadInProcces = false;
    std::deque<std::string> imagesToDownloadsBackground;
    bool downloadBackgroundInProcces = false;
    uint64_t inService = 0;
    uint64_t nextId = 1;
    uint64_t nextSerial = 1;
    // Answers and writes carry the generation they were asked in; one of another generation,
    // this run's before a Reset or another run's, is dropped. Unique in the process.
    uint64_t generation = NewGeneration();
    bool pumping = false;
    bool bound = false;
    // Files being written in the background: a prefetch counts them as cached.
    std::set<std::string> pendingWrites;
    // Widget requests for packaged pictures that found no network, to ask again.
    std::vector<ImagesToDownload> unreachableRequests;
    std::function<void(std::function<void()> tryAgain)> unreachable;
  };
  static RunData& Run();

  static void InitImagesData();
  // Forgets everything; answers still on their way are ignored. Runs by itself when the world
  // the store served ends.
  static void Reset();

  static void GetImage(const std::string& imageName, engine::Image* image, engine::Node* loader, bool isFullLogo);
  static void DownLoadSprite(const std::string& imageName, const std::shared_ptr<SpriteContainer>& container);
  static void DownLoadImagesBackground(const LevelProgress& level);
  static void ClearImagesList();
  // Releases the pictures that are not kept (isResources false), one per frame, as steps of `owner`.
  static void DeleteSprites(engine::Node* owner);

  // Writes in the background; a failure is only logged.
  static void WriteImageToDisk(std::string data, const std::string& filePath);
  // Waits a frame, makes the sprite, waits a frame, hands it over (steps owned by `owner`).
  static void CreateSpriteAsync(engine::Node* owner, std::shared_ptr<engine::Texture> texture,
                                std::function<void(std::shared_ptr<engine::Texture>)> onSpriteCreated);

  // ---- Lookups ----
  static std::shared_ptr<engine::Texture> FindInMemory(const std::string& name);
  static std::shared_ptr<engine::Texture> LoadPackaged(const std::string& name);
  // A level of the current content set shows this picture or its full-logo twin.
  static bool IsLevelPicture(const std::string& name);
  // "full_N" for N, N for "full_N".
  static std::string Twin(const std::string& name);
  static std::string DownloadUrl(const std::string& name);
  // The id of the widget request in service (0: none).
  static uint64_t InService() { return Run().inService; }

  // A shown picture of the package could not be fetched for want of a network: tells the player,
  // who may call `tryAgain` (default: the no-internet window, unless one is up already).
  static std::function<void(std::function<void()> tryAgain)>& Unreachable() { return Run().unreachable; }
  // Asks again for every shown picture that could not be fetched.
  static void TryUnreachableAgain();

 private:
  static void Pump();
  static void Serve(ImagesToDownload& request);
  static void LookUp(uint64_t id);
  static void ReadFromDisk(uint64_t id);
  static void Download(uint64_t id);
  static void Finish(uint64_t id);
  static void Show(uint64_t id, const std::shared_ptr<engine::Texture>& sprite);
  static ImagesToDownload* Current(uint64_t id);
  static bool WidgetShown(const ImagesToDownload& request);
  // The widget went away or was hidden since its lookup began.
  static bool Interrupted(const ImagesToDownload& request);
  static void WatchInService(uint64_t id);
  static void Append(const std::string& name, std::shared_ptr<engine::Texture> sprite, bool isResources);
  static void ServeBackground();
  static void FinishBackground(uint64_t generation);
  static engine::Node* ControllerNode();
  // Ties the store to the current world's lifetime (a persistent root "ImagesData").
  static void Bind();
  static uint64_t NewGeneration();
};

}  // namespace zintora
