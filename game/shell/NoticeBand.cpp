/*
 * Builds a named band under the main scene's root on first use and reuses that node on later
 * calls. Each call brings it to the front, sets its text again and replaces its hide timer.
 * ShareNotice is a fixed use of it with its own name and time.
 */
#include "game/shell/NoticeBand.h"

#include "engine/Image.h"
#include "engine/Node.h"
#include "engine/Text.h"
#include "engine/World.h"
#include "game/shell/SafeAreaFiltter.h"
#include "game/shell/Ui.h"

namespace zintora {
using namespace engine;

Node* ShowNoticeBand(const std::string& name, const Languagecontroller::Translation& text, float seconds,
                     NoticePlace place) {
  if (!World::Exists()) return nullptr;
  Node* main = World::Get().Find("Main");
  if (!main) return nullptr;
  Node* notice = main->Find(name);
  if (!notice) {
    // Inside the safe area, above every screen and window.
    notice = main->AddChild(name);
    notice->rect.Stretch(0, 0, 0, 0);
    notice->AddBehaviour<SafeAreaFiltter>();
    // The place is read only while building; an existing band stays where it was made.
    const bool top = place == NoticePlace::UnderTopBar;
    Node* band = ui::Panel(notice, "band", {0.5f, top ? 1.f : 0.f}, {960, 130}, ui::Rgb(34, 44, 72, 0.94f), 40,
                           {0, top ? -ui::kTopBarHeight - 90 : 110});
    if (auto* image = band->GetBehaviour<Image>()) image->raycastTarget = false;
    ui::TextOptions options;
    options.fontSize = 44;
    options.color = ui::kTextLight;
    ui::AddText(band, "text", {0.5f, 0.5f}, {900, 110}, "", options);
  }
  notice->SetAsLastSibling();
  notice->SetActive(true);
  if (Node* node = notice->Find("band/text"); auto* label = node ? node->GetBehaviour<Text>() : nullptr)
    Languagecontroller::Localize(*label, text);
  // Drops the earlier hide step: a 2 s notice shown again after 1.5 s goes away at 3.5 s, not at 2
  // s.
  World::Get().scheduler().StopAll(notice);
  World::Get().scheduler().After(notice, seconds, [notice] { notice->SetActive(false); });
  return notice;
}

void ShareNotice::Show() {
  ShowNoticeBand("ShareNotice", Languagecontroller::share_copied_notice, kSeconds, NoticePlace::NearBottom);
}

}  // namespace zintora
