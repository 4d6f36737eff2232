// A small string-keyed map that keeps its entries in insertion order. Saved maps (titles per
// language, prize bounds, social links, catalogue entries) are written in the order they were
// filled, so the order is part of the file and a sorted map would change it.
#pragma once
#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace zintora {

template <class V>
class OrderedMap {
 public:
  using Entry = std::pair<std::string, V>;

  OrderedMap() = default;
  OrderedMap(std::initializer_list<Entry> entries) {
    for (const auto& e : entries) Set(e.first, e.second);
  }

  // Replaces the value of an existing key in place; a new key goes last.
  void Set(std::string_view key, V value) {
    if (V* v = Find(key)) *v = std::move(value);
    else Append(key, std::move(value));
  }
  V& operator[](std::string_view key) {
    if (V* v = Find(key)) return *v;
    Append(key, V{});
    return entries_.back().second;
  }
  V* Find(std::string_view key) {
    const size_t i = IndexOf(key);
    return i == kNone ? nullptr : &entries_[i].second;
  }
  const V* Find(std::string_view key) const {
    const size_t i = IndexOf(key);
    return i == kNone ? nullptr : &entries_[i].second;
  }
  bool Contains(std::string_view key) const { return Find(key) != nullptr; }
  bool Remove(std::string_view key) {
    const size_t i = IndexOf(key);
    if (i == kNone) return false;
    entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(i));
    index_.clear();
    if (entries_.size() > kIndexFrom)
      for (size_t k = 0; k < entries_.size(); ++k) index_.emplace(entries_[k].first, k);
    return true;
  }
  void Clear() {
    entries_.clear();
    index_.clear();
  }
  size_t size() const { return entries_.size(); }
  bool empty() const { return entries_.empty(); }
  auto begin() { return entries_.begin(); }
  auto end() { return entries_.end(); }
  auto begin() const { return entries_.begin(); }
  auto end() const { return entries_.end(); }
  bool operator==(const OrderedMap& other) const { return entries_ == other.entries_; }

 private:
  // Small maps are searched in order; large ones (from a damaged or hostile file) get an index
  // so that filling one stays linear.
  static constexpr size_t kIndexFrom = 16;
  static constexpr size_t kNone = static_cast<size_t>(-1);

  size_t IndexOf(std::string_view key) const {
    if (entries_.size() > kIndexFrom) {
      auto it = index_.find(std::string(key));
      return it == index_.end() ? kNone : it->second;
    }
    for (size_t i = 0; i < entries_.size(); ++i)
      if (entries_[i].first == key) return i;
    return kNone;
  }
  void Append(std::string_view key, V value) {
    entries_.emplace_back(std::string(key), std::move(value));
    if (entries_.size() == kIndexFrom + 1) {
      for (size_t k = 0; k < entries_.size(); ++k) index_.emplace(entries_[k].first, k);
    } else if (entries_.size() > kIndexFrom + 1) {
      index_.emplace(entries_.back().first, entries_.size() - 1);
    }
  }

  std::vector<Entry> entries_;
  std::unordered_map<std::string, size_t> index_;
};

}  // namespace zintora
