/*
 * Implements the platform service fakes on plain fields that a test sets and reads. A request
 * updates its counters and state at once, while the answer is posted to the main thread with the
 * values copied at the time of the call. Events from outside, such as a push, an opened link or
 * the end of a video, run the stored handler directly inside the triggering method. Handlers must
 * therefore be registered before such an event is triggered. Installing a set of fakes puts them
 * in the global service slots, where game code finds them.
 */
#include "tests/fakes/FakeServices.h"

#include <algorithm>

#include "engine/MainThread.h"

namespace fakes {

using engine::MainThread;

void FakeShareSheet::Share(const std::string& text, const std::string& url, const std::string& imagePngBytes,
                           const std::string& imageFileName) {
  shares.push_back({text, url, imagePngBytes, imageFileName});
}

// The callback gets `available` as it was at the request; changing the field before the drain has
// no effect on it.
void FakeReview::RequestReview(std::function<void(bool available)> done) {
  ++requests;
  if (done) MainThread::Post([done = std::move(done), a = available] { done(a); });
}

void FakeCloudPlatform::CheckDependencies(std::function<void(bool, const std::string&)> done) {
  ++checks;
  if (done) MainThread::Post([done = std::move(done), a = available, s = status] { done(a, s); });
}

void FakeLocalNotifications::RequestPermission(std::function<void(bool granted)> done) {
  ++permissionRequests;
  // Takes effect before the callback runs, and a refusal also withdraws a permission granted
  // earlier.
  granted = grantOnRequest;
  if (done) MainThread::Post([done = std::move(done), g = granted] { done(g); });
}

void FakeLocalNotifications::Schedule(const engine::LocalNotification& notification) {
  // Keeps at most one pending entry per id. A rescheduled notification moves to the end of the
  // list.
  Cancel(notification.id);
  pending.push_back(notification);
}

void FakeLocalNotifications::Cancel(int id) {
  std::erase_if(pending, [id](const engine::LocalNotification& n) { return n.id == id; });
}

void FakeLocalNotifications::RemoveDelivered() { ++barClears; }

std::string FakeLocalNotifications::TakeOpenedFrom() {
  std::string data = std::move(openedFrom);
  // A moved-from string has no guaranteed content, so it is cleared to make a second call return
  // nothing.
  openedFrom.clear();
  return data;
}

void FakePushMessages::Initialize(TokenHandler tokenHandler, MessageHandler messageHandler) {
  initialized = true;
  onToken = std::move(tokenHandler);
  onMessage = std::move(messageHandler);
  // The handler is copied, not moved, because RefreshToken needs it later. With an empty token
  // nothing is posted, and the handler first hears of a token through RefreshToken.
  if (onToken && !token.empty()) MainThread::Post([h = onToken, t = token] { h(t); });
}

// Unlike Initialize, this answers even when the token is empty.
void FakePushMessages::GetToken(TokenHandler done) {
  if (done) MainThread::Post([done = std::move(done), t = token] { done(t); });
}

bool FakePushMessages::Deliver(const std::string& from, const std::map<std::string, std::string>& data,
                               const std::string& id) {
  if (!onMessage) return false;
  onMessage(engine::PushMessage{id, from, data});
  return true;
}

void FakePushMessages::Acknowledge(const std::vector<std::string>& ids) {
  acknowledged.insert(acknowledged.end(), ids.begin(), ids.end());
  // With confirmAcks off the ids are only recorded, which lets a test look at the state before
  // confirmation.
  if (confirmAcks && onAcknowledged) onAcknowledged(ids);
}

void FakePushMessages::RefreshToken(const std::string& newToken) {
  token = newToken;
  if (onToken) onToken(token);
}

void FakeLinks::SetLinkReceivedHandler(std::function<void(const std::string& url)> h) { handler = std::move(h); }

void FakeLinks::CreateShortLink(const engine::ShortLinkRequest& request,
                                std::function<void(bool ok, const std::string& shortUrl)> done) {
  shortLinkRequests.push_back(request);
  // The request is already in the list, so numbering starts at 1. Failed requests count as well:
  // if the first fails and the second succeeds, the second link ends in 2.
  const std::string url = shortLinkOk ? shortLinkBase + std::to_string(shortLinkRequests.size()) : "";
  if (done) MainThread::Post([done = std::move(done), ok = shortLinkOk, url] { done(ok, url); });
}

bool FakeLinks::Receive(const std::string& url) {
  if (!handler) return false;
  handler(url);
  return true;
}

void FakeAds::Initialize(std::function<void()> done) {
  ++initializeCalls;
  initialized = true;
  if (done) MainThread::Post(std::move(done));
}

void FakeAds::ShowConsentForm(std::function<void()> done) {
  ++consentFormsShown;
  if (done) MainThread::Post(std::move(done));
}

void FakeAds::LoadRewarded(std::function<void(bool loaded)> done) {
  ++rewardedLoads;
  // Readiness changes before the callback is posted, and a failed load clears an earlier success.
  rewardedReady = loadSucceeds;
  if (done) MainThread::Post([done = std::move(done), ok = loadSucceeds] { done(ok); });
}

// Neither callback runs here; both are kept until CompleteVideo or SkipVideo ends the video.
void FakeAds::ShowRewarded(std::function<void()> earned, std::function<void()> closed) {
  ++rewardedShows;
  rewardedReady = false;
  videoShowing = true;
  earned_ = std::move(earned);
  closed_ = std::move(closed);
}

void FakeAds::LoadInterstitial(std::function<void(bool loaded)> done) {
  ++interstitialLoads;
  interstitialReady = loadSucceeds;
  if (done) MainThread::Post([done = std::move(done), ok = loadSucceeds] { done(ok); });
}

void FakeAds::ShowInterstitial(std::function<void()> closed) {
  ++interstitialShows;
  interstitialReady = false;
  interstitialShowing = true;
  interstitialClosed_ = std::move(closed);
}

void FakeAds::SetPaidHandler(std::function<void(const engine::AdPaidValue&)> handler) { paid_ = std::move(handler); }

bool FakeAds::CompleteVideo() {
  if (!videoShowing) return false;
  // Cleared before the callbacks, so that a video shown from inside one of them stays marked as
  // showing.
  videoShowing = false;
  // Moved out first: the callbacks may show the next video.
  auto earned = std::move(earned_);
  auto closed = std::move(closed_);
  if (earned) earned();
  if (closed) closed();
  return true;
}

bool FakeAds::SkipVideo() {
  if (!videoShowing) return false;
  videoShowing = false;
  // Dropping the reward callback is what sets a skipped video apart from a completed one.
  earned_ = nullptr;
  auto closed = std::move(closed_);
  if (closed) closed();
  return true;
}

// Interstitials have their own flag and callback, so closing one leaves a rewarded video as it is.
bool FakeAds::CloseInterstitial() {
  if (!interstitialShowing) return false;
  interstitialShowing = false;
  auto closed = std::move(interstitialClosed_);
  if (closed) closed();
  return true;
}

void FakeAds::Pay(const engine::AdPaidValue& value) {
  if (paid_) paid_(value);
}

// The slots get the same objects this set holds, so a test can keep steering and reading them
// through the set.
void FakeServiceSet::Install() const {
  auto& s = engine::Services::Get();
  s.share = share;
  s.review = review;
  s.haptics = haptics;
  s.clipboard = clipboard;
  s.web = web;
  s.device = device;
  s.cloudPlatform = cloudPlatform;
  s.notifications = notifications;
  s.push = push;
  s.links = links;
  s.ads = ads;
}

// Assigns a fresh Services over the global one, which also resets the slots Install doesn't fill.
// Call it before Install, not after, or the fakes are lost.
void ClearServices() { engine::Services::Get() = engine::Services{}; }

}  // namespace fakes
