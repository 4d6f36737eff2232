// Immutable copies of save records: taken on the main thread, turned into text on the writer's.
// A copy shares every part that equals the previous copy's (each level, each run of pooled
// questions), so taking one costs a comparison of the record rather than its text. The text is
// byte for byte what Utilities::ConvertToJsonString(Save()) gives at the moment of the copy.
#pragma once
#include <algorithm>
#include <bit>
#include <concepts>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "game/data/ContentRecords.h"
#include "game/data/FieldCodec.h"
#include "game/data/JsonOut.h"
#include "game/data/MarkedList.h"

namespace zintora {

class SaveSnapshot {
 public:
  virtual ~SaveSnapshot() = default;
  // The record's file text before wrapping; safe on any thread.
  virtual std::string Text() const = 0;
  // Whether the record differed from the previous copy taken of it (always for the first).
  bool changed = true;
};

// A snapshot of a text built at once, for records without a field list.
class TextSnapshot final : public SaveSnapshot {
 public:
  explicit TextSnapshot(std::string text) : text_(std::move(text)) {}
  std::string Text() const override { return text_; }

 private:
  std::string text_;
};

namespace snapshot {

// Equal values give equal text: floats by their bits (0 and -0 are written apart).
template <class M>
bool Same(const M& a, const M& b) {
  if constexpr (std::is_same_v<M, float>) return std::bit_cast<uint32_t>(a) == std::bit_cast<uint32_t>(b);
  else if constexpr (std::equality_comparable<M>) return a == b;
  else return false;
}

// A list held in shared, immutable runs of up to N elements. Only for element types whose ==
// means equal text (no floats inside).
template <class E, size_t N>
struct SharedList {
  std::vector<std::shared_ptr<const std::vector<E>>> runs;
};

template <class M>
struct Snap {  // copied whole
  using type = M;
  static type Take(const M& live, const type* prev, bool& changed) {
    if (!prev || !Same(*prev, live)) changed = true;
    return live;
  }
  static void Write(fields::JsonOut& w, const type& v) { fields::Write(w, v); }
};

template <class E, size_t N>
struct SnapShared {
  using type = SharedList<E, N>;
  static type Take(const std::vector<E>& live, const type* prev, bool& changed) {
    type out;
    const size_t count = (live.size() + N - 1) / N;
    out.runs.reserve(count);
    if (!prev || prev->runs.size() != count) changed = true;
    for (size_t i = 0; i < count; ++i) {
      const auto from = live.begin() + static_cast<std::ptrdiff_t>(i * N);
      const auto to = live.begin() + static_cast<std::ptrdiff_t>(std::min(live.size(), (i + 1) * N));
      if (prev && i < prev->runs.size() && std::equal(from, to, prev->runs[i]->begin(), prev->runs[i]->end())) {
        out.runs.push_back(prev->runs[i]);
        continue;
      }
      changed = true;
      out.runs.push_back(std::make_shared<const std::vector<E>>(from, to));
    }
    return out;
  }
  static void Write(fields::JsonOut& w, const type& v) {
    w.StartArray();
    for (const auto& run : v.runs)
      for (const E& e : *run) fields::Write(w, e);
    w.EndArray();
  }
};

// A save copy in check mode also makes the full comparison of each marked list and counts every
// element that differed without a mark (it takes the changed element all the same); the tests run
// with it on and expect none.
struct MarkCheck {
  static inline bool on = false;
  static inline int missed = 0;
};

// The lists that grow with the player: the levels, shared one by one, and the champion quiz's
// question pool, in runs of 32. Only the elements a list marks are compared (MarkedList.h).
template <class E>
struct Snap<MarkedList<E>> {
  using Items = std::vector<std::shared_ptr<const E>>;
  using type = std::shared_ptr<const Items>;
  static type Take(const MarkedList<E>& live, const type* prev, bool& changed) {
    type out;
    if (!prev || !*prev || live.AllMarked() || (*prev)->size() != live.size()) {
      out = TakeAll(live, prev && *prev ? prev->get() : nullptr, changed);
    } else {
      const Items& before = **prev;
      std::shared_ptr<Items> edited;
      auto take = [&](size_t i) {
        const E& now = edited ? *(*edited)[i] : *before[i];
        if (now == live[i]) return false;
        if (!edited) edited = std::make_shared<Items>(before);
        (*edited)[i] = std::make_shared<const E>(live[i]);
        changed = true;
        return true;
      };
      live.ForEachMarked(take);
      if (MarkCheck::on)
        for (size_t i = 0; i < live.size(); ++i)
          if (take(i)) ++MarkCheck::missed;
      out = edited ? type(std::move(edited)) : *prev;
    }
    live.ClearMarks();
    return out;
  }
  static void Write(fields::JsonOut& w, const type& v) {
    w.StartArray();
    for (const auto& e : *v) fields::Write(w, *e);
    w.EndArray();
  }

 private:
  static type TakeAll(const MarkedList<E>& live, const Items* prev, bool& changed) {
    auto out = std::make_shared<Items>();
    out->reserve(live.size());
    if (!prev || prev->size() != live.size()) changed = true;
    for (size_t i = 0; i < live.size(); ++i) {
      if (prev && i < prev->size() && *(*prev)[i] == live[i]) {
        out->push_back((*prev)[i]);
        continue;
      }
      changed = true;
      out->push_back(std::make_shared<const E>(live[i]));
    }
    return out;
  }
};

template <>
struct Snap<std::optional<MarkedList<QuestionProgress>>> {
  using Shared = SnapShared<QuestionProgress, 32>;
  using type = std::shared_ptr<const Shared::type>;  // null: no pool
  static type Take(const std::optional<MarkedList<QuestionProgress>>& live, const type* prev, bool& changed) {
    const Shared::type* before = prev && *prev ? prev->get() : nullptr;
    if (!live) {
      if (!prev || before) changed = true;
      return nullptr;
    }
    bool marked = live->AllMarked();
    live->ForEachMarked([&](size_t) { marked = true; });
    live->ClearMarks();
    if (before && !marked) {
      if (!MarkCheck::on) return *prev;
      bool differs = false;
      (void)Shared::Take(live->Items(), before, differs);
      if (!differs) return *prev;
      ++MarkCheck::missed;
    }
    auto out = std::make_shared<Shared::type>(Shared::Take(live->Items(), before, changed));
    if (!before) changed = true;
    return out;
  }
  static void Write(fields::JsonOut& w, const type& v) {
    if (v) Shared::Write(w, *v);
    else w.Null();
  }
};

template <class F>
struct MemberOf;
template <class C, class M>
struct MemberOf<fields::Field<C, M>> {
  using type = M;
};
template <class F>
using MemberType = typename MemberOf<std::remove_cvref_t<F>>::type;

template <class Fields>
struct ValuesOf;
template <class... Fs>
struct ValuesOf<std::tuple<Fs...>> {
  using type = std::tuple<typename Snap<MemberType<Fs>>::type...>;
};

// The copy of a record over a field list: one value per field, in the list's order.
template <class C, auto FieldList>
struct Copy {
  using Fields = decltype(FieldList());
  typename ValuesOf<Fields>::type values;

  static Copy Take(const C& live, const Copy* prev, bool& changed) {
    Copy out;
    TakeAll(out, live, prev, changed, std::make_index_sequence<std::tuple_size_v<Fields>>{});
    return out;
  }

 private:
  template <size_t... I>
  static void TakeAll(Copy& out, const C& live, const Copy* prev, bool& changed, std::index_sequence<I...>) {
    static constexpr Fields kFields = FieldList();
    (TakeOne<I>(out, live, prev, changed, std::get<I>(kFields)), ...);
  }
  template <size_t I, class F>
  static void TakeOne(Copy& out, const C& live, const Copy* prev, bool& changed, const F& f) {
    using M = MemberType<F>;
    std::get<I>(out.values) = Snap<M>::Take(live.*(f.member), prev ? &std::get<I>(prev->values) : nullptr, changed);
  }
};

template <class R>
using RecordCopy = Copy<R, &R::Fields>;

// A nested record, written as fields::Write(record) writes it.
template <class R>
void WriteRecord(fields::JsonOut& w, const RecordCopy<R>& copy) {
  static constexpr auto kFields = R::Fields();
  w.StartObject();
  [&]<size_t... I>(std::index_sequence<I...>) {
    (
        [&] {
          const auto& f = std::get<I>(kFields);
          using S = Snap<MemberType<decltype(f)>>;
          w.Key(f.key);
          if (f.embedded) {
            std::string inner;
            fields::JsonOut iw(inner);
            S::Write(iw, std::get<I>(copy.values));
            w.String(inner);
          } else {
            S::Write(w, std::get<I>(copy.values));
          }
        }(),
        ...);
  }(std::make_index_sequence<std::tuple_size_v<decltype(kFields)>>{});
  w.EndObject();
}

// The content sets: each copied field by field, so that its levels are shared.
template <>
struct Snap<std::vector<LevelsDataBase>> {
  using type = std::vector<RecordCopy<LevelsDataBase>>;
  static type Take(const std::vector<LevelsDataBase>& live, const type* prev, bool& changed) {
    if (!prev || prev->size() != live.size()) changed = true;
    type out;
    out.reserve(live.size());
    for (size_t i = 0; i < live.size(); ++i)
      out.push_back(RecordCopy<LevelsDataBase>::Take(live[i], prev && i < prev->size() ? &(*prev)[i] : nullptr, changed));
    return out;
  }
  static void Write(fields::JsonOut& w, const type& v) {
    w.StartArray();
    for (const auto& set : v) WriteRecord<LevelsDataBase>(w, set);
    w.EndArray();
  }
};

// A saveable's record over its SaveFields(): the top level as Utilities::ConvertToJsonString
// writes a SaveMap (plain values as they are, the rest as strings holding their JSON text).
template <class T>
class RecordSnapshot final : public SaveSnapshot {
 public:
  using Values = Copy<T, &T::SaveFields>;

  RecordSnapshot(const T& live, const RecordSnapshot* prev) {
    changed = false;
    values_ = Values::Take(live, prev ? &prev->values_ : nullptr, changed);
    if (!prev) changed = true;
  }

  std::string Text() const override {
    static constexpr auto kFields = T::SaveFields();
    std::string out;
    out.push_back('{');
    [&]<size_t... I>(std::index_sequence<I...>) {
      (
          [&] {
            const auto& f = std::get<I>(kFields);
            using M = MemberType<decltype(f)>;
            const auto& v = std::get<I>(values_.values);
            if constexpr (I > 0) out.push_back(',');
            fields::AppendJsonString(out, f.key);
            out.push_back(':');
            constexpr bool plain = std::is_same_v<M, bool> || std::is_same_v<M, int32_t> ||
                                   std::is_same_v<M, int64_t> || std::is_same_v<M, float> ||
                                   std::is_same_v<M, std::string>;
            if constexpr (plain) {
              if (!f.embedded) {
                if constexpr (std::is_same_v<M, std::string>) fields::AppendJsonString(out, v);
                else out += fields::ToJsonText(v);
                return;
              }
            }
            out.push_back('"');
            fields::JsonOut w(out, /*embedded=*/true);
            Snap<M>::Write(w, v);
            out.push_back('"');
          }(),
          ...);
    }(std::make_index_sequence<std::tuple_size_v<decltype(kFields)>>{});
    out.push_back('}');
    return out;
  }

 private:
  Values values_;
};

}  // namespace snapshot
}  // namespace zintora
