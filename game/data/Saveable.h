// Saveable singletons. A saveable type T derives from SaveableManager<T>; it is created on first
// use of T::Instance(), loads its save record at that moment through the SaveManager, and is
// written back whenever the SaveManager saves. T provides:
//   static constexpr std::string_view kTypeName, kSaveId;
//   static constexpr auto SaveFields();  // tuple of fields::Field<T, M>, in save-key order
// and the field list alone drives Save(), ReadSave() (which also checks that a file is usable)
// and LoadSaveData().
#pragma once
#include <typeinfo>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <variant>
#include <vector>

#include "engine/Console.h"
#include "engine/Json.h"
#include "game/data/FieldCodec.h"
#include "game/data/GameSession.h"
#include "game/data/OrderedMap.h"
#include "game/data/SaveReader.h"
#include "game/data/SaveSnapshot.h"

namespace zintora {

// A record list saved as a string holding its JSON text. The text is written on demand, straight
// into the file text (Utilities::ConvertToJsonString), so a save does not build it twice; the
// value refers to the saveable's field and is used while that is unchanged.
struct EmbeddedJson {
  std::function<void(fields::JsonOut&)> write;
  std::string Text() const {
    std::string out;
    fields::JsonOut w(out);
    write(w);
    return out;
  }
  bool operator==(const EmbeddedJson& other) const { return Text() == other.Text(); }
};

// One value of a save record's top level.
using SaveValue = std::variant<bool, int32_t, int64_t, float, std::string, EmbeddedJson>;
// A save record: key to value, in the order the saveable produced them.
using SaveMap = OrderedMap<SaveValue>;

// A save record as read from its file: the values of the keys it held, not yet in the record.
class LoadedSave {
 public:
  virtual ~LoadedSave() = default;
};

class ISaveable {
 public:
  virtual ~ISaveable() = default;
  virtual std::string SaveId() const = 0;
  virtual SaveMap Save() const = 0;
  // An immutable copy of the record as Save() would give it now, whose text may be built on
  // another thread.
  virtual std::shared_ptr<const SaveSnapshot> TakeSnapshot() = 0;
  // Whether a lost write of this record may lose what the player earned; a record that is
  // fetched again at the next start (the remote settings) does not.
  virtual bool HoldsEarnedProgress() const { return true; }
  // Reads a save file's JSON text into values that LoadSaveData then applies, checking it as it
  // goes: none when the text is not a JSON object. A record list whose text is not JSON leaves
  // its field as it is and its key is added to `lost`, so that a copy that reads only in part
  // is passed over for the next one, or salvaged when none reads whole.
  virtual std::unique_ptr<LoadedSave> ReadSave(const std::string& text, std::vector<std::string>& lost) const = 0;
  // Applies what ReadSave read; nothing when `exists` is false.
  virtual void LoadSaveData(bool exists, LoadedSave* data) = 0;
};

// Marker for the types the save manager creates at start-up (each has a static InitScriptable()).
class ISaveDataObject {};

// One record of each type per run, kept by the run's session.
template <class T>
class SingletonDataObject {
 public:
  // The instance, created (and loaded from its save record) on first use.
  static T& Instance() {
    void*& slot = Slot();
    if (!slot) {
      engine::Console::Log(std::string("Created the ") + std::string(T::kTypeName) + " singleton");
      T* made = new T();
      slot = made;
      made->OnCreated();
    }
    return *static_cast<T*>(slot);
  }
  static bool HasInstance() { return Slot() != nullptr; }
  // Drops the instance; the next Instance() creates and loads a new one.
  static void DestroyInstance() {
    void*& slot = Slot();
    if (!slot) return;
    Destroy(slot);
    slot = nullptr;
  }

 private:
  static void Destroy(void* object) {
    T* record = static_cast<T*>(object);
    record->OnDestroying();
    delete record;
  }
  static void*& Slot() { return GameSession::Get().RecordSlot(typeid(T), &Destroy); }
};

// Registration with the save manager, kept out of the template.
std::unique_ptr<LoadedSave> LoadSaveRecord(ISaveable& saveable);
void UnregisterSaveRecord(ISaveable& saveable);

template <class T>
class SaveableManager : public SingletonDataObject<T>, public ISaveable, public ISaveDataObject {
 public:
  std::string SaveId() const override { return std::string(T::kSaveId); }

  SaveMap Save() const override {
    SaveMap map;
    const T& self = static_cast<const T&>(*this);
    std::apply([&](const auto&... f) { (SaveField(map, self, f), ...); }, T::SaveFields());
    return map;
  }

  // Shares with the previous copy every level and pooled question that has not changed, so the
  // main thread pays a comparison, not the text.
  std::shared_ptr<const SaveSnapshot> TakeSnapshot() override {
    auto next = std::make_shared<const snapshot::RecordSnapshot<T>>(static_cast<const T&>(*this), lastSnapshot_.get());
    lastSnapshot_ = next;
    return next;
  }

  bool HoldsEarnedProgress() const override {
    if constexpr (requires { T::kFetchedAgain; }) return !T::kFetchedAgain;
    else return true;
  }

  std::unique_ptr<LoadedSave> ReadSave(const std::string& text, std::vector<std::string>& lost) const override {
    static constexpr auto kFields = T::SaveFields();
    auto staged = std::make_unique<Staged>(static_cast<const T&>(*this));
    try {
      fields::PullReader<false> r(text.data(), text.data() + text.size());
      if (r.Peek() != fields::JsonKind::Object) return nullptr;
      fields::reader_detail::PullMembers(r, kFields, [&](const auto& f) {
        auto& member = staged->value.*(f.member);
        if (!f.embedded) {
          if (!fields::Pull(r, member)) staged->notFit.push_back(f.key);
          return;
        }
        switch (fields::PullEmbedded(r, member)) {
          case fields::EmbeddedRead::Lost: lost.emplace_back(f.key); break;
          case fields::EmbeddedRead::DoesNotFit: staged->notFit.push_back(f.key); break;
          case fields::EmbeddedRead::Fits: break;
        }
      });
      r.Finish();
    } catch (const fields::Malformed&) {
      lost.clear();
      return nullptr;
    }
    return staged;
  }

  // Present keys replace fields; absent keys, and values that do not fit the field, leave it.
  void LoadSaveData(bool exists, LoadedSave* data) override {
    auto* staged = exists ? dynamic_cast<Staged*>(data) : nullptr;
    if (!staged) return;
    T& self = static_cast<T&>(*this);
    std::apply([&](const auto&... f) { ((self.*(f.member) = std::move(staged->value.*(f.member))), ...); },
               T::SaveFields());
    for (std::string_view key : staged->notFit)
      engine::Console::Warning(std::string("The saved value of ") + std::string(key) + " in " +
                               std::string(T::kSaveId) + " does not fit; it keeps its current value");
  }

  // Reads a save text and applies it (tests, tools); false when it is not a JSON object.
  bool LoadSaveText(const std::string& text, std::vector<std::string>* lost = nullptr) {
    std::vector<std::string> lostKeys;
    auto data = ReadSave(text, lostKeys);
    if (lost) *lost = std::move(lostKeys);
    LoadSaveData(data != nullptr, data.get());
    return data != nullptr;
  }

  // The node's value converted to V when the node is present and fits, else `def`.
  template <class V>
  static V GetData(const engine::json::Value* node, const V& def) {
    V value = def;
    if (node && fields::Read(*node, value)) return value;
    return def;
  }

 protected:
  friend class SingletonDataObject<T>;
  void OnCreated() {
    auto data = LoadSaveRecord(*this);
    LoadSaveData(data != nullptr, data.get());
  }
  void OnDestroying() { UnregisterSaveRecord(*this); }

 private:
  // What ReadSave read: a copy of the record taken before the read, with the file's values in
  // it, so that applying it changes exactly the fields the file held.
  struct Staged final : LoadedSave {
    explicit Staged(const T& from) : value(from) {}
    T value;
    std::vector<std::string_view> notFit;  // keys present whose values did not fit
  };

  // The copy the next one is compared with; shared, never changed.
  std::shared_ptr<const snapshot::RecordSnapshot<T>> lastSnapshot_;

  template <class M>
  static void SaveField(SaveMap& map, const T& self, const fields::Field<T, M>& f) {
    const M& v = self.*(f.member);
    if constexpr (std::is_same_v<M, bool> || std::is_same_v<M, int32_t> || std::is_same_v<M, int64_t> ||
                  std::is_same_v<M, float> || std::is_same_v<M, std::string>) {
      if (f.embedded) map.Set(f.key, Embed(v));
      else map.Set(f.key, v);
    } else {
      map.Set(f.key, Embed(v));  // lists and maps are always stored as their JSON text
    }
  }
  template <class M>
  static EmbeddedJson Embed(const M& v) {
    return EmbeddedJson{[&v](fields::JsonOut& w) { fields::Write(w, v); }};
  }
};

}  // namespace zintora
