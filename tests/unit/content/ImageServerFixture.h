// Shared set-up of the image store tests: a headless world with a screen of widgets, the save
// folder and the packaged pictures in a temp folder, and a loopback image server that the real
// web client talks to. The server serves named pictures, counts what it is asked, can fail a
// name, and can hold its answers until the test opens the gate (so one can see what is in flight).
#pragma once
#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "engine/App.h"
#include "engine/Console.h"
#include "engine/Files.h"
#include "engine/Http.h"
#include "engine/Image.h"
#include "engine/MainThread.h"
#include "engine/Node.h"
#include "engine/Resources.h"
#include "engine/headless/HeadlessBackend.h"
#include "game/content/ImageCache.h"
#include "game/content/ImageStore.h"
#include "game/data/FireStoreData.h"
#include "game/data/GameData.h"
#include "game/data/SaveManager.h"
#include "tests/unit/content/GameFolder.h"

namespace zintora::testing {

// A PNG of the given size: the headless backend reads only its size, which tells pictures apart.
inline std::string Png(int width, int height) {
  return engine::EncodeRgbaPng(width, height, std::vector<unsigned char>(size_t(width * height * 4), 200));
}

class ImageServer {
 public:
  ImageServer() {
    server_.Get(R"(/images/(.*))", [this](const httplib::Request& req, httplib::Response& res) {
      const std::string name = req.matches[1];
      std::unique_lock lock(mutex_);
      asked_.push_back(name);
      ++inFlight_;
      changed_.notify_all();
      changed_.wait_for(lock, std::chrono::seconds(10), [this] { return open_; });
      --inFlight_;
      auto it = pictures_.find(name);
      if (failing_.count(name) || it == pictures_.end()) {
        res.status = failing_.count(name) ? 503 : 404;
        return;
      }
      res.set_content(it->second, "image/png");
    });
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!server_.is_running() && std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ~ImageServer() {
    Open();
    server_.stop();
    if (thread_.joinable()) thread_.join();
  }
  std::string BaseUrl() const { return "http://127.0.0.1:" + std::to_string(port_) + "/images/"; }
  bool running() const { return port_ > 0 && server_.is_running(); }

  void Put(const std::string& name, std::string bytes) {
    std::lock_guard lock(mutex_);
    pictures_[name] = std::move(bytes);
  }
  void Fail(const std::string& name, bool fail = true) {
    std::lock_guard lock(mutex_);
    if (fail)
      failing_.insert(name);
    else
      failing_.erase(name);
  }
  // Held: requests wait at the server until Open().
  void Hold() {
    std::lock_guard lock(mutex_);
    open_ = false;
  }
  void Open() {
    std::lock_guard lock(mutex_);
    open_ = true;
    changed_.notify_all();
  }
  std::vector<std::string> Asked() const {
    std::lock_guard lock(mutex_);
    return asked_;
  }
  int AskedFor(const std::string& name) const {
    std::lock_guard lock(mutex_);
    return int(std::count(asked_.begin(), asked_.end(), name));
  }
  int InFlight() const {
    std::lock_guard lock(mutex_);
    return inFlight_;
  }
  // Waits (bounded) until `n` requests have reached the server.
  bool WaitAsked(size_t n) {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, std::chrono::seconds(5), [&] { return asked_.size() >= n; });
  }

 private:
  httplib::Server server_;
  std::thread thread_;
  int port_ = -1;
  mutable std::mutex mutex_;
  std::condition_variable changed_;
  std::map<std::string, std::string> pictures_;
  std::set<std::string> failing_;
  std::vector<std::string> asked_;
  int inFlight_ = 0;
  bool open_ = true;
};

class ImageStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_.Open({"Images"});
    root_ = folder_.root();
    engine::Console::SetSink([this](engine::ConsoleKind, std::string_view text) {
      std::lock_guard lock(consoleMutex_);
      console_.emplace_back(text);
    });
    engine::Http::Set(engine::MakeCurlHttp());
    ASSERT_TRUE(server_.running());

    FireStoreData::Instance().imageBaseUrl = server_.BaseUrl();
    ImageStore::Reset();
    ImageStore::InitImagesData();

    StartWorld();
  }

  // A new world with a screen of three cells, each an image and its loader.
  void StartWorld() {
    app_.reset();
    widgets_.clear();
    loaders_.clear();
    app_ = std::make_unique<engine::App>(backend_);
    screen_ = app_->world().CreateRoot("Screen");
    for (int i = 0; i < 3; ++i) {
      engine::Node* cell = screen_->AddChild("Cell" + std::to_string(i));
      widgets_.push_back(cell->AddChild("image")->AddBehaviour<engine::Image>());
      loaders_.push_back(cell->AddChild("loader"));
    }
    Frames(1);
  }

  void TearDown() override {
    server_.Open();
    engine::Files::FlushAsyncWrites();
    ImageStore::Reset();
    ImageStore::Unreachable() = nullptr;
    engine::Resources::SetRemote("", {});
    app_.reset();
    // Answers still on their way land in the queue; drop them before the next test.
    engine::Http::Set(nullptr);
    engine::MainThread::Drain();
    folder_.Close();
    engine::Console::SetSink(nullptr);
  }

  void Package(const std::string& resourceName, const std::string& bytes) {
    std::ofstream(root_ / "assets" / "Images" / resourceName, std::ios::binary) << bytes;
  }
  std::filesystem::path CacheFile(const std::string& name) const {
    return std::filesystem::path(ImageCache::FolderPath()) / name;
  }
  void CacheOnDisk(const std::string& name, const std::string& bytes) {
    std::ofstream(CacheFile(name), std::ios::binary) << bytes;
  }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) app_->RunFrame(0);
  }
  // Runs frames (waiting a little for the loopback server between them) until `done` holds.
  bool RunUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = std::chrono::seconds(5)) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < deadline) {
      Frames(1);
      if (done()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
  }
  // Runs until the widget queue is idle and empty, then a few frames more.
  bool Settle() {
    const bool idle = RunUntil([] { return !ImageStore::Run().downloadInProcces && ImageStore::Run().imagesToDownloads.empty(); });
    Frames(3);
    return idle;
  }

  bool LoaderShown(int i) const { return loaders_[size_t(i)]->activeSelf(); }
  int SpriteWidth(int i) const {
    auto& sprite = widgets_[size_t(i)]->sprite;
    return sprite ? sprite->width : 0;
  }
  bool ConsoleHas(const std::string& part) {
    std::lock_guard lock(consoleMutex_);
    for (auto& line : console_)
      if (line.find(part) != std::string::npos) return true;
    return false;
  }

  GameFolder folder_;
  std::filesystem::path root_;  // folder_'s
  ImageServer server_;
  engine::HeadlessBackend backend_{{1080, 1920}};
  std::unique_ptr<engine::App> app_;
  engine::Node* screen_ = nullptr;
  std::vector<engine::Image*> widgets_;
  std::vector<engine::Node*> loaders_;
  std::mutex consoleMutex_;
  std::vector<std::string> console_;
};

}  // namespace zintora::testing
