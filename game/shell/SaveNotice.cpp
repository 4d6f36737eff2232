#include "game/shell/SaveNotice.h"

#include "engine/Image.h"
#include "engine/Node.h"
#include "engine/Text.h"
#include "engine/World.h"
#include "game/data/SaveManager.h"
#include "game/locale/Languagecontroller.h"
#include "game/shell/SafeAreaFiltter.h"
#include "game/shell/Ui.h"

namespace zintora {
using namespace engine;

namespace {
constexpr const char* kName = "SaveNotice";
}

void SaveNotice::Connect() {
  SaveManager::reports.writeFinished = [](bool written) {
    if (!written) Show();
  };
}

Node* SaveNotice::Current() {
  Node* main = World::Get().Find("Main");
  return main ? main->Find(kName) : nullptr;
}

void SaveNotice::Show() {
  Node* main = World::Get().Find("Main");
  if (!main) return;
  Node* notice = main->Find(kName);
  if (!notice) {
    // Inside the safe area, just below the top bar, above every screen and window; it takes no taps.
    notice = main->AddChild(kName);
    notice->rect.Stretch(0, 0, 0, 0);
    notice->AddBehaviour<SafeAreaFiltter>();
    Node* band = ui::Panel(notice, "band", {0.5f, 1}, {960, 130}, ui::Rgb(34, 44, 72, 0.94f), 40,
                           {0, -ui::kTopBarHeight - 90});
    if (auto* image = band->GetBehaviour<Image>()) image->raycastTarget = false;
    ui::TextOptions text;
    text.fontSize = 44;
    text.color = ui::kTextLight;
    ui::AddText(band, "text", {0.5f, 0.5f}, {900, 110}, "", text);
  }
  notice->SetAsLastSibling();
  notice->SetActive(true);
  if (Node* node = notice->Find("band/text"); auto* label = node ? node->GetBehaviour<Text>() : nullptr)
    Languagecontroller::Localize(*label, Languagecontroller::save_failed_notice);
  World::Get().scheduler().StopAll(notice);
  World::Get().scheduler().After(notice, kSeconds, [notice] { notice->SetActive(false); });
}

}  // namespace zintora
