// Simple fakes of the platform services for unit and scene tests. Each records what the game
// asked of it and exposes its state as public fields a test sets or reads. Answers the service
// gives by itself (review availability, permission, ad loads, tokens) reach the caller the way
// real ones do: posted to the main thread, so they run on the next MainThread::Drain. What a
// player or the platform does later (finishing a video, opening a link, a push arriving) the
// test triggers with a method, which calls back at once.
// The cloud document and analytics fakes live in FakeCloudDocuments.h and FakeAnalytics.h.
#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/Services.h"

namespace fakes {

class FakeShareSheet final : public engine::IShareSheet {
 public:
  struct Shared {
    std::string text, url, imagePngBytes, imageFileName;
  };
  void Share(const std::string& text, const std::string& url, const std::string& imagePngBytes,
             const std::string& imageFileName) override;
  std::vector<Shared> shares;
};

class FakeReview final : public engine::IReview {
 public:
  void RequestReview(std::function<void(bool available)> done) override;
  bool available = true;
  int requests = 0;
};

class FakeHaptics final : public engine::IHaptics {
 public:
  void Play(engine::HapticPreset preset) override { played.push_back(preset); }
  std::vector<engine::HapticPreset> played;
};

class FakeClipboard final : public engine::IClipboard {
 public:
  void SetText(const std::string& value) override { text = value; }
  std::string GetText() override { return text; }
  std::string text;
};

class FakeWebOpener final : public engine::IWebOpener {
 public:
  void OpenUrl(const std::string& url) override { opened.push_back(url); }
  std::vector<std::string> opened;
};

class FakeDeviceInfo final : public engine::IDeviceInfo {
 public:
  std::string DeviceId() override { return deviceId; }
  std::string Language() override { return language; }
  int ScreenWidth() override { return screenWidth; }
  int ScreenHeight() override { return screenHeight; }
  engine::SafeArea GetSafeArea() override { return safeArea; }
  std::string Platform() override { return platform; }
  std::string AppVersion() override { return appVersion; }
  int RefreshRate() override { return refreshRate; }
  std::string DecimalSeparator() override { return decimalSeparator; }
  std::map<std::string, std::string> CredentialsFor(const std::string& url) override {
    return url.rfind(credentialsBase, 0) == 0 ? credentials : std::map<std::string, std::string>{};
  }

  std::string deviceId = "test-device-0001";
  std::string language = "English";
  int screenWidth = 1080, screenHeight = 1920;
  engine::SafeArea safeArea{0, 0, 1080, 1920};
  std::string platform = "desktop";
  std::string appVersion = "1.0";
  int refreshRate = 60;
  std::string decimalSeparator = ".";
  std::string credentialsBase = "http://127.0.0.1:9/";  // the addresses `credentials` go to
  std::map<std::string, std::string> credentials;
};

class FakeCloudPlatform final : public engine::ICloudPlatform {
 public:
  void CheckDependencies(std::function<void(bool available, const std::string& status)> done) override;
  void SetCrashCollection(bool on) override { crashCollection = on; }
  void SetAnalyticsCollection(bool on) override { analyticsCollection = on; }

  bool available = true;
  std::string status = "Available";
  int checks = 0;
  bool crashCollection = false, analyticsCollection = false;
};

class FakeLocalNotifications final : public engine::ILocalNotifications {
 public:
  bool PermissionGranted() override { return granted; }
  void RequestPermission(std::function<void(bool granted)> done) override;
  // A notification with the id of a pending one replaces it, as on the devices.
  void Schedule(const engine::LocalNotification& notification) override;
  void Cancel(int id) override;
  void CancelAll() override { pending.clear(); }
  std::vector<engine::LocalNotification> Pending() override { return pending; }
  void RemoveDelivered() override;
  std::string TakeOpenedFrom() override;

  bool granted = true;
  bool grantOnRequest = true;  // what the player answers when asked
  int permissionRequests = 0;
  int barClears = 0;  // RemoveDelivered calls
  std::vector<engine::LocalNotification> pending;
  std::string openedFrom;  // payload of the notification the app was opened from
};

class FakePushMessages final : public engine::IPushMessages {
 public:
  using TokenHandler = std::function<void(const std::string& token)>;
  using MessageHandler = std::function<void(const engine::PushMessage& message)>;

  void Initialize(TokenHandler onToken, MessageHandler onMessage) override;
  void GetToken(TokenHandler done) override;
  void Refresh() override { ++refreshes; }
  void Acknowledge(const std::vector<std::string>& ids) override;
  void SetAcknowledgedHandler(std::function<void(const std::vector<std::string>& ids)> handler) override {
    onAcknowledged = std::move(handler);
  }

  // A message arrives (the handler runs now); false before Initialize.
  bool Deliver(const std::string& from, const std::map<std::string, std::string>& data, const std::string& id = "");
  // The platform hands out a new token (the handler runs now).
  void RefreshToken(const std::string& newToken);

  std::string token = "test-push-token";
  bool initialized = false;
  int refreshes = 0;
  std::vector<std::string> acknowledged;
  bool confirmAcks = true;  // the service confirms each acknowledgement at once
  std::function<void(const std::vector<std::string>& ids)> onAcknowledged;
  TokenHandler onToken;
  MessageHandler onMessage;
};

class FakeLinks final : public engine::ILinks {
 public:
  void SetLinkReceivedHandler(std::function<void(const std::string& url)> handler) override;
  void CreateShortLink(const engine::ShortLinkRequest& request,
                       std::function<void(bool ok, const std::string& shortUrl)> done) override;
  // An incoming link opens the app (the handler runs now); false when no handler is set.
  bool Receive(const std::string& url);

  bool shortLinkOk = true;
  std::string shortLinkBase = "https://short.link.test/";  // + a running number
  std::vector<engine::ShortLinkRequest> shortLinkRequests;
  std::function<void(const std::string& url)> handler;
};

class FakeAds final : public engine::IAds {
 public:
  void Initialize(std::function<void()> done) override;
  bool ConsentRequired() override { return consentRequired; }
  void ShowConsentForm(std::function<void()> done) override;
  void LoadRewarded(std::function<void(bool loaded)> done) override;
  bool RewardedReady() override { return rewardedReady; }
  void ShowRewarded(std::function<void()> earned, std::function<void()> closed) override;
  void LoadInterstitial(std::function<void(bool loaded)> done) override;
  bool InterstitialReady() override { return interstitialReady; }
  void ShowInterstitial(std::function<void()> closed) override;
  void SetPaidHandler(std::function<void(const engine::AdPaidValue&)> handler) override;

  // The player watches the shown video to its end: `earned`, then `closed`. False when none shows.
  bool CompleteVideo();
  // The player closes the video early: only `closed`.
  bool SkipVideo();
  bool CloseInterstitial();
  // A paid event of the advert network (the handler runs now).
  void Pay(const engine::AdPaidValue& value);

  bool initialized = false;
  int initializeCalls = 0;
  bool consentRequired = false;
  int consentFormsShown = 0;
  bool loadSucceeds = true;       // what the next loads report
  bool rewardedReady = false;     // set by a load; cleared when a video is shown
  bool interstitialReady = false;
  int rewardedLoads = 0, interstitialLoads = 0;
  int rewardedShows = 0, interstitialShows = 0;
  bool videoShowing = false, interstitialShowing = false;

 private:
  std::function<void()> earned_, closed_, interstitialClosed_;
  std::function<void(const engine::AdPaidValue&)> paid_;
};

// The fakes above, created together and put into engine::Services in one call.
struct FakeServiceSet {
  std::shared_ptr<FakeShareSheet> share = std::make_shared<FakeShareSheet>();
  std::shared_ptr<FakeReview> review = std::make_shared<FakeReview>();
  std::shared_ptr<FakeHaptics> haptics = std::make_shared<FakeHaptics>();
  std::shared_ptr<FakeClipboard> clipboard = std::make_shared<FakeClipboard>();
  std::shared_ptr<FakeWebOpener> web = std::make_shared<FakeWebOpener>();
  std::shared_ptr<FakeDeviceInfo> device = std::make_shared<FakeDeviceInfo>();
  std::shared_ptr<FakeCloudPlatform> cloudPlatform = std::make_shared<FakeCloudPlatform>();
  std::shared_ptr<FakeLocalNotifications> notifications = std::make_shared<FakeLocalNotifications>();
  std::shared_ptr<FakePushMessages> push = std::make_shared<FakePushMessages>();
  std::shared_ptr<FakeLinks> links = std::make_shared<FakeLinks>();
  std::shared_ptr<FakeAds> ads = std::make_shared<FakeAds>();

  // Installs these fakes; leaves `cloud` and `analytics` as they are.
  void Install() const;
};

// Empties every slot of engine::Services (between tests).
void ClearServices();

}  // namespace fakes
