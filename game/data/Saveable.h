// Saveable singletons. A saveable type T derives from SaveableManager<T>; it is created on first
// use of T::Instance(), loads its save record at that moment through the SaveManager, and is
// written back whenever the SaveManager saves. T provides:
//   static constexpr std::string_view kTypeName, kSaveId;
//   static constexpr auto SaveFields();  // tuple of fields::Field<T, M>, in save-key order
// and the field list alone drives Save(), LoadSaveData() and the check that a file is usable.
#pragma once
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
#include "game/data/OrderedMap.h"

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

class ISaveable {
 public:
  virtual ~ISaveable() = default;
  virtual std::string SaveId() const = 0;
  virtual SaveMap Save() const = 0;
  // Whether a parsed file can be loaded as this record: read before it is trusted, so that a
  // damaged copy is passed over for the next one instead of loading half of it.
  virtual bool IsUsableSave(const engine::json::Value& root) const { return root.IsObject(); }
  // Parses the record lists stored as JSON text inside a freshly read file, once, in place (the
  // tree then holds the lists themselves, and loading reads them from there). A list that does
  // not parse is removed, so loading leaves its field as it is; its key is returned.
  virtual std::vector<std::string> ParseEmbedded(engine::json::Document& root) const {
    (void)root;
    return {};
  }
  virtual void LoadSaveData(bool exists, const engine::json::Value* data) = 0;
};

// Marker for the types the save manager creates at start-up (each has a static InitScriptable()).
class ISaveDataObject {};

template <class T>
class SingletonDataObject {
 public:
  // The instance, created (and loaded from its save record) on first use.
  static T& Instance() {
    if (!instance_) {
      engine::Console::Log(std::string("Created the ") + std::string(T::kTypeName) + " singleton");
      instance_ = new T();
      instance_->OnCreated();
    }
    return *instance_;
  }
  static bool HasInstance() { return instance_ != nullptr; }
  // Drops the instance; the next Instance() creates and loads a new one (tests, a new run).
  static void DestroyInstance() {
    if (!instance_) return;
    instance_->OnDestroying();
    delete instance_;
    instance_ = nullptr;
  }

 private:
  static inline T* instance_ = nullptr;
};

// A save record as read from its file. The tree was parsed in place: its strings point into
// `text`, which therefore lives beside it at a fixed address.
struct LoadedSave {
  std::unique_ptr<std::string> text;
  engine::json::Document doc;
};

// Registration with the save manager, kept out of the template.
std::optional<LoadedSave> LoadSaveRecord(ISaveable& saveable);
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

  bool IsUsableSave(const engine::json::Value& root) const override {
    if (!root.IsObject()) return false;
    bool ok = true;
    std::apply(
        [&](const auto&... f) {
          ((void)([&] {
             if (!f.embedded) return;
             const auto* m = engine::json::Member(root, f.key);
             if (!m) return;
             if (!m->IsString() || !fields::IsJsonTerminated(m->GetString(), m->GetStringLength()))
               ok = false;
           }()),
           ...);
        },
        T::SaveFields());
    return ok;
  }

  std::vector<std::string> ParseEmbedded(engine::json::Document& root) const override {
    std::vector<std::string> broken;
    if (!root.IsObject()) return broken;
    std::apply(
        [&](const auto&... f) {
          ((void)([&] {
             if (!f.embedded) return;
             auto m = root.FindMember(rapidjson::StringRef(f.key.data(), f.key.size()));
             if (m == root.MemberEnd()) return;
             if (!fields::ParseEmbeddedInPlace(m->value, root.GetAllocator())) {
               broken.emplace_back(f.key);
               root.RemoveMember(m);
             }
           }()),
           ...);
        },
        T::SaveFields());
    return broken;
  }

  // Present keys replace fields; absent keys, and values that do not fit the field, leave it.
  void LoadSaveData(bool exists, const engine::json::Value* data) override {
    if (!exists || !data || !data->IsObject()) return;
    T& self = static_cast<T&>(*this);
    std::apply(
        [&](const auto&... f) {
          ((void)([&] {
             const auto* node = engine::json::Member(*data, f.key);
             if (node && !fields::ReadField(*node, self, f))
               engine::Console::Warning(std::string("The saved value of ") + std::string(f.key) + " in " +
                                        std::string(T::kSaveId) + " does not fit; it keeps its current value");
           }()),
           ...);
        },
        T::SaveFields());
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
    LoadSaveData(data.has_value(), data ? &data->doc : nullptr);
  }
  void OnDestroying() { UnregisterSaveRecord(*this); }

 private:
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
