/*
 * Checks when the engine calls a behaviour's hooks as nodes are shown, hidden and destroyed, as
 * scenes load and as the app pauses and quits. Recorder behaviours, mostly several to a test,
 * append to one shared log, so the log gives the order between nodes as well as within one. Hooks
 * that run inside a call are compared right after it, and those that wait for a frame after
 * Frames(). The log is often cleared midway so that a comparison covers just the step under test.
 */
#include <gtest/gtest.h>

#include "tests/unit/engine/TestApp.h"

using namespace engine;
using enginetest::Recorder;
using enginetest::TestApp;
using Log = std::vector<std::string>;

namespace {
// Drops entries that contain the given text anywhere, the behaviour's name included, and keeps the
// rest in order. Names used with it must therefore not contain the hook text: "Update" removes
// "a:Update" but would also remove "Updater:Awake".
Log Without(const Log& log, const std::string& hook) {
  Log out;
  for (auto& e : log)
    if (e.find(hook) == std::string::npos) out.push_back(e);
  return out;
}
}  // namespace

TEST(Lifecycle, AwakeShowStartUpdateOrder) {
  TestApp t;
  Log log;
  Node* root = t.world().CreateRoot("Root");
  root->AddBehaviour<Recorder>("a", &log);
  // The node is active, so Awake and OnShow run inside AddBehaviour, before any frame.
  EXPECT_EQ(log, (Log{"a:Awake", "a:OnShow"}));
  t.Frames(2);
  // Start waits for the first frame and comes before that frame's Update; the second frame adds an
  // Update but no second Start.
  EXPECT_EQ(log, (Log{"a:Awake", "a:OnShow", "a:Start", "a:Update", "a:Update"}));
}

TEST(Lifecycle, HiddenParentDefersAwakeUntilShown) {
  TestApp t;
  Log log;
  Node* root = t.world().CreateRoot("Root");
  Node* panel = root->AddChild("panel");
  // Hidden before the child exists, so the child's behaviour is attached under an inactive
  // ancestor although its own node was never switched off.
  panel->SetActive(false);
  Node* child = panel->AddChild("child");
  child->AddBehaviour<Recorder>("c", &log);
  t.Frames(2);
  EXPECT_TRUE(log.empty());
  panel->SetActive(true);
  // Showing the ancestor runs the held-back Awake and then OnShow inside SetActive, without a
  // frame in between; Start still waits for the next frame.
  EXPECT_EQ(log, (Log{"c:Awake", "c:OnShow"}));
  t.Frames();
  EXPECT_EQ(Without(log, "Update"), (Log{"c:Awake", "c:OnShow", "c:Start"}));
}

TEST(Lifecycle, ShowAndHidePropagateParentFirstAndOnlyOnChange) {
  TestApp t;
  Log log;
  Node* root = t.world().CreateRoot("Root");
  Node* parent = root->AddChild("parent");
  parent->AddBehaviour<Recorder>("p", &log);
  Node* child = parent->AddChild("child");
  child->AddBehaviour<Recorder>("c", &log);
  Node* hiddenChild = parent->AddChild("hidden");
  // Switched off before its behaviour is added, so "h" has no visible state to change and must
  // stay out of the comparisons below.
  hiddenChild->SetActive(false);
  hiddenChild->AddBehaviour<Recorder>("h", &log);
  // Drops the Awake and OnShow entries that "p" and "c" wrote while being attached.
  log.clear();

  parent->SetActive(false);
  EXPECT_EQ(log, (Log{"p:OnHide", "c:OnHide"}));
  log.clear();
  child->SetActive(false);  // already hidden through the parent: no hook
  EXPECT_TRUE(log.empty());
  parent->SetActive(true);
  EXPECT_EQ(log, (Log{"p:OnShow"}));  // the child stays hidden by its own flag
  log.clear();
  child->SetActive(true);
  EXPECT_EQ(log, (Log{"c:OnShow"}));
}

namespace {
// Records, in its OnShow, whether its child is already active.
class ChildWatcher : public Behaviour {
 public:
  explicit ChildWatcher(bool* seen) : seen_(seen) {}
 protected:
  // Asks for the hierarchy state, not the child's own flag, because that state changes with the
  // parent. A null child counts as not shown.
  void OnShow() override { *seen_ = node()->Child(0) && node()->Child(0)->ActiveInHierarchy(); }
 private:
  // Points at the test's variable, which must outlive the behaviour; each OnShow overwrites it.
  bool* seen_;
};
}  // namespace

TEST(Lifecycle, AParentsShowHookSeesItsChildrenShown) {
  TestApp t;
  Node* screen = t.world().CreateRoot("Root")->AddChild("screen");
  screen->AddChild("logo");
  // Hidden before the watcher is attached, since attaching to an active node would run OnShow at
  // once and set the flag without the parent ever being shown again. The flag starts false, so a
  // hook that never runs fails the test too.
  screen->SetActive(false);
  bool childShown = false;
  screen->AddBehaviour<ChildWatcher>(&childShown);
  screen->SetActive(true);
  EXPECT_TRUE(childShown);
}

TEST(Lifecycle, DestroyIsDeferredToTheTreeChangePoint) {
  TestApp t;
  Log log;
  Node* root = t.world().CreateRoot("Root");
  Node* a = root->AddChild("a");
  a->AddBehaviour<Recorder>("a", &log);
  Node* b = a->AddChild("b");
  b->AddBehaviour<Recorder>("b", &log);
  t.Frames();
  log.clear();
  // Destroy does its work in two stages: the hide hooks run inside the call, parent first, while
  // the removal from the parent and the OnDestroy hooks wait for the next frame. Until then
  // ChildCount still includes the node.
  a->Destroy();
  EXPECT_EQ(log, (Log{"a:OnHide", "b:OnHide"}));
  EXPECT_EQ(root->Find("a"), nullptr);  // no longer found, though still allocated
  EXPECT_EQ(root->ChildCount(), 1u);
  t.Frames();
  EXPECT_EQ(root->ChildCount(), 0u);
  // No Update appears, because both nodes were already inactive when the second frame ran.
  EXPECT_EQ(log, (Log{"a:OnHide", "b:OnHide", "a:OnDestroy", "b:OnDestroy"}));
}

TEST(Lifecycle, SceneLoadCompletesOnALaterFrameAndKeepsPersistentRoots) {
  TestApp t;
  Log log;
  bool loaded = false;
  // The builder runs when the load completes, not here, so what it captures by reference must live
  // until then.
  t.world().RegisterScene(0, "First", [&](Node* root) { root->AddBehaviour<Recorder>("first", &log); });
  t.world().RegisterScene(1, "Second", [&](Node* root) { root->AddBehaviour<Recorder>("second", &log); });
  Node* keeper = t.world().CreateRoot("Keeper");
  keeper->AddBehaviour<Recorder>("keeper", &log);
  // Marks the root to survive the load of "Second", which otherwise replaces the roots of the
  // scene before it.
  t.world().DontDestroyOnLoad(keeper);
  t.world().LoadSceneAsync(0);
  t.Frames();
  EXPECT_EQ(t.world().Find("First"), nullptr);
  t.Frames();
  ASSERT_NE(t.world().Find("First"), nullptr);
  // From here the log covers just the change from the first scene to the second.
  log.clear();
  t.world().LoadSceneAsync(1, [&] { loaded = true; });
  t.Frames();  // the request frame itself does not complete the load
  EXPECT_FALSE(loaded);
  EXPECT_NE(t.world().Find("First"), nullptr);
  t.Frames();
  EXPECT_TRUE(loaded);
  EXPECT_EQ(t.world().Find("First"), nullptr);
  EXPECT_NE(t.world().Find("Second"), nullptr);
  EXPECT_NE(t.world().Find("Keeper"), nullptr);
  Log lifecycle = Without(Without(log, "Update"), "Start");
  // The old scene is hidden and destroyed before the new one wakes. "keeper" has no entry, so it
  // was neither hidden nor destroyed nor woken again. Start and Update are filtered out because
  // they also come from frames that have no part in the swap.
  EXPECT_EQ(lifecycle, (Log{"first:OnHide", "first:OnDestroy", "second:Awake", "second:OnShow"}));
  EXPECT_EQ(t.world().ActiveSceneIndex(), 1);
}

TEST(Lifecycle, AppHooksReachActiveBehavioursOnlyAndQuitOnce) {
  TestApp t;
  Log log;
  Node* root = t.world().CreateRoot("Root");
  root->AddBehaviour<Recorder>("on", &log);
  Node* off = root->AddChild("off");
  off->AddBehaviour<Recorder>("off", &log);
  off->SetActive(false);
  t.Frames();
  // Removes the OnHide that "off" wrote when it was switched off, so any later entry from it would
  // be an error.
  log.clear();
  t.app.SetPaused(true);
  // The repeated call changes no state and must not give a second OnBackground.
  t.app.SetPaused(true);
  t.app.SetPaused(false);
  t.app.Quit();
  // Two frames after Quit show that OnQuit is not repeated by frames that follow.
  t.Frames(2);
  EXPECT_EQ(Without(log, "Update"), (Log{"on:OnBackground", "on:OnForeground", "on:OnQuit"}));
}

TEST(Lifecycle, NodePathsFindNodesFromTheirRoot) {
  TestApp t;
  Node* root = t.world().CreateRoot("Main");
  Node* key = root->AddChild("Screens")->AddChild("Gameplay")->AddChild("Key3");
  EXPECT_EQ(key->Path(), "Main/Screens/Gameplay/Key3");
  // Path() and Find() use the same form, starting with the root's own name, so a path taken from a
  // node leads back to it.
  EXPECT_EQ(t.world().Find("Main/Screens/Gameplay/Key3"), key);
  EXPECT_EQ(t.world().Find("Main/Screens/Nope"), nullptr);
  Node* second = root->AddChild("Second");
  // Moves the node from last place to the front; "Screens" was Child(0) until now.
  second->SetSiblingIndex(0);
  EXPECT_EQ(root->Child(0), second);
  EXPECT_EQ(second->SiblingIndex(), 0);
}
