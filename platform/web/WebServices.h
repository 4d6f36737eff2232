// Platform services of the browser build:
//   WebNotifications  reminders need a service worker the page does not have: none are shown,
//                     and the game is told so (permission not granted)
//   WebClipboard      the run's own text, also handed to the browser's clipboard
//   WebShareSheet     the browser's share sheet where there is one, else the clipboard
//   WebOpener         opens an address in a new tab
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Services.h"

namespace web {

class WebNotifications final : public engine::ILocalNotifications {
 public:
  bool PermissionGranted() override { return false; }
  void RequestPermission(std::function<void(bool)> done) override {
    if (done) done(false);
  }
  void Schedule(const engine::LocalNotification&) override {}
  void Cancel(int) override {}
  void CancelAll() override {}
  std::vector<engine::LocalNotification> Pending() override { return {}; }
  std::string TakeOpenedFrom() override { return {}; }
};

class WebClipboard final : public engine::IClipboard {
 public:
  void SetText(const std::string& text) override;
  std::string GetText() override { return text_; }

 private:
  std::string text_;
};

class WebShareSheet final : public engine::IShareSheet {
 public:
  explicit WebShareSheet(std::shared_ptr<engine::IClipboard> clipboard) : clipboard_(std::move(clipboard)) {}
  void Share(const std::string& text, const std::string& url, const std::string& imagePngBytes,
             const std::string& imageFileName) override;
  void SetSharedHandler(std::function<void()> shared) { shared_ = std::move(shared); }

 private:
  std::shared_ptr<engine::IClipboard> clipboard_;
  std::function<void()> shared_;
};

class WebOpener final : public engine::IWebOpener {
 public:
  void OpenUrl(const std::string& url) override;
};

}  // namespace web
