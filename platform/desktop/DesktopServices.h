// The small desktop services, real where a desktop has the thing and honest stand-ins where not:
//   DesktopCloudPlatform   always available; the collection switches are remembered only
//   DesktopWebOpener       opens an address with xdg-open (no shell), else says where it would go
//   DesktopClipboard       the run's own clipboard (the share sheet and the push token use it)
//   DesktopShareSheet      puts the text and link on the clipboard and says so (on the console, and
//                          through a handler the game sets to show its "copied" notice)
//   DesktopReview          "not available", so the game opens its store page instead
//   DesktopHaptics         nothing to shake
// The local notifications facility is DesktopNotifications.h.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/Services.h"

namespace desktop {

class DesktopCloudPlatform final : public engine::ICloudPlatform {
 public:
  void CheckDependencies(std::function<void(bool, const std::string&)> done) override;
  void SetCrashCollection(bool on) override { crash = on; }
  void SetAnalyticsCollection(bool on) override {
    analytics = on;
    if (analyticsSwitch) analyticsSwitch(on);
  }
  bool crash = false, analytics = false;
  // Told of every change of the analytics switch (the analytics service follows it).
  std::function<void(bool)> analyticsSwitch;
};

class DesktopWebOpener final : public engine::IWebOpener {
 public:
  void OpenUrl(const std::string& url) override;
};

class DesktopClipboard final : public engine::IClipboard {
 public:
  void SetText(const std::string& text) override { text_ = text; }
  std::string GetText() override { return text_; }

 private:
  std::string text_;
};

class DesktopShareSheet final : public engine::IShareSheet {
 public:
  explicit DesktopShareSheet(std::shared_ptr<engine::IClipboard> clipboard) : clipboard_(std::move(clipboard)) {}
  void Share(const std::string& text, const std::string& url, const std::string& imagePngBytes,
             const std::string& imageFileName) override;
  // Runs after each share, on the main thread.
  void SetSharedHandler(std::function<void()> shared) { shared_ = std::move(shared); }

 private:
  std::shared_ptr<engine::IClipboard> clipboard_;
  std::function<void()> shared_;
};

class DesktopReview final : public engine::IReview {
 public:
  void RequestReview(std::function<void(bool)> done) override;
};

class DesktopHaptics final : public engine::IHaptics {
 public:
  void Play(engine::HapticPreset) override {}
};

}  // namespace desktop
