// The layout pass: computes every active node's rect and screen matrix top-down, then builds the
// frame's draw list and the list of tap targets in painter's order. Inactive subtrees are skipped
// and content outside a clip is culled, so the cost follows what can be seen.
#pragma once
#include <vector>

#include "engine/DrawList.h"
#include "engine/Transform.h"

namespace engine {

class Node;
class Graphic;
class IBackend;
class World;

struct HitTarget {
  Node* node;
  Graphic* graphic;
  Affine inverse;  // screen → node local
  Rect local;
  Rect clip;       // screen pixels, y up
  bool hasClip;
};

class DrawContext {
 public:
  DrawContext(DrawList& list, IBackend* backend, float screenHeight, float scaleFactor)
      : list_(list), backend_(backend), screenHeight_(screenHeight), scaleFactor_(scaleFactor) {}

  // For widgets: the node being drawn and its effective alpha.
  Node* node() const { return node_; }
  float alpha() const { return alpha_; }
  IBackend* backend() const { return backend_; }
  float scaleFactor() const { return scaleFactor_; }
  // Emits a command covering `local` (a rect in the node's local space).
  void AddQuad(const Rect& local, Color color, float cornerRadius = 0);
  void AddSprite(const Rect& local, const std::shared_ptr<Texture>& texture, Color color,
                 bool preserveAspect, float cornerRadius = 0);
  void AddText(const Rect& local, const std::string& text, const TextStyle& styleInUnits, Color color);
  // Screen-pixel (y down) rect of a local rect, and the matrix's rotation.
  Rect ToPixels(const Rect& local, float* rotation) const;
  float PixelScale() const;  // reference unit → pixels at the current node

 private:
  friend class Layout;
  DrawList& list_;
  IBackend* backend_;
  float screenHeight_;
  float scaleFactor_;
  Node* node_ = nullptr;
  float alpha_ = 1;
};

class Layout {
 public:
  // Lays out and draws every root of the world into `list`.
  void Run(World& world, DrawList& list);
  const std::vector<HitTarget>& HitTargets() const { return targets_; }
  // Topmost target under a screen point (pixels, y up), or nullptr.
  const HitTarget* HitTest(Vec2 screen) const;

  // Computes one node's local rect and matrix from its parent (used by the pass and by nodes
  // created after it, e.g. to place a flight).
  static void Place(Node* node, const Rect& parentLocal, const Affine& parentWorld);

 private:
  void Visit(Node* node, DrawContext& context, const Rect& parentLocal, const Affine& parentWorld,
             float alpha, bool blocks, bool hasClip, Rect clip);
  std::vector<HitTarget> targets_;
};

}  // namespace engine
