/*
 * Walks the tree from each root, parents before children, turning rect transforms into local rects
 * and screen matrices; in the same walk enabled behaviours draw and tap targets are recorded. Run
 * clears both outputs, then Visit recurses with one shared DrawContext, which it points at the
 * current node before that node's behaviours draw. Geometry stays y up and is flipped to y down
 * only as commands are filled in. HitTest reads what the last Run recorded, newest first.
 */
#include "engine/Layout.h"

#include <algorithm>
#include <cmath>

#include "engine/Backend.h"
#include "engine/CanvasGroup.h"
#include "engine/Graphic.h"
#include "engine/Node.h"
#include "engine/ScrollRect.h"
#include "engine/World.h"

namespace engine {
namespace {
// Screen-space (y up) bounding box of a local rect.
Rect ScreenBounds(const Affine& m, const Rect& r) {
  // Rotation can make any corner the extreme one, so all four are mapped.
  Vec2 p[4] = {m.Apply({r.x, r.y}), m.Apply({r.x + r.width, r.y}), m.Apply({r.x, r.y + r.height}),
               m.Apply({r.x + r.width, r.y + r.height})};
  float minX = p[0].x, maxX = p[0].x, minY = p[0].y, maxY = p[0].y;
  for (auto& q : p) {
    minX = std::min(minX, q.x), maxX = std::max(maxX, q.x);
    minY = std::min(minY, q.y), maxY = std::max(maxY, q.y);
  }
  return {minX, minY, maxX - minX, maxY - minY};
}
}  // namespace

// The anchors pick a span of the parent and sizeDelta is added to it. With a parent from x -100 to
// 100, anchors 0 and 1, sizeDelta -20 and pivot 0.5, the span is 200, the width 180, the pivot
// lands at 0 and the local rect starts at -90.
void Layout::Place(Node* node, const Rect& parentLocal, const Affine& parentWorld) {
  const RectTransform& t = node->rect;
  Vec2 amin{parentLocal.x + parentLocal.width * t.anchorMin.x, parentLocal.y + parentLocal.height * t.anchorMin.y};
  Vec2 amax{parentLocal.x + parentLocal.width * t.anchorMax.x, parentLocal.y + parentLocal.height * t.anchorMax.y};
  Vec2 span = amax - amin;
  Vec2 size = span + t.sizeDelta;
  Vec2 pivotPos{amin.x + span.x * t.pivot.x + t.anchoredPosition.x, amin.y + span.y * t.pivot.y + t.anchoredPosition.y};
  node->localRect_ = {-size.x * t.pivot.x, -size.y * t.pivot.y, size.x, size.y};
  node->parentSpace_ = parentWorld;
  // The rightmost factor acts first: scale, then rotate, both about the pivot at the local origin,
  // then move.
  Affine local = Affine::Translate(pivotPos);
  if (t.rotation != 0) local = local * Affine::Rotate(t.rotation);
  if (t.scale.x != 1 || t.scale.y != 1) local = local * Affine::Scale(t.scale);
  node->world_ = parentWorld * local;
}

void Layout::Run(World& world, DrawList& list) {
  list.Clear();
  targets_.clear();
  Vec2 canvas = world.CanvasSize();
  // The canvas is centred on the origin: 720 units at scale 1.5 on a 1080 pixel screen put x -360
  // at 540 - 540 = 0.
  Rect canvasRect{-canvas.x / 2, -canvas.y / 2, canvas.x, canvas.y};
  Affine canvasWorld = Affine::Translate({world.screenSize.x / 2, world.screenSize.y / 2}) *
                       Affine::Scale({world.scaleFactor, world.scaleFactor});
  DrawContext context(list, world.backend(), world.screenSize.y, world.scaleFactor);
  for (Node* root : world.Roots()) Visit(root, context, canvasRect, canvasWorld, 1, true, false, {});
}

// Alpha, blocks and clip are passed by value, so a change made here reaches this node and its
// subtree but not its siblings.
void Layout::Visit(Node* node, DrawContext& context, const Rect& parentLocal, const Affine& parentWorld,
                   float alpha, bool blocks, bool hasClip, Rect clip) {
  if (!node->ActiveInHierarchy()) return;
  Place(node, parentLocal, parentWorld);
  for (auto& b : node->behaviours()) {
    if (auto* group = dynamic_cast<CanvasGroup*>(b.get())) {
      alpha *= group->alpha;
      blocks = blocks && group->blocksRaycasts;
    }
  }
  // A culled node has been placed, but its whole subtree is skipped, even children that stick out
  // of its rect; those keep the matrices of an earlier pass.
  Rect bounds = ScreenBounds(node->world_, node->localRect_);
  // Inside a scroll view, what lies wholly outside the viewport is neither drawn nor tapped.
  if (hasClip && bounds.Intersect(clip).Empty()) return;

  context.node_ = node;
  context.alpha_ = alpha;
  for (auto& b : node->behaviours()) {
    if (!b->enabled) continue;
    // Must come before the children are visited, so that the rects it writes are used in this same
    // pass.
    b->LayoutChildren();
    b->Draw(context);
    if (auto* g = dynamic_cast<Graphic*>(b.get()); g && g->raycastTarget && blocks)
      targets_.push_back({node, g, node->world_.Inverse(), node->localRect_, clip, hasClip});
  }
  // The clip starts after the node's own drawing and so cuts only its descendants.
  bool clips = node->GetBehaviour<ScrollRect>() != nullptr;
  if (clips) {
    Rect c = hasClip ? bounds.Intersect(clip) : bounds;
    DrawCommand push;
    push.kind = DrawCommand::Kind::PushClip;
    // With a screen height of 1920, a clip at y 100 and 300 high gets its top at 1520.
    push.rect = {c.x, context.screenHeight_ - c.y - c.height, c.width, c.height};
    context.list_.Add(std::move(push));
    hasClip = true;
    clip = c;
  }
  const auto& kids = node->children();
  for (size_t i = 0; i < kids.size(); ++i)
    Visit(kids[i].get(), context, node->localRect_, node->world_, alpha, blocks, hasClip, clip);
  // The context may still point at a descendant here, so nothing more can be drawn for this node.
  if (clips) {
    DrawCommand pop;
    pop.kind = DrawCommand::Kind::PopClip;
    context.list_.Add(std::move(pop));
  }
}

// The result points into targets_ and is valid only until the next Run.
const HitTarget* Layout::HitTest(Vec2 screen) const {
  for (auto it = targets_.rbegin(); it != targets_.rend(); ++it) {
    // The tree may have changed since the targets were recorded.
    if (!it->node->ActiveInHierarchy() || it->node->IsDestroyed()) continue;
    if (it->hasClip && !it->clip.Contains(screen)) continue;
    if (it->local.Contains(it->inverse.Apply(screen))) return &*it;
  }
  return nullptr;
}

float DrawContext::PixelScale() const { return node_ ? node_->WorldMatrix().ScaleY() : scaleFactor_; }

// Gives the unrotated rect about the mapped centre, with the angle apart; flipping y reverses the
// angle's sign.
Rect DrawContext::ToPixels(const Rect& local, float* rotation) const {
  const Affine& m = node_->WorldMatrix();
  Vec2 c = m.Apply(local.Center());
  float w = local.width * m.ScaleX(), h = local.height * m.ScaleY();
  if (rotation) *rotation = -m.RotationDegrees();
  return {c.x - w / 2, screenHeight_ - c.y - h / 2, w, h};
}

void DrawContext::AddQuad(const Rect& local, Color color, float cornerRadius) {
  if (color.a * alpha_ <= 0.001f) return;
  DrawCommand cmd;
  cmd.kind = DrawCommand::Kind::Quad;
  cmd.rect = ToPixels(local, &cmd.rotation);
  cmd.color = color.WithAlpha(color.a * alpha_);
  cmd.cornerRadius = cornerRadius * PixelScale();
  list_.Add(std::move(cmd));
}

void DrawContext::AddSprite(const Rect& local, const std::shared_ptr<Texture>& texture, Color color,
                            bool preserveAspect, float cornerRadius) {
  if (color.a * alpha_ <= 0.001f) return;
  DrawCommand cmd;
  cmd.kind = DrawCommand::Kind::Sprite;
  cmd.rect = ToPixels(local, &cmd.rotation);
  cmd.color = color.WithAlpha(color.a * alpha_);
  cmd.texture = texture;
  cmd.preserveAspect = preserveAspect;
  cmd.cornerRadius = cornerRadius * PixelScale();
  list_.Add(std::move(cmd));
}

void DrawContext::AddText(const Rect& local, const std::string& text, const TextStyle& styleInUnits, Color color) {
  if (text.empty() || color.a * alpha_ <= 0.001f) return;
  DrawCommand cmd;
  cmd.kind = DrawCommand::Kind::Text;
  cmd.rect = ToPixels(local, &cmd.rotation);
  cmd.color = color.WithAlpha(color.a * alpha_);
  cmd.text = text;
  cmd.style = styleInUnits;
  float s = PixelScale();
  // Whole pixels, at least 1: 15 units at scale 1.5 make 22.5, rounded to 23.
  cmd.style.fontSize = std::max(1.f, std::round(styleInUnits.fontSize * s));
  cmd.style.characterSpacing = styleInUnits.characterSpacing * s;
  list_.Add(std::move(cmd));
}

}  // namespace engine
