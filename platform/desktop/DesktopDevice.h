// Desktop device information: a stable device id kept in the data folder, the device language
// (from --device-language or the environment), the window as the screen and its safe area.
#pragma once
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "engine/Geometry.h"
#include "engine/Services.h"
#include "platform/desktop/DeviceKey.h"

namespace desktop {

class DesktopDevice final : public engine::IDeviceInfo {
 public:
  // `language` may be a code ("he") or a name ("Hebrew"); empty reads LANG / LC_ALL.
  DesktopDevice(std::string idFile, std::string language, std::function<engine::Vec2()> screen,
                std::function<engine::SafeArea()> safeArea);
  std::string DeviceId() override;
  std::string Language() override { return language_; }
  int ScreenWidth() override { return int(screen_().x); }
  int ScreenHeight() override { return int(screen_().y); }
  engine::SafeArea GetSafeArea() override { return safeArea_(); }
  std::string Platform() override { return "desktop"; }
  std::string AppVersion() override { return ZINTORA_APP_VERSION_DEFAULT; }
  int RefreshRate() override { return 60; }
  // From the environment's numeric locale (LC_ALL, LC_NUMERIC, LANG).
  std::string DecimalSeparator() override;
  // The device id and secret for addresses below `serverBase` (the one server that knows them).
  void SetCredentials(std::string serverBase, DeviceCredentials credentials);
  std::map<std::string, std::string> CredentialsFor(const std::string& url) override;

  // Maps a code or name to the engine's language name ("he" → "Hebrew"); unknown → "Unknown".
  static std::string LanguageName(const std::string& codeOrName);
  // The separator of a locale name such as "de_DE.UTF-8", by its language when the locale is not
  // installed; "." for "C", "POSIX" and unknown languages.
  static std::string DecimalSeparatorOf(const std::string& localeName);

 private:
  std::string idFile_;
  std::string id_;
  std::string language_;
  std::function<engine::Vec2()> screen_;
  std::function<engine::SafeArea()> safeArea_;
  std::string serverBase_;
  std::optional<DeviceCredentials> credentials_;
};

}  // namespace desktop
