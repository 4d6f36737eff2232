/*
 * Makes the player's own invitation link and takes in a friend's. Going out,
 * GenerateLinkForAFriend builds a long link around this device's id, has the link service shorten
 * it and keeps the result in the session's RunData, so later calls need no service. Coming in,
 * OnDynamicLink filters the id found in the link and HandleDynamicLink hands what is left to
 * FireStoreInvites. Initialize connects the incoming half to the link service.
 */
#include "game/social/FireBaseDynamicLink.h"

#include "engine/Console.h"
#include "engine/Services.h"
#include "game/content/GameHelper.h"
#include "game/content/GameHelperRun.h"
#include "game/data/FireStoreData.h"
#include "game/data/GameData.h"
#include "game/data/GameSession.h"
#include "game/social/FireStoreInvites.h"
#include "game/social/InviteRules.h"

namespace zintora {
using engine::Console;

namespace {

std::string OwnId() {
  if (Session().gameHelperRun && !Session().gameHelperRun->deviceUdid.empty()) return Session().gameHelperRun->deviceUdid;
  auto device = engine::Services::Get().device;
  return device ? device->DeviceId() : std::string();
}

std::string WebPage() {
  const InviteLinkSettings& settings = FireBaseDynamicLink::Run().settings;
  // Trailing slashes are cut because the callers append "/?udid=" or "/l" themselves; a page
  // ending in "/" would otherwise give "//".
  std::string page = settings.webPage.empty() ? FireStoreData::ServerBase() : settings.webPage;
  while (!page.empty() && page.back() == '/') page.pop_back();
  return page;
}

void ShowLoading(bool show) {
  if (Session().gameHelper) Session().gameHelper->ShowLoading(show);
}

}  // namespace

FireBaseDynamicLink::RunData& FireBaseDynamicLink::Run() { return Session().Part<RunData>(); }

std::string FireBaseDynamicLink::LongLink() { return WebPage() + "/?udid=" + OwnId(); }

void FireBaseDynamicLink::Initialize() {
  if (auto links = engine::Services::Get().links)
    links->SetLinkReceivedHandler([](const std::string& url) { OnDynamicLink(url); });
}

void FireBaseDynamicLink::OnDynamicLink(const std::string& url) {
  const size_t eq = url.find('=');
  // Everything behind the first '=' is taken as the id, whatever the parameter is called; a link
  // without '=' gives an empty id, which ends in no registration.
  Run().udidInviter = eq == std::string::npos ? std::string() : url.substr(eq + 1);
  if (Run().udidInviter == OwnId() || !GameData::Instance().isFirstEnter) Run().udidInviter.clear();
  // The id names a document: nothing but a plain id goes on.
  if (!Run().udidInviter.empty() && !engine::IsPlainId(Run().udidInviter)) {
    Console::Warning("An invitation link with an unusable id is ignored.");
    Run().udidInviter.clear();
  }
  HandleDynamicLink();
}

void FireBaseDynamicLink::HandleDynamicLink() {
  if (!Run().udidInviter.empty()) FireStoreInvites::DidAddYourselfToInviteUsers(Run().udidInviter);
}

void FireBaseDynamicLink::GenerateLinkForAFriend() {
  if (!Run().link.empty()) {
    Run().generateDynamicLink.InvokeAndClear();
    return;
  }
  auto links = engine::Services::Get().links;
  if (!links) {
    Console::Error("Making the invitation link failed: no link service");
    Run().generateDynamicLink.Clear();
    return;
  }
  // Raised only once a link service is known to exist, because the answer below is what takes the
  // overlay down again.
  ShowLoading(true);
  engine::ShortLinkRequest request;
  request.longLink = LongLink();
  request.domainPrefix = Run().settings.domainPrefix.empty() ? WebPage() + "/l" : Run().settings.domainPrefix;
  request.androidPackage = request.iosBundleId = Run().settings.appPackage;
  request.iosStoreId = Run().settings.iosStoreId;
  request.unguessable = Run().settings.unguessable;
  // The answer may come later, so the callback captures nothing and fetches the run data anew.
  links->CreateShortLink(request, [](bool ok, const std::string& shortUrl) {
    ShowLoading(false);
    if (!ok || shortUrl.empty()) {
      Console::Error("Making the invitation link failed.");
      Run().generateDynamicLink.Clear();
      return;
    }
    // Stored before the subscribers run, so they can read the finished link from Run().
    Run().link = shortUrl;
    Console::Log("The invitation link is " + Run().link);
    Run().generateDynamicLink.InvokeAndClear();
  });
}

}  // namespace zintora
