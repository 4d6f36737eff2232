// Keeps the pixels of pictures within a byte budget, least recently drawn out first. A picture
// (an Entry) holds a decoded source (the whole image, needed only to make copies) and copies
// for drawing (the renderer's texture, reduced and rounded copies); it tells the budget what it
// holds after every change. After each painted frame, and when a picture joins, the budget trims
// itself to its limit:
//   1. the sources of pictures that are not on screen, least recently drawn first;
//   2. everything of pictures that are not on screen, least recently drawn first;
//   3. of pictures on screen: the copies that frame did not draw (sizes an animation passed
//      through), and the source unless that frame made a copy from it (an animated size
//      needs a new copy every frame);
//   4. when a picture joins: the sources of other new pictures not drawn yet (a burst of decodes).
// What is on screen never loses its copies: the window keeps that frame, and a screenshot paints
// it again. A new picture is kept for a few frames, so one decoded now and shown shortly is not
// decoded twice. A dropped part is made again, the same, when it is next needed; an entry that
// cannot make its source again keeps it.
#pragma once
#include <cstddef>
#include <cstdint>
#include <list>

namespace engine::sdl {

class TextureBudget {
 public:
  // Painted frames a new entry counts as drawn.
  static constexpr uint64_t kFreshFrames = 3;

  class Entry {
   public:
    Entry() = default;
    Entry(const Entry&) = delete;
    Entry& operator=(const Entry&) = delete;
    virtual ~Entry() { Leave(); }

    // Joins `budget` (leaving any other one); the budget must outlive the membership.
    void Join(TextureBudget* budget);
    void Leave();
    TextureBudget* budget() const { return budget_; }
    // Marks the entry as drawn in the frame being painted.
    void Touch();
    // Marks the source as used to make a copy in the frame being painted.
    void SourceUsed();
    // Reports the bytes held now.
    void Account(size_t sourceBytes, size_t copyBytes);
    size_t sourceBytes() const { return source_; }
    size_t copyBytes() const { return copies_; }

   protected:
    // Frees the source if it can be made again; reports through Account.
    virtual void DropSource() = 0;
    // Frees the copies and the source (as DropSource); reports through Account.
    virtual void DropAll() = 0;
    // Frees the copies not drawn since frame `since`; reports through Account.
    virtual void DropCopiesBefore(uint64_t since) { (void)since; }
    // The frame being painted (0 outside a budget).
    uint64_t Frame() const { return budget_ ? budget_->frame_ : 0; }

   private:
    friend class TextureBudget;
    TextureBudget* budget_ = nullptr;
    std::list<Entry*>::iterator at_;
    uint64_t drawnAt_ = 0;     // the last frame that drew it
    uint64_t freshUntil_ = 0;  // new until this frame
    uint64_t sourceAt_ = 0;    // the last frame that made a copy from the source
    size_t source_ = 0, copies_ = 0;
  };

  explicit TextureBudget(size_t limitBytes) : limit_(limitBytes) {}
  ~TextureBudget();
  TextureBudget(const TextureBudget&) = delete;
  TextureBudget& operator=(const TextureBudget&) = delete;

  // A frame was painted (it is now on screen): trims to the limit and starts the next frame.
  void EndFrame();
  void SetLimit(size_t bytes) { limit_ = bytes; }
  size_t limit() const { return limit_; }
  size_t bytes() const { return bytes_; }
  size_t entries() const { return order_.size(); }
  uint64_t frame() const { return frame_; }
  // Diagnostics: parts dropped since the start.
  size_t sourcesDropped = 0, entriesDropped = 0;

 private:
  // Drops parts of entries not drawn since `drawnSince` first; `joining` is an entry joining now.
  void Trim(uint64_t drawnSince, const Entry* joining);

  size_t limit_;
  size_t bytes_ = 0;
  uint64_t frame_ = 1;        // the frame being painted
  std::list<Entry*> order_;   // least recently drawn first
};

}  // namespace engine::sdl
