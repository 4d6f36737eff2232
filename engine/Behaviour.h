// A behaviour is a piece of game or widget logic attached to a node. The engine calls its hooks;
// subclasses override the protected ones. Lifecycle, in order:
//   Awake     once, when the node is first active in the hierarchy (or at once if it already is)
//   OnShow    each time the node becomes active in the hierarchy (after Awake the first time)
//   Start     once, before the first Update after the first OnShow
//   Update / FixedUpdate   every frame / fixed step while active and enabled
//   OnHide    each time the node stops being active in the hierarchy (and before destruction)
//   OnDestroy once, when the node is destroyed (only if Awake ran)
// App hooks reach every active behaviour: OnBackground, OnForeground, OnQuit.
#pragma once
#include <string>

namespace engine {

class Node;
class DrawContext;

class Behaviour {
 public:
  virtual ~Behaviour() = default;
  Node* node() const { return node_; }
  bool enabled = true;

 protected:
  virtual void Awake() {}
  virtual void Start() {}
  virtual void OnShow() {}
  virtual void OnHide() {}
  virtual void Update(float dt) {}
  virtual void FixedUpdate(float dt) {}
  virtual void OnDestroy() {}
  virtual void OnBackground() {}
  virtual void OnForeground() {}
  virtual void OnQuit() {}
  // Widgets add their draw commands here (called by the layout pass, in tree order).
  virtual void Draw(DrawContext& context) {}
  // Layout groups place their children here, before the children's rects are computed.
  virtual void LayoutChildren() {}

 private:
  friend class Node;
  friend class World;
  friend class DrawContext;
  friend class Layout;
  Node* node_ = nullptr;
  bool awoken_ = false;
  bool started_ = false;
};

}  // namespace engine
