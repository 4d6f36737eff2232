// The platform services the game calls but does not own. Each is an interface here; desktop
// implementations live in platform/desktop/, fakes for tests in tests/fakes/. Callbacks of every
// service run on the main thread unless a method says otherwise.
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// ---- Cloud document database ("General", "inviteUsers") ----
struct DocumentResult {
  bool faulted = false;    // the request failed (network, server error); `error` says why
  bool canceled = false;
  bool exists = false;     // false with !faulted: the document does not exist
  std::string json;        // the document as a JSON object text when it exists
  std::string error;
  int64_t version = 0;     // the store's version of the document, for conditional writes
};
using DocumentCallback = std::function<void(const DocumentResult&)>;
using WriteCallback = std::function<void(bool ok, const std::string& error)>;

// A device or document id fit to name a document: 1 to 128 letters, digits, '_', '.', '-', not
// "." or "..". Ids that come from outside (links, other devices) are checked with it.
bool IsPlainId(std::string_view id);

class ICloudDocuments {
 public:
  virtual ~ICloudDocuments() = default;
  virtual void GetDocument(const std::string& collection, const std::string& document,
                           DocumentCallback callback) = 0;
  // Whole write (create or replace), or with `merge` a field-by-field merge into what is there.
  virtual void SetDocument(const std::string& collection, const std::string& document,
                           const std::string& json, bool merge, WriteCallback callback) = 0;
  // Conditional write: applies only while the stored version is still `expectedVersion`
  // (0 = the document must not exist yet). `conflict` tells a lost race from a failure.
  using ConditionalCallback = std::function<void(bool ok, bool conflict, const std::string& error)>;
  virtual void SetDocumentIfVersion(const std::string& collection, const std::string& document,
                                    const std::string& json, bool merge, int64_t expectedVersion,
                                    ConditionalCallback callback) = 0;
};

// ---- Cloud platform start-up ----
class ICloudPlatform {
 public:
  virtual ~ICloudPlatform() = default;
  // Asynchronous dependency check; `available` false means the platform cannot run here.
  virtual void CheckDependencies(std::function<void(bool available, const std::string& status)> done) = 0;
  virtual void SetCrashCollection(bool on) = 0;
  virtual void SetAnalyticsCollection(bool on) = 0;
};

// ---- Analytics ----
struct AnalyticsParam {
  std::string name;
  std::string value;
};
class IAnalytics {
 public:
  virtual ~IAnalytics() = default;
  virtual void LogEvent(const std::string& name, const std::vector<AnalyticsParam>& params) = 0;
  virtual void SetUserProperty(const std::string& name, const std::string& value) = 0;
  // The player's choice to share usage data; off also forgets what waits to be sent.
  virtual void SetSharing(bool on) { (void)on; }
};

// ---- Advertising ----
struct AdPaidValue {
  double value = 0;           // in `currency`
  std::string currency = "USD";
  std::string adapter;        // mediation adapter / network that served the advert
};
class IAds {
 public:
  virtual ~IAds() = default;
  virtual void Initialize(std::function<void()> done) = 0;
  // Consent: whether a form is needed, and showing it.
  virtual bool ConsentRequired() = 0;
  virtual void ShowConsentForm(std::function<void()> done) = 0;
  virtual void LoadRewarded(std::function<void(bool loaded)> done) = 0;
  virtual bool RewardedReady() = 0;
  // `earned` runs when the video has paid its reward; `closed` when it is gone (after `earned`).
  virtual void ShowRewarded(std::function<void()> earned, std::function<void()> closed) = 0;
  virtual void LoadInterstitial(std::function<void(bool loaded)> done) = 0;
  virtual bool InterstitialReady() = 0;
  virtual void ShowInterstitial(std::function<void()> closed) = 0;
  // Paid events of any advert shown.
  virtual void SetPaidHandler(std::function<void(const AdPaidValue&)> onPaid) = 0;
};

// ---- Local notifications ----
struct LocalNotification {
  int id = 0;
  std::string title;
  std::string text;
  int64_t fireUnixSeconds = 0;
  std::string data;  // game's own payload
  bool reschedule = false;  // the game asks for it to be delivered even when its moment was missed
};
class ILocalNotifications {
 public:
  virtual ~ILocalNotifications() = default;
  virtual bool PermissionGranted() = 0;
  virtual void RequestPermission(std::function<void(bool granted)> done) = 0;
  virtual void Schedule(const LocalNotification& notification) = 0;
  virtual void Cancel(int id) = 0;
  virtual void CancelAll() = 0;
  virtual std::vector<LocalNotification> Pending() = 0;
  // Cancels every pending notification whose payload is `data`.
  virtual void CancelByData(const std::string& data) {
    for (const auto& n : Pending())
      if (n.data == data) Cancel(n.id);
  }
  // Removes the game's notifications that have been shown and still sit in the system bar.
  virtual void RemoveDelivered() {}
  // The notification the app was opened from, if any (payload `data`), consumed by the call.
  virtual std::string TakeOpenedFrom() = 0;
};

// ---- Push messages ----
struct PushMessage {
  std::string id;      // the service's id, for Acknowledge; may be empty
  std::string sender;
  std::map<std::string, std::string> data;
};
class IPushMessages {
 public:
  virtual ~IPushMessages() = default;
  virtual void Initialize(std::function<void(const std::string& token)> onToken,
                          std::function<void(const PushMessage& message)> onMessage) = 0;
  virtual void GetToken(std::function<void(const std::string& token)> done) = 0;
  // Asks the service for waiting messages now (the app is back in the foreground).
  virtual void Refresh() {}
  // The game has acted on these messages; the service may forget them. Until then a service
  // that keeps messages delivers them again in a later run.
  virtual void Acknowledge(const std::vector<std::string>& ids) {
    if (acknowledged_) acknowledged_(ids);
  }
  // `handler` hears the ids the service has forgotten for good (its server confirmed the
  // acknowledgement); a service that keeps nothing confirms each acknowledgement at once.
  virtual void SetAcknowledgedHandler(std::function<void(const std::vector<std::string>& ids)> handler) {
    acknowledged_ = std::move(handler);
  }

 protected:
  std::function<void(const std::vector<std::string>& ids)> acknowledged_;
};

// ---- Short links and incoming links ----
struct ShortLinkRequest {
  std::string longLink, domainPrefix, androidPackage, iosBundleId, iosStoreId;
  bool unguessable = true;
};
class ILinks {
 public:
  virtual ~ILinks() = default;
  virtual void SetLinkReceivedHandler(std::function<void(const std::string& url)> handler) = 0;
  virtual void CreateShortLink(const ShortLinkRequest& request,
                               std::function<void(bool ok, const std::string& shortUrl)> done) = 0;
};

// ---- Small device services ----
class IShareSheet {
 public:
  virtual ~IShareSheet() = default;
  virtual void Share(const std::string& text, const std::string& url, const std::string& imagePngBytes,
                     const std::string& imageFileName) = 0;
};
class IReview {
 public:
  virtual ~IReview() = default;
  // `available` false: the platform has no in-app review here (open the store page instead).
  virtual void RequestReview(std::function<void(bool available)> done) = 0;
};
enum class HapticPreset { Selection, Success, Warning, Failure, LightImpact, MediumImpact, HeavyImpact };
class IHaptics {
 public:
  virtual ~IHaptics() = default;
  virtual void Play(HapticPreset preset) = 0;
};
class IClipboard {
 public:
  virtual ~IClipboard() = default;
  virtual void SetText(const std::string& text) = 0;
  virtual std::string GetText() = 0;
};
class IWebOpener {
 public:
  virtual ~IWebOpener() = default;
  virtual void OpenUrl(const std::string& url) = 0;
};
struct SafeArea {
  float x = 0, y = 0, width = 0, height = 0;  // pixels, origin bottom-left as the screen reports it
};
class IDeviceInfo {
 public:
  virtual ~IDeviceInfo() = default;
  virtual std::string DeviceId() = 0;
  virtual std::string Language() = 0;   // e.g. "English", "Hebrew" — the engine's language name
  virtual int ScreenWidth() = 0;
  virtual int ScreenHeight() = 0;
  virtual SafeArea GetSafeArea() = 0;
  virtual std::string Platform() = 0;   // "desktop", "android", "ios"
  virtual std::string AppVersion() = 0;
  virtual int RefreshRate() = 0;
  // The decimal separator of the device's number format ("." or ",").
  virtual std::string DecimalSeparator() { return "."; }
  // Headers that name this install to the game's own server and prove it, for a request to `url`;
  // none for any other address, so the install's secret never leaves for another host.
  virtual std::map<std::string, std::string> CredentialsFor(const std::string& url) {
    (void)url;
    return {};
  }
};

// The run's services. Pointers are owned here; tests install fakes, the app desktop ones.
struct Services {
  std::shared_ptr<ICloudDocuments> cloud;
  std::shared_ptr<ICloudPlatform> cloudPlatform;
  std::shared_ptr<IAnalytics> analytics;
  std::shared_ptr<IAds> ads;
  std::shared_ptr<ILocalNotifications> notifications;
  std::shared_ptr<IPushMessages> push;
  std::shared_ptr<ILinks> links;
  std::shared_ptr<IShareSheet> share;
  std::shared_ptr<IReview> review;
  std::shared_ptr<IHaptics> haptics;
  std::shared_ptr<IClipboard> clipboard;
  std::shared_ptr<IWebOpener> web;
  std::shared_ptr<IDeviceInfo> device;

  static Services& Get();
};

}  // namespace engine
