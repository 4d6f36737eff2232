#include "game/social/FireBaseDynamicLink.h"

#include "engine/Console.h"
#include "engine/Services.h"
#include "game/content/GameHelper.h"
#include "game/content/GameHelperRun.h"
#include "game/data/FireStoreData.h"
#include "game/data/GameData.h"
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
  std::string page = FireBaseDynamicLink::settings.webPage.empty() ? FireStoreData::ServerBase()
                                                                   : FireBaseDynamicLink::settings.webPage;
  while (!page.empty() && page.back() == '/') page.pop_back();
  return page;
}

void ShowLoading(bool show) {
  if (Session().gameHelper) Session().gameHelper->ShowLoading(show);
}

}  // namespace

void FireBaseDynamicLink::Reset() {
  settings = {};
  link.clear();
  udidInviter.clear();
  generateDynamicLink.Clear();
}

std::string FireBaseDynamicLink::LongLink() { return WebPage() + "/?udid=" + OwnId(); }

void FireBaseDynamicLink::Initialize() {
  if (auto links = engine::Services::Get().links)
    links->SetLinkReceivedHandler([](const std::string& url) { OnDynamicLink(url); });
}

void FireBaseDynamicLink::OnDynamicLink(const std::string& url) {
  const size_t eq = url.find('=');
  udidInviter = eq == std::string::npos ? std::string() : url.substr(eq + 1);
  if (udidInviter == OwnId() || !GameData::Instance().isFirstEnter) udidInviter.clear();
  // The id names a document: nothing but a plain id goes on.
  if (!udidInviter.empty() && !engine::IsPlainId(udidInviter)) {
    Console::Warning("An invitation link with an unusable id is ignored.");
    udidInviter.clear();
  }
  HandleDynamicLink();
}

void FireBaseDynamicLink::HandleDynamicLink() {
  if (!udidInviter.empty()) FireStoreInvites::DidAddYourselfToInviteUsers(udidInviter);
}

void FireBaseDynamicLink::GenerateLinkForAFriend() {
  if (!link.empty()) {
    generateDynamicLink.InvokeAndClear();
    return;
  }
  auto links = engine::Services::Get().links;
  if (!links) {
    Console::Error("Making the invitation link failed: no link service");
    generateDynamicLink.Clear();
    return;
  }
  ShowLoading(true);
  engine::ShortLinkRequest request;
  request.longLink = LongLink();
  request.domainPrefix = settings.domainPrefix.empty() ? WebPage() + "/l" : settings.domainPrefix;
  request.androidPackage = request.iosBundleId = settings.appPackage;
  request.iosStoreId = settings.iosStoreId;
  request.unguessable = settings.unguessable;
  links->CreateShortLink(request, [](bool ok, const std::string& shortUrl) {
    ShowLoading(false);
    if (!ok || shortUrl.empty()) {
      Console::Error("Making the invitation link failed.");
      generateDynamicLink.Clear();
      return;
    }
    link = shortUrl;
    Console::Log("The invitation link is " + link);
    generateDynamicLink.InvokeAndClear();
  });
}

}  // namespace zintora
