/*
 * Finds logo pictures in memory, the packaged resources, the disk cache or on the network, in that
 * order, and hands them to widgets or holders. Widget requests wait in a queue served one at a
 * time: GetImage adds one, Pump starts it, Serve and LookUp choose the source, and Finish removes
 * it and pumps again. Later steps carry the request's id and look it up through Current, so a
 * replaced or cleared request simply ends. DownLoadSprite fills a holder outside that queue, and
 * DownLoadImagesBackground fetches files ahead of need. The state sits in the session's RunData,
 * whose generation tells late answers that their run is over.
 */
#include "game/content/ImageStore.h"

#include <algorithm>
#include <exception>

#include "engine/Backend.h"
#include "engine/Console.h"
#include "engine/Files.h"
#include "engine/Http.h"
#include "engine/Image.h"
#include "engine/Node.h"
#include "engine/PictureHeader.h"
#include "engine/Resources.h"
#include "engine/World.h"
#include "game/content/ImageCache.h"
#include "game/data/ContentRecords.h"
#include "game/data/FireStoreData.h"
#include "game/data/GameSession.h"
#include "game/data/Utilities.h"
#include "game/shell/MainMenuController.h"
#include "game/shell/PopUpManager.h"
#include "game/shell/PopUpNoInternet.h"

namespace zintora {
using engine::Console;
using engine::Node;
using engine::Texture;
using engine::World;

namespace {

// Tells the store when a widget's node is hidden or gone: queued requests keep raw widget pointers.
class ImageWidgetLife final : public engine::Behaviour {
 public:
  // Queued requests share ownership of `life`, so they can still read `alive` after this behaviour
  // is gone.
  ~ImageWidgetLife() override { life->alive = false; }
  std::shared_ptr<WidgetLife> life = std::make_shared<WidgetLife>();

 protected:
  // A count rather than a flag, so that a widget hidden and shown again between two looks is still
  // noticed.
  void OnHide() override { ++life->hides; }
};

// Ends the store's run with the world it served: widgets, steps and pictures all belong to it.
class ImageStoreLifetime final : public engine::Behaviour {
 public:
  ~ImageStoreLifetime() override { ImageStore::Reset(); }
};

// One watcher serves all requests of a node. A request without a loader gets a null life, which
// Alive reports as not alive.
std::shared_ptr<const WidgetLife> LifeOf(Node* node) {
  if (!node) return nullptr;
  auto* watch = node->GetBehaviour<ImageWidgetLife>();
  if (!watch) watch = node->AddBehaviour<ImageWidgetLife>();
  return watch->life;
}

bool Alive(const std::shared_ptr<const WidgetLife>& life, const Node* node) {
  // `alive` is tested before `node` is touched, because the raw pointer may outlast the node.
  return life && life->alive && node && !node->IsDestroyed();
}

// Runs `fn` once in a later frame than this one (a step of `owner`).
void NextFrame(Node* owner, std::function<void()> fn) {
  // Without a world there are no frames to wait for, so the work is done at once.
  if (!World::Exists()) {
    fn();
    return;
  }
  const long frame = World::Get().frameCount();
  World::Get().scheduler().EveryFrame(owner, [frame, fn = std::move(fn)](float) {
    // The step may be called in the very frame it was added: one added in frame 10 keeps returning
    // true until frame 11, then runs `fn` and ends by returning false.
    if (World::Get().frameCount() <= frame) return true;
    fn();
    return false;
  });
}

// Bytes from the server or the disk cache; nullptr when refused or not a picture.
std::shared_ptr<Texture> Decode(const std::string& bytes, const std::string& name) {
  if (!World::Exists() || !World::Get().backend()) return nullptr;
  // The header is judged before the backend decodes anything, so an oversized picture costs no
  // decoding.
  if (const std::string why = ImageStore::RefusedPicture(bytes); !why.empty()) {
    // Callers say when it is no picture at all; a size refusal needs its own words.
    if (engine::ReadPictureSize(bytes)) Console::Warning("The picture " + name + " is not shown: " + why);
    return nullptr;
  }
  return World::Get().backend()->LoadTexture(bytes);
}

void GetPicture(const std::string& url, engine::HttpCallback callback) {
  engine::HttpRequest request;
  request.url = url;
  request.timeoutSeconds = 0;
  // The same limit that RefusedPicture applies to the bytes afterwards.
  request.maxBodyBytes = ImageStore::kMaxPictureBytes;
  engine::Http::Send(std::move(request), std::move(callback));
}

std::string Failure(const engine::HttpResponse& response) {
  if (response.networkError) return response.error.empty() ? "no connection" : response.error;
  return "status " + std::to_string(response.status);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Set-up and lookups

std::string ImageStore::RefusedPicture(const std::string& bytes) {
  // An empty result means accepted. The byte count comes first, then the header, then the sides;
  // one side past the limit is enough, so 4096 x 100 is refused while 2048 x 2048 passes.
  if (bytes.size() > kMaxPictureBytes) return "it is larger than 4 MiB";
  const auto size = engine::ReadPictureSize(bytes);
  if (!size) return "it is not a PNG or JPEG picture";
  if (size->width == 0 || size->height == 0 || size->width > kMaxPictureSide || size->height > kMaxPictureSide)
    return "its size of " + std::to_string(size->width) + " x " + std::to_string(size->height) +
           " pixels is past the limit of 2048 x 2048";
  return "";
}

void ImageStore::InitImagesData() {
  Bind();
  ImageCache::EnsureFolder();
}

void ImageStore::Bind() {
  // Called at the start of the public requests, so the store works even when InitImagesData has
  // not run. The root survives scene loads, and the behaviour on it resets the store when the root
  // is destroyed.
  if (Run().bound || !World::Exists()) return;
  World& world = World::Get();
  Node* root = world.CreateRoot("ImagesData", -200);
  world.DontDestroyOnLoad(root);
  root->AddBehaviour<ImageStoreLifetime>();
  Run().bound = true;
}

ImageStore::RunData& ImageStore::Run() { return Session().Part<RunData>(); }

uint64_t ImageStore::NewGeneration() {
  // Kept outside RunData, so replacing the run data never makes a number come round again.
  static uint64_t last = 0;  // main thread only
  return ++last;
}

void ImageStore::Reset() {
  RunData& run = Run();
  RunData fresh;
  // The ids go on counting: a late answer never meets a request of the same id.
  fresh.nextId = run.nextId;
  // Serials go on as well, so one collected for pruning before the reset cannot name a picture
  // added after it.
  fresh.nextSerial = run.nextSerial;
  // A handler that has been installed outlives the reset.
  fresh.unreachable = std::move(run.unreachable);
  run = std::move(fresh);
}

std::shared_ptr<Texture> ImageStore::FindInMemory(const std::string& name) {
  // Append does not look for duplicates; of several entries with one name the first answers.
  for (const ImagesObject& entry : Run().sprites)
    if (entry.name == name) return entry.sprite;
  return nullptr;
}

std::shared_ptr<Texture> ImageStore::LoadPackaged(const std::string& name) {
  // The name becomes part of a resource path, so it is checked first. The texture is not
  // remembered here; callers pass it to Append.
  if (!ImageCache::IsSafeName(name) || !World::Exists() || !World::Get().backend()) return nullptr;
  auto bytes = engine::Resources::Load(ImageCache::PackagedPath(name));
  if (!bytes) return nullptr;
  return World::Get().backend()->LoadTexture(*bytes);
}

// Switches between the plain and the full logo name: "full_a.png" gives "a.png", and "a.png" gives
// "full_a.png".
std::string ImageStore::Twin(const std::string& name) {
  static constexpr std::string_view kFull = "full_";
  if (name.compare(0, kFull.size(), kFull) == 0) return name.substr(kFull.size());
  return std::string(kFull) + name;
}

// The answer becomes the `isResources` mark of a fetched picture, which makes DeleteSprites spare
// it. A level may name either the plain or the full logo, so both names are compared.
bool ImageStore::IsLevelPicture(const std::string& name) {
  const LevelsDataBase* set = Utilities::GetCurrentDataBase();
  if (!set) return false;
  const std::string twin = Twin(name);
  for (const LevelProgress& level : set->levelProgresses)
    if (level.imageName == name || level.imageName == twin) return true;
  return false;
}

std::string ImageStore::DownloadUrl(const std::string& name) {
  // A packaged resource with a remote address is fetched from there; other names are joined to the
  // image server's base with no separator added. Callers check IsCacheableName beforehand.
  if (auto packaged = engine::Resources::RemoteUrl(ImageCache::PackagedPath(name))) return *packaged;
  return FireStoreData::Instance().imageBaseUrl + name;
}

// `isResources` keeps the entry through DeleteSprites. The serial identifies this very entry, even
// when its name is loaded again later.
void ImageStore::Append(const std::string& name, std::shared_ptr<Texture> sprite, bool isResources) {
  Run().sprites.push_back({std::move(sprite), name, isResources, Run().nextSerial++});
}

Node* ImageStore::ControllerNode() {
  return Session().mainMenuController ? Session().mainMenuController->node() : nullptr;
}

void ImageStore::WriteImageToDisk(std::string data, const std::string& filePath) {
  if (filePath.empty()) return;
  try {
    // Until the write has ended, ServeBackground treats this path as on its way and does not
    // download the picture a second time.
    Run().pendingWrites.insert(filePath);
    const uint64_t generation = Run().generation;
    engine::Files::WriteAsync(filePath, std::move(data), [filePath, generation](bool ok) {
      // After a reset the set belongs to another run, whose own writes must stay listed.
      if (generation == Run().generation) Run().pendingWrites.erase(filePath);
      // The cache sits in the save folder, under the user's home on a desktop: name the file only.
      if (!ok) Console::Error("Error writing to file: could not write " + filePath.substr(filePath.find_last_of('/') + 1) +
                              " in the picture cache");
    });
  } catch (const std::exception& e) {
    Console::Error(std::string("An error occurred: ") + e.what());
  }
}

// Two waits follow one another: a picture decoded in frame 10 is handed over in frame 12 at the
// earliest. The steps end with `owner`, and then the callback never runs; the widget queue relies
// on WatchInService for that case.
void ImageStore::CreateSpriteAsync(Node* owner, std::shared_ptr<Texture> texture,
                                   std::function<void(std::shared_ptr<Texture>)> onSpriteCreated) {
  // A texture is drawn whole, centred on its rect: it is its own sprite. The frames around the
  // hand-over keep decoding and showing out of one frame.
  NextFrame(owner, [owner, texture = std::move(texture), done = std::move(onSpriteCreated)]() mutable {
    NextFrame(owner, [texture = std::move(texture), done = std::move(done)] {
      if (done) done(texture);
    });
  });
}

// ---------------------------------------------------------------------------------------------
// The widget queue

void ImageStore::GetImage(const std::string& imageName, engine::Image* image, Node* loader, bool isFullLogo) {
  if (!image || !image->node()) return;
  Bind();
  // A widget has one request at most. Asking again replaces the earlier one, so a slow answer for
  // an old name cannot overwrite the newer picture; the new request goes to the back of the queue.
  for (auto it = Run().imagesToDownloads.begin(); it != Run().imagesToDownloads.end();) {
    if (it->imageToDownLoad != image) {
      ++it;
      continue;
    }
    if (it->id == Run().inService) {
      // Its answers and steps find it gone and end.
      Run().inService = 0;
      // With nothing in service, the Pump at the end can start the next request.
      Run().downloadInProcces = false;
    }
    it = Run().imagesToDownloads.erase(it);
  }
  // Otherwise a later retry would ask for the old name again and push out this request.
  std::erase_if(Run().unreachableRequests, [image](const ImagesToDownload& r) { return r.imageToDownLoad == image; });
  ImagesToDownload request;
  request.imageNameToDownLoad = imageName;
  request.imageToDownLoad = image;
  request.loaderToDownLoad = loader;
  request.isFullLogo = isFullLogo;
  request.id = Run().nextId++;
  request.imageLife = LifeOf(image->node());
  request.loaderLife = LifeOf(loader);
  Run().imagesToDownloads.push_back(std::move(request));
  Pump();
}

void ImageStore::ClearImagesList() {
  // The request in service goes too; its pending steps find no Current and end. Pictures in
  // memory, the background list and the requests waiting for a retry stay.
  Run().imagesToDownloads.clear();
  Run().inService = 0;
  Run().downloadInProcces = false;
}

void ImageStore::Pump() {
  // Serve may reach Finish, which calls Pump again. The inner call returns here and the outer loop
  // carries on, so a long row of pictures found in memory does not nest calls.
  if (Run().pumping) return;
  Run().pumping = true;
  // A request served from memory finishes at once; the loop goes on with the next one.
  while (Run().inService == 0 && !Run().imagesToDownloads.empty()) {
    Run().inService = Run().imagesToDownloads.front().id;
    Run().downloadInProcces = true;
    Serve(Run().imagesToDownloads.front());
  }
  Run().pumping = false;
}

// Gives the request just while it is in service; id 0 stands for none. The pointer refers to the
// queue's own entry, so later steps keep the id and look again instead of keeping the pointer.
ImagesToDownload* ImageStore::Current(uint64_t id) {
  if (id == 0 || id != Run().inService) return nullptr;
  for (ImagesToDownload& r : Run().imagesToDownloads)
    if (r.id == id) return &r;
  return nullptr;
}

bool ImageStore::WidgetShown(const ImagesToDownload& r) {
  return r.imageToDownLoad && Alive(r.imageLife, r.imageToDownLoad->node()) &&
         r.imageToDownLoad->node()->ActiveInHierarchy();
}

bool ImageStore::Interrupted(const ImagesToDownload& r) {
  // A widget served at 2 hides and now at 3 was hidden in between, and the steps it owned have
  // ended even if it is visible again.
  return !WidgetShown(r) || r.imageLife->hides != r.hidesAtServe;
}

void ImageStore::Show(uint64_t id, const std::shared_ptr<Texture>& sprite) {
  // Needs the request still queued, so callers run Show before Finish. A widget that is not shown
  // keeps its old sprite.
  ImagesToDownload* r = Current(id);
  if (!r || !WidgetShown(*r)) return;
  r->imageToDownLoad->sprite = sprite;
  r->imageToDownLoad->preserveAspect = true;
  if (Alive(r->loaderLife, r->loaderToDownLoad)) r->loaderToDownLoad->SetActive(false);
}

void ImageStore::Finish(uint64_t id) {
  // An id that is no longer in service is ignored, so the watcher and a late step may both finish
  // the same request without ending the next one.
  if (id == 0 || id != Run().inService) return;
  std::erase_if(Run().imagesToDownloads, [id](const ImagesToDownload& r) { return r.id == id; });
  Run().inService = 0;
  Run().downloadInProcces = false;
  Pump();
}

void ImageStore::Serve(ImagesToDownload& request) {
  const uint64_t id = request.id;
  // This refers to the queue entry, which Finish erases: nothing may read `name` after Finish.
  const std::string& name = request.imageNameToDownLoad;
  if (auto cached = FindInMemory(name)) {
    Show(id, cached);
    Finish(id);
    return;
  }
  // A hidden widget costs no lookup or download. Its request is dropped rather than kept, so the
  // widget has to ask again once shown.
  if (!WidgetShown(request)) {
    Finish(id);
    return;
  }
  if (!ImageCache::IsSafeName(name)) {
    Console::Warning("The picture name \"" + name + "\" is not a plain file name; it is not looked up");
    Finish(id);
    return;
  }
  LookUp(id);
}

// A request whose widget is hidden or gone while it waits counts as finished: its steps were
// owned by the widget and have ended, and the queue must not wait for them.
void ImageStore::WatchInService(uint64_t id) {
  // The hide count now is the baseline that Interrupted compares with.
  if (ImagesToDownload* r = Current(id)) r->hidesAtServe = r->imageLife ? r->imageLife->hides : 0;
  if (!World::Exists()) return;
  // No owner is given, since a step owned by the widget would end with it and never free the
  // queue. The watcher ends once the request is out of service.
  World::Get().scheduler().EveryFrame(nullptr, [id](float) {
    ImagesToDownload* r = Current(id);
    if (!r) return false;
    if (!Interrupted(*r)) return true;
    Finish(id);
    return false;
  });
}

void ImageStore::LookUp(uint64_t id) {
  ImagesToDownload* r = Current(id);
  if (!r) return;
  // A copy, because Finish erases the entry that holds the name.
  const std::string name = r->imageNameToDownLoad;
  if (auto packaged = LoadPackaged(name)) {
    Append(name, packaged, true);
    Show(id, packaged);
    Finish(id);
    return;
  }
  if (!ImageCache::IsCacheableName(name)) {
    Console::Warning("The picture " + name + " is not packaged and its name is not a picture file; it is not fetched");
    Finish(id);
    return;
  }
  // The watch starts here because everything before it finishes within this call; from now on
  // frames may pass.
  WatchInService(id);
  if (ImageCache::Has(name))
    ReadFromDisk(id);
  else
    Download(id);
}

void ImageStore::ReadFromDisk(uint64_t id) {
  ImagesToDownload* r = Current(id);
  if (!r) return;
  const std::string name = r->imageNameToDownLoad;
  std::string error;
  auto bytes = ImageCache::Read(name, error);
  // An unreadable file is left in place and the request ends without turning to the network.
  if (!bytes) {
    Console::Error(error);
    Finish(id);
    return;
  }
  auto texture = Decode(*bytes, name);
  if (!texture) {
    // Left in place it would be read, and fail, every time instead of being fetched again.
    Console::Error("The cached picture " + name + " is not a picture; it is removed");
    ImageCache::Remove(name);
    Finish(id);
    return;
  }
  CreateSpriteAsync(r->imageToDownLoad->node(), std::move(texture), [id, name](std::shared_ptr<Texture> sprite) {
    // Frames have passed since decoding, and the request may have been replaced or cleared
    // meanwhile.
    if (!Current(id)) return;
    Append(name, sprite, IsLevelPicture(name));
    Show(id, sprite);
    Finish(id);
  });
}

void ImageStore::Download(uint64_t id) {
  ImagesToDownload* r = Current(id);
  if (!r) return;
  const std::string name = r->imageNameToDownLoad;
  // The answer arrives later, so it carries the id and a copy of the name instead of the request
  // pointer.
  GetPicture(DownloadUrl(name), [id, name](const engine::HttpResponse& response) {
    ImagesToDownload* req = Current(id);
    if (!req) return;
    if (Interrupted(*req)) {
      Finish(id);
      return;
    }
    if (!response.Ok()) {
      Console::Warning("The picture " + name + " could not be downloaded (" + Failure(response) + ")");
      // A retry is offered just for a lost connection to a packaged picture's remote address. A
      // status such as 404, or a failure of the image server, ends the request with the warning
      // alone.
      if (response.networkError && engine::Resources::RemoteUrl(ImageCache::PackagedPath(name))) {
        // Copied before Finish erases the entry; the copy keeps the widget's life with it.
        Run().unreachableRequests.push_back(*req);
        auto& unreachable = Run().unreachable;
        if (!unreachable) {
          unreachable = [](std::function<void()> tryAgain) {
            PopUpManager* windows = Session().popUpManager;
            // While the no-internet pop-up is open, further failures just join the list, and its
            // one retry asks for all of them.
            if (windows && !dynamic_cast<PopUpNoInternet*>(windows->CurrentPopUp()))
              windows->OpenNoInternetPopUp(std::move(tryAgain));
          };
        }
        unreachable([] { TryUnreachableAgain(); });
      }
      Finish(id);
      return;
    }
    auto texture = Decode(response.body, name);
    if (!texture) {
      Console::Warning("The image server sent something that is not a picture for " + name);
      Finish(id);
      return;
    }
    CreateSpriteAsync(req->imageToDownLoad->node(), std::move(texture),
                      [id, name, bytes = response.body](std::shared_ptr<Texture> sprite) mutable {
                        // If the request ended while the sprite was waiting, the picture is
                        // neither remembered nor written, and a later request fetches it again.
                        if (!Current(id)) return;
                        Append(name, sprite, IsLevelPicture(name));
                        WriteImageToDisk(std::move(bytes), ImageCache::PathOf(name));
                        Show(id, sprite);
                        Finish(id);
                      });
  });
}

void ImageStore::TryUnreachableAgain() {
  // Taken out of the shared list first, because GetImage removes entries from that list while this
  // loop runs.
  std::vector<ImagesToDownload> again = std::move(Run().unreachableRequests);
  Run().unreachableRequests.clear();
  for (const ImagesToDownload& r : again)
    if (WidgetShown(r)) GetImage(r.imageNameToDownLoad, r.imageToDownLoad, r.loaderToDownLoad, r.isFullLogo);
}

// ---------------------------------------------------------------------------------------------
// Holders

void ImageStore::DownLoadSprite(const std::string& imageName, const std::shared_ptr<SpriteContainer>& container) {
  // The holder is filled before returning when the picture is in memory or packaged, otherwise
  // some frames later. On failure its sprite is left as it was, and the caller is not told.
  if (!container) return;
  Bind();
  if (auto cached = FindInMemory(imageName)) {
    container->sprite = cached;
    return;
  }
  // Packaged pictures too, so that a packaged full logo is had without a network.
  if (auto packaged = LoadPackaged(imageName)) {
    Append(imageName, packaged, true);
    container->sprite = packaged;
    return;
  }
  if (!ImageCache::IsCacheableName(imageName)) return;
  const uint64_t generation = Run().generation;
  // Shared by the disk and network paths. `bytes` is null for a picture read from disk, which
  // needs no writing back. The generation stands in for a request id, as these loads are not
  // queued.
  auto deliver = [generation, imageName, container](std::string* bytes, std::shared_ptr<Texture> sprite) {
    if (generation != Run().generation) return;
    Append(imageName, sprite, IsLevelPicture(imageName));
    if (bytes) WriteImageToDisk(std::move(*bytes), ImageCache::PathOf(imageName));
    container->sprite = std::move(sprite);
  };

  if (ImageCache::Has(imageName)) {
    std::string error;
    auto bytes = ImageCache::Read(imageName, error);
    if (!bytes) {
      Console::Error(error);
      return;
    }
    auto texture = Decode(*bytes, imageName);
    if (!texture) {
      Console::Error("The cached picture " + imageName + " is not a picture; it is removed");
      ImageCache::Remove(imageName);
      return;
    }
    // A holder has no node of its own, so the waiting steps belong to the main menu's node.
    CreateSpriteAsync(ControllerNode(), std::move(texture),
                      [deliver](std::shared_ptr<Texture> sprite) { deliver(nullptr, std::move(sprite)); });
    return;
  }
  GetPicture(DownloadUrl(imageName), [generation, imageName, deliver](const engine::HttpResponse& response) {
    if (generation != Run().generation || !response.Ok()) return;
    auto texture = Decode(response.body, imageName);
    if (!texture) return;
    CreateSpriteAsync(ControllerNode(), std::move(texture),
                      [deliver, bytes = response.body](std::shared_ptr<Texture> sprite) mutable {
                        deliver(&bytes, std::move(sprite));
                      });
  });
}

// ---------------------------------------------------------------------------------------------
// Prefetching the next level

void ImageStore::DownLoadImagesBackground(const LevelProgress& level) {
  Bind();
  for (const QuestionProgress& q : level.levels)
    if (!FindInMemory(q.imageName)) Run().imagesToDownloadsBackground.push_back(q.imageName);
  // When a download is under way, its FinishBackground goes on to the names just added.
  if (!Run().downloadBackgroundInProcces) ServeBackground();
}

void ImageStore::ServeBackground() {
  while (!Run().imagesToDownloadsBackground.empty()) {
    Run().downloadBackgroundInProcces = true;
    const std::string name = Run().imagesToDownloadsBackground.front();
    // Packaged pictures are decoded into memory now; the others are just stored as files and
    // decoded when asked for.
    if (auto packaged = LoadPackaged(name)) {
      Append(name, packaged, true);
    } else if (ImageCache::IsCacheableName(name) && !ImageCache::Has(name) &&
               !Run().pendingWrites.count(ImageCache::PathOf(name))) {
      const uint64_t generation = Run().generation;
      GetPicture(DownloadUrl(name), [generation, name](const engine::HttpResponse& response) {
        if (generation != Run().generation) return;
        // Kept only when a later show would decode it.
        if (response.Ok() && RefusedPicture(response.body).empty()) WriteImageToDisk(response.body, ImageCache::PathOf(name));
        FinishBackground(generation);
      });
      // The name stays at the front while its download runs, and FinishBackground removes it.
      // Names that need no network are removed by the loop itself.
      return;
    }
    Run().imagesToDownloadsBackground.pop_front();
  }
  Run().downloadBackgroundInProcces = false;
}

void ImageStore::FinishBackground(uint64_t generation) {
  if (generation != Run().generation) return;
  // The front is still the name just answered, since new names join at the back. It goes after a
  // failure too, so one bad picture does not hold up the rest.
  if (!Run().imagesToDownloadsBackground.empty()) Run().imagesToDownloadsBackground.pop_front();
  Run().downloadBackgroundInProcces = false;
  ServeBackground();
}

// ---------------------------------------------------------------------------------------------
// Pruning

void ImageStore::DeleteSprites(Node* owner) {
  // The serials are collected up front, so pictures added while the pruning runs are not touched.
  std::vector<uint64_t> serials;
  for (const ImagesObject& entry : Run().sprites)
    if (!entry.isResources) serials.push_back(entry.serial);
  if (serials.empty() || !World::Exists()) return;
  struct Progress {
    std::vector<uint64_t> serials;
    size_t next = 0;
    long lastFrame = 0;
  };
  // The scheduler calls a copy of the step each frame, so the progress lives outside it.
  auto progress = std::make_shared<Progress>(Progress{std::move(serials), 0, World::Get().frameCount()});
  const uint64_t generation = Run().generation;
  World::Get().scheduler().EveryFrame(owner, [progress, generation](float) {
    if (generation != Run().generation) return false;
    const long frame = World::Get().frameCount();
    // Removes one picture per frame: serials 4, 7 and 9 collected in frame 20 go in frames 21, 22
    // and 23. A second call within the same frame changes nothing.
    if (frame <= progress->lastFrame) return true;
    progress->lastFrame = frame;
    // The index stays in range: the list is not empty, and the step ends once the last serial is
    // used.
    const uint64_t serial = progress->serials[progress->next++];
    std::erase_if(Run().sprites, [serial](const ImagesObject& e) { return e.serial == serial; });
    return progress->next < progress->serials.size();
  });
}

}  // namespace zintora
