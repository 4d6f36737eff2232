// A list of records that knows which of them may have changed since the last save copy, so a
// save compares only those. An element is reachable for writing only through
//   Edit(i) / Edit(element)  marked for the next copy; the reference is for the change at hand
//                            and is not kept past a save (a kept one is a Hold);
//   Hold(element)            compared at every copy while the returned hold lives (the round
//                            keeps a pointer into its level for as long as it plays it);
//   EditAll() and the list's own changes (push_back, clear, assignment): every element compared
//                            at the next copy.
// Reading is through const access only. Any copy or move of the list is all marked, so a list
// that moved (a content set reordered, a vector grown) is never matched by position with
// another's copy.
#pragma once
#include <algorithm>
#include <cassert>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <utility>
#include <vector>

namespace zintora {

template <class E>
class MarkedList {
  struct Holds {
    std::vector<const E*> items;  // one entry per live hold; repeats allowed
  };

 public:
  using value_type = E;
  using const_iterator = typename std::vector<E>::const_iterator;
  using iterator = const_iterator;  // no writes through iteration

  // Keeps its element compared at every save copy until it goes; safe to outlive the list.
  class Hold {
   public:
    Hold() = default;
    Hold(const Hold&) = delete;
    Hold& operator=(const Hold&) = delete;
    Hold(Hold&& o) noexcept : holds_(std::move(o.holds_)), item_(std::exchange(o.item_, nullptr)) {}
    Hold& operator=(Hold&& o) noexcept {
      if (this != &o) {
        Release();
        holds_ = std::move(o.holds_);
        item_ = std::exchange(o.item_, nullptr);
      }
      return *this;
    }
    ~Hold() { Release(); }
    void Release() {
      if (auto holds = holds_.lock(); holds && item_) {
        auto it = std::find(holds->items.begin(), holds->items.end(), item_);
        if (it != holds->items.end()) holds->items.erase(it);
      }
      holds_.reset();
      item_ = nullptr;
    }

   private:
    friend class MarkedList;
    Hold(std::weak_ptr<Holds> holds, const E* item) : holds_(std::move(holds)), item_(item) {}
    std::weak_ptr<Holds> holds_;
    const E* item_ = nullptr;
  };

  MarkedList() = default;
  MarkedList(std::vector<E> items) : items_(std::move(items)) {}  // NOLINT: a list is its elements
  MarkedList(std::initializer_list<E> items) : items_(items) {}
  explicit MarkedList(size_t count) : items_(count) {}
  MarkedList(const MarkedList& o) : items_(o.items_) {}
  // A moved vector keeps its elements where they are, so the holds on them move along.
  MarkedList(MarkedList&& o) noexcept
      : items_(std::move(o.items_)), holds_(std::exchange(o.holds_, std::make_shared<Holds>())) {
    o.all_ = true;
  }
  MarkedList& operator=(const MarkedList& o) {
    if (this != &o) Replace(o.items_);
    return *this;
  }
  MarkedList& operator=(MarkedList&& o) noexcept {
    if (this != &o) {
      items_ = std::move(o.items_);
      holds_ = std::exchange(o.holds_, std::make_shared<Holds>());
      all_ = o.all_ = true;
    }
    return *this;
  }

  // ---- Reading ----
  size_t size() const { return items_.size(); }
  bool empty() const { return items_.empty(); }
  const_iterator begin() const { return items_.begin(); }
  const_iterator end() const { return items_.end(); }
  const E& operator[](size_t i) const { return items_[i]; }
  const E& front() const { return items_.front(); }
  const E& back() const { return items_.back(); }
  const std::vector<E>& Items() const { return items_; }
  operator const std::vector<E>&() const { return items_; }  // NOLINT: reads as a vector
  const E* data() const { return items_.data(); }
  size_t capacity() const { return items_.capacity(); }
  bool operator==(const MarkedList& o) const { return items_ == o.items_; }
  // The position of an element of this list (asserted).
  size_t IndexOf(const E& item) const {
    assert(&item >= items_.data() && &item < items_.data() + items_.size());
    return static_cast<size_t>(&item - items_.data());
  }

  // ---- Writing ----
  E& Edit(size_t i) {
    if (!all_) marked_.push_back(static_cast<uint32_t>(i));
    if (marked_.size() > items_.size()) EditAll();  // edited over and over between two saves
    return items_[i];
  }
  E& Edit(const E& item) { return Edit(IndexOf(item)); }
  // The element at `item` for writing, or null when `item` is not one of this list's (a pointer
  // kept from before the list was replaced).
  E* EditAt(const E* item) {
    if (!item || item < items_.data() || item >= items_.data() + items_.size()) return nullptr;
    return &Edit(static_cast<size_t>(item - items_.data()));
  }
  std::vector<E>& EditAll() {
    all_ = true;
    marked_.clear();
    return items_;
  }
  // The element, writable for as long as the hold lives.
  std::pair<E*, Hold> Held(const E& item) {
    E& live = items_[IndexOf(item)];
    holds_->items.push_back(&live);
    return {&live, Hold(holds_, &live)};
  }
  void push_back(E item) { EditAll().push_back(std::move(item)); }
  E& emplace_back() { return EditAll().emplace_back(); }
  void pop_back() { EditAll().pop_back(); }
  void clear() { EditAll().clear(); }
  void reserve(size_t n) { EditAll().reserve(n); }
  void shrink_to_fit() { EditAll().shrink_to_fit(); }

  // ---- The save copy's side ----
  // Whether every element is to be compared at the next copy.
  bool AllMarked() const { return all_; }
  // Calls f(i) for each element marked or held since the last ClearMarks (repeats possible).
  template <class F>
  void ForEachMarked(F&& f) const {
    for (uint32_t i : marked_)
      if (i < items_.size()) f(size_t{i});
    for (const E* held : holds_->items)
      if (held >= items_.data() && held < items_.data() + items_.size()) f(static_cast<size_t>(held - items_.data()));
  }
  // After a copy: from here on only new edits and live holds count. Holds stay.
  void ClearMarks() const {
    all_ = false;
    marked_.clear();
  }

 private:
  void Replace(const std::vector<E>& items) {
    items_ = items;
    all_ = true;
  }

  std::vector<E> items_;
  // The bookkeeping of the save copies, not part of the value: kept up by const copies too.
  mutable bool all_ = true;
  mutable std::vector<uint32_t> marked_;
  std::shared_ptr<Holds> holds_ = std::make_shared<Holds>();
};

}  // namespace zintora
