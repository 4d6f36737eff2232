/*
 * Keeps a byte total and a draw order for the entries, and frees parts of them when the total
 * passes the limit. Entries call Touch and Account while a frame is painted, and EndFrame then
 * trims; joining trims at once.
 */
#include "engine/sdl/TextureBudget.h"

#include <algorithm>
#include <vector>

namespace engine::sdl {

void TextureBudget::Entry::Join(TextureBudget* budget) {
  if (budget == budget_) return;
  Leave();
  if (!budget) return;
  budget_ = budget;
  at_ = budget->order_.insert(budget->order_.end(), this);
  // An entry that joins in frame 10 stays fresh through frame 13.
  freshUntil_ = budget->frame_ + kFreshFrames;
  budget->bytes_ += source_ + copies_;
  // Mid-frame: the frame on screen and the one being painted keep what they draw.
  budget->Trim(budget->frame_ - 1, this);
}

void TextureBudget::Entry::Leave() {
  if (!budget_) return;
  budget_->bytes_ -= source_ + copies_;
  budget_->order_.erase(at_);
  budget_ = nullptr;
}

void TextureBudget::Entry::Touch() {
  if (!budget_) return;
  drawnAt_ = budget_->frame_;
  // Splicing moves the node without invalidating `at_`, which Leave needs to erase it.
  budget_->order_.splice(budget_->order_.end(), budget_->order_, at_);
}

void TextureBudget::Entry::SourceUsed() {
  if (budget_) sourceAt_ = budget_->frame_;
}

void TextureBudget::Entry::Account(size_t sourceBytes, size_t copyBytes) {
  // Swaps the old sizes for the new and never trims, so Trim's callbacks can report without
  // recursion.
  if (budget_) budget_->bytes_ = budget_->bytes_ - source_ - copies_ + sourceBytes + copyBytes;
  source_ = sourceBytes;
  copies_ = copyBytes;
}

TextureBudget::~TextureBudget() {
  // Entries may outlive the budget; with the link cleared, their later calls do nothing to it.
  for (Entry* e : order_) e->budget_ = nullptr;
}

void TextureBudget::EndFrame() {
  Trim(frame_, nullptr);
  ++frame_;
}

void TextureBudget::Trim(uint64_t drawnSince, const Entry* joining) {
  if (bytes_ <= limit_) return;
  // In frame 1 a join passes 0 as `drawnSince`, so the zero test keeps undrawn entries from
  // counting as drawn.
  auto drawn = [drawnSince](const Entry* e) { return e->drawnAt_ != 0 && e->drawnAt_ >= drawnSince; };
  auto fresh = [this](const Entry* e) { return e->freshUntil_ >= frame_; };
  auto dropSource = [this](Entry* e) {
    e->DropSource();
    if (e->source_ == 0) ++sourcesDropped;
  };
  // Entries change their sizes while dropping, but never their place: walk a snapshot.
  const std::vector<Entry*> lru(order_.begin(), order_.end());
  for (Entry* e : lru) {
    if (bytes_ <= limit_) return;
    if (!drawn(e) && !fresh(e) && e->source_ > 0) dropSource(e);
  }
  for (Entry* e : lru) {
    if (bytes_ <= limit_) return;
    if (!drawn(e) && !fresh(e) && e->source_ + e->copies_ > 0) {
      e->DropAll();
      ++entriesDropped;
    }
  }
  for (Entry* e : lru) {
    if (bytes_ <= limit_) return;
    if (!drawn(e)) continue;
    e->DropCopiesBefore(drawnSince);
    if (bytes_ > limit_ && e->copies_ > 0 && e->source_ > 0 && e->sourceAt_ < drawnSince) dropSource(e);
  }
  if (!joining) return;
  for (Entry* e : lru) {
    if (bytes_ <= limit_) return;
    if (e != joining && fresh(e) && !drawn(e) && e->source_ > 0) dropSource(e);
  }
}

}  // namespace engine::sdl
