// A small string-keyed map that keeps its entries in insertion order. Saved maps (titles per
// language, prize bounds, social links, catalogue entries) are written in the order they were
// filled, so the order is part of the file and a sorted map would change it.
#pragma once
#include <initializer_list>
#include <string>
#include <string_view>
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
    else entries_.emplace_back(std::string(key), std::move(value));
  }
  V& operator[](std::string_view key) {
    if (V* v = Find(key)) return *v;
    entries_.emplace_back(std::string(key), V{});
    return entries_.back().second;
  }
  V* Find(std::string_view key) {
    for (auto& e : entries_) if (e.first == key) return &e.second;
    return nullptr;
  }
  const V* Find(std::string_view key) const {
    for (const auto& e : entries_) if (e.first == key) return &e.second;
    return nullptr;
  }
  bool Contains(std::string_view key) const { return Find(key) != nullptr; }
  bool Remove(std::string_view key) {
    for (auto it = entries_.begin(); it != entries_.end(); ++it) {
      if (it->first == key) {
        entries_.erase(it);
        return true;
      }
    }
    return false;
  }
  void Clear() { entries_.clear(); }
  size_t size() const { return entries_.size(); }
  bool empty() const { return entries_.empty(); }
  auto begin() { return entries_.begin(); }
  auto end() { return entries_.end(); }
  auto begin() const { return entries_.begin(); }
  auto end() const { return entries_.end(); }
  bool operator==(const OrderedMap&) const = default;

 private:
  std::vector<Entry> entries_;
};

}  // namespace zintora
