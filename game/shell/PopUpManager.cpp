/*
 * Creates windows from templates looked up by id and decides which are active. Templates
 * registered for the run sit on the session and are copied into each manager in Awake. Show leaves
 * the new window active if openPopUpsCounter is zero and otherwise puts it inactive into
 * waitingPopUps; the counter includes both kinds. PopUp::ClosePopUp calls PopUpClose, which lowers
 * the counter and activates the oldest waiting window or, at zero, raises popUpQueueEmpty.
 */
#include "game/shell/PopUpManager.h"

#include <algorithm>

#include "game/data/GameSession.h"
#include "engine/Console.h"
#include "engine/Node.h"
#include "game/shell/PopUp.h"
#include "game/shell/PopUpNoInternet.h"

namespace zintora {
namespace {
// The run's templates, on its session.
struct TemplateList {
  std::vector<PopupInfo> list;
};
std::vector<PopupInfo>& Templates() { return Session().Part<TemplateList>().list; }
void Put(std::vector<PopupInfo>& list, std::string id, PopUpTemplate popup) {
  for (auto& info : list)
    if (info.popupId == id) {
      info.popup = std::move(popup);
      return;
    }
  list.push_back({std::move(id), std::move(popup)});
}
}  // namespace

void PopUpManager::RegisterTemplate(std::string popupId, PopUpTemplate popup) {
  Put(Templates(), std::move(popupId), std::move(popup));
}
const std::vector<PopupInfo>& PopUpManager::RegisteredTemplates() { return Templates(); }
void PopUpManager::ClearRegisteredTemplates() { Templates().clear(); }

bool PopUpManager::IsSettled() const {
  if (!current_ && !waitingPopUps.empty()) return false;
  if (!popUpParent) return true;
  for (const auto& child : popUpParent->children()) {
    auto* p = child->GetBehaviour<PopUp>();
    if (!p || child->IsDestroyed()) continue;
    if (p->isClosing()) return false;
    if (p == current_) {
      // The show animation counts as over once alpha and scale reach 1; isSetUp covers the time
      // before Start, when the scale is still untouched. A missing canvas group or card counts as
      // done.
      const bool shown = p->isSetUp() && (!p->canvasGroup || p->canvasGroup->alpha >= 1) &&
                         (!p->window || p->window->rect.scale.x >= 1);
      if (!shown) return false;
    }
  }
  return true;
}

PopUpManager::~PopUpManager() {
  if (Session().popUpManager == this) Session().popUpManager = nullptr;
}

void PopUpManager::Awake() {
  Session().popUpManager = this;
  // An id already in popupInfos keeps its own template over the run-wide one.
  for (auto& info : Templates())
    if (!GetPopupById(info.popupId)) popupInfos.push_back(info);
  if (!popUpParent) popUpParent = node();
}

void PopUpManager::OnDestroy() {
  if (Session().popUpManager == this) Session().popUpManager = nullptr;
}

void PopUpManager::Register(std::string popupId, PopUpTemplate popup) {
  Put(popupInfos, std::move(popupId), std::move(popup));
}

const PopUpTemplate* PopUpManager::GetPopupById(std::string_view id) const {
  // The returned pointer refers into popupInfos and is valid only until that list changes.
  for (auto& info : popupInfos)
    if (info.popupId == id) return &info.popup;
  return nullptr;
}

PopUp* PopUpManager::Show(std::string_view id) {
  const PopUpTemplate* popup = GetPopupById(id);
  if (!popup || !*popup) {
    engine::Console::Error("No pop-up window is registered under the id \"" + std::string(id) + "\".");
    return nullptr;
  }
  engine::Node* parent = popUpParent ? popUpParent : node();
  if (openPopUpsCounter <= 0) {
    // Raised before the template runs, so that a Show made inside it queues behind this window.
    openPopUpsCounter = 1;
    PopUp* window = (*popup)(parent);
    if (window) window->node()->SetAsLastSibling();
    current_ = window;
    return window;
  }
  PopUp* window = (*popup)(parent);
  if (!window) return nullptr;
  // Inactive until its turn, which holds back Start and with it the set-up and show animation.
  window->node()->SetActive(false);
  waitingPopUps.push_back(window);
  ++openPopUpsCounter;
  return window;
}

PopUpNoInternet* PopUpManager::OpenNoInternetPopUp(std::function<void()> action) {
  auto* window = ShowAs<PopUpNoInternet>(kNoInternet);
  if (window) window->action = std::move(action);
  return window;
}


void PopUpManager::PopUpClose(PopUp* closing) {
  if (closing) {
    // A waiting window closed before its turn leaves the queue.
    auto it = std::find(waitingPopUps.begin(), waitingPopUps.end(), closing);
    if (it != waitingPopUps.end()) waitingPopUps.erase(it);
  }
  if (closing == current_) current_ = nullptr;
  --openPopUpsCounter;
  if (openPopUpsCounter <= 0) {
    // Reset before the event, so a handler that calls Show gets its window at once.
    openPopUpsCounter = 0;
    popUpQueueEmpty.Invoke();
    return;
  }
  if (waitingPopUps.empty()) return;
  // With A shown and B and C waiting, the counter is 3; closing A lowers it to 2, activates B and
  // leaves C queued.
  PopUp* next = waitingPopUps.front();
  waitingPopUps.erase(waitingPopUps.begin());
  next->node()->SetAsLastSibling();
  next->node()->SetActive(true);
  current_ = next;
}

}  // namespace zintora
