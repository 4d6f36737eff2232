#include "game/data/SaveManager.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <exception>

#include "engine/Clock.h"
#include "engine/Console.h"
#include "engine/Files.h"
#include "engine/Utf8.h"
#include "game/data/FireStoreData.h"
#include "game/data/Crc32c.h"
#include "game/data/GameData.h"
#include "game/data/Utilities.h"

namespace zintora {

using engine::Console;
using engine::Files;

std::optional<LoadedSave> LoadSaveRecord(ISaveable& saveable) {
  SaveManager* manager = SaveManager::Instance();
  if (!manager) {
    // Without a manager nothing registers this record, so it is never saved over the real file.
    Console::Error("The save record " + saveable.SaveId() +
                   " was created before the save manager; it starts from its defaults and will not be saved");
    return std::nullopt;
  }
  return manager->LoadSave(saveable);
}

void UnregisterSaveRecord(ISaveable& saveable) {
  if (SaveManager* manager = SaveManager::Instance()) manager->Unregister(saveable);
}

SaveManager::SaveManager(bool encryption) : enableEncryption(encryption) {}

SaveManager& SaveManager::Create(bool encryption) {
  if (instance_) return *instance_;
  saveFolderPath_ = Files::PersistentDataPath() + "/SaveFiles";
  saveFolderPathExtraAndroid_ = Files::InternalFilesPath() + "/SaveFiles";
  instance_ = new SaveManager(encryption);
  GameData::InitScriptable();
  FireStoreData::InitScriptable();
  // After the loads: a folder that exists tells a lost save from a first start.
  instance_->CreateSaveFolders();
  return *instance_;
}

void SaveManager::Destroy() {
  delete instance_;
  instance_ = nullptr;
}

std::string SaveManager::GetSaveFilePath(const std::string& id) const {
  return saveFolderPath_ + "/" + id + ".json";
}
std::string SaveManager::GetSaveFilePathNew(const std::string& id) const {
  return saveFolderPath_ + "/" + id + newPathFolder + ".json";
}
std::string SaveManager::GetSaveFilePathExtraAndroid(const std::string& id) const {
  return saveFolderPathExtraAndroid_ + "/" + id + ".json";
}

void SaveManager::CreateSaveFolders() {
  auto& fs = Files::Get();
  if (!fs.Exists(saveFolderPath_)) fs.CreateDirectories(saveFolderPath_);
  if (!fs.Exists(saveFolderPathExtraAndroid_)) fs.CreateDirectories(saveFolderPathExtraAndroid_);
}

SaveManager::LoadSource SaveManager::LastLoadSource(const std::string& id) const {
  auto it = lastSource_.find(id);
  return it == lastSource_.end() ? LoadSource::None : it->second;
}

std::string SaveManager::ToFileText(const SaveMap& map) const {
  std::string text = Utilities::ConvertToJsonString(map);
  return enableEncryption ? Utilities::EncryptData(text) : text;
}

std::optional<std::string> SaveManager::FromFileText(const std::string& content, bool encrypted) {
  if (encrypted) return Utilities::DecryptData(content);
  return content;
}

namespace {
// Messages name files by their folder's role, not their full path: they also go to analytics,
// and a desktop data folder may sit under the user's home.
std::string Where(const std::string& path, bool internal) {
  const auto slash = path.find_last_of('/');
  return (slash == std::string::npos ? path : path.substr(slash + 1)) +
         (internal ? " in the internal files folder" : " in the save folder");
}

std::string Named(const std::string& path) {
  const std::string& save = SaveManager::SaveFolderPath();
  const std::string& internal = SaveManager::SaveFolderPathExtraAndroid();
  return Where(path, internal != save && path.rfind(internal + "/", 0) == 0);
}
}  // namespace

std::optional<SaveManager::ReadResult> SaveManager::ReadCopy(const ISaveable& saveable, const std::string& path,
                                                           std::string content) {
  // The wrapped form is Base64, which holds no brace; the plain form is a JSON object.
  const size_t first = content.find_first_not_of(" \t\r\n");
  const bool encrypted = first == std::string::npos || content[first] != '{';
  auto text = std::make_unique<std::string>();
  if (encrypted) {
    auto json = FromFileText(content, true);
    if (!json) return std::nullopt;
    *text = std::move(*json);
  } else {
    *text = std::move(content);
  }
  // No NUL can stand in JSON text; parsed in place, one would end the text early.
  if (text->find('\0') != std::string::npos || !engine::utf8::IsValid(*text)) return std::nullopt;
  ReadResult result;
  result.save.doc.ParseInsitu<rapidjson::kParseIterativeFlag>(text->data());
  if (result.save.doc.HasParseError() || !result.save.doc.IsObject()) return std::nullopt;
  result.save.text = std::move(text);
  result.lost = saveable.ParseEmbedded(result.save.doc);
  if (encrypted != enableEncryption)
    Console::Warning("The save file " + Named(path) + " was stored in the other form; it was read all the same");
  return result;
}

void SaveManager::KeepAside(const std::string& path, const char* why) {
  auto& fs = Files::Get();
  const std::string base = path + ".unreadable-" + std::to_string(engine::Clock::UnixSeconds());
  std::string target = base;
  for (int n = 1; fs.Exists(target) && n < 1000; ++n) target = base + "-" + std::to_string(n);
  const std::string where = Named(path);
  if (fs.Rename(path, target))
    Console::Warning("The " + std::string(why) + " save file " + where + " was kept as " +
                     target.substr(target.find_last_of('/') + 1));
  else Console::Error("The " + std::string(why) + " save file " + where + " could not be set aside");
}

std::string SaveManager::SumText(uint32_t crc, size_t size, uint64_t generation) {
  char hex[9];
  std::snprintf(hex, sizeof hex, "%08x", crc);
  return std::string("{\"crc32c\":\"") + hex + "\",\"size\":" + std::to_string(size) +
         ",\"generation\":" + std::to_string(generation) + "}";
}

std::optional<SaveManager::Sum> SaveManager::ParseSum(const std::string& text) {
  auto doc = engine::json::Parse(text);
  if (!doc || !doc->IsObject()) return std::nullopt;
  auto crc = engine::json::GetString(*doc, "crc32c");
  auto size = engine::json::GetInt(*doc, "size");
  auto generation = engine::json::GetInt(*doc, "generation");
  if (!crc || crc->size() != 8 || !size || *size < 0 || !generation || *generation < 0) return std::nullopt;
  Sum sum;
  auto [p, ec] = std::from_chars(crc->data(), crc->data() + 8, sum.crc, 16);
  if (ec != std::errc() || p != crc->data() + 8) return std::nullopt;
  sum.size = static_cast<uint64_t>(*size);
  sum.generation = static_cast<uint64_t>(*generation);
  return sum;
}

std::optional<LoadedSave> SaveManager::LoadSave(ISaveable& saveable) {
  if (std::find(saveables.begin(), saveables.end(), &saveable) == saveables.end()) saveables.push_back(&saveable);
  const std::string id = saveable.SaveId();
  struct Copy {
    std::string path;
    LoadSource source;
    std::string folder;
    std::optional<std::string> bytes;
    std::optional<uint64_t> generation;  // set when a checksum of its folder vouches for the bytes
    bool hasOwnSum = false;
    bool whole = false;  // read, with every record list
  };
  const std::string internalTemp = saveFolderPathExtraAndroid_ + "/" + id + newPathFolder + ".json";
  std::vector<Copy> copies = {
      {GetSaveFilePath(id), LoadSource::Main, saveFolderPath_, {}, {}, false, false},
      {GetSaveFilePathNew(id), LoadSource::Temporary, saveFolderPath_, {}, {}, false, false},
      {GetSaveFilePathExtraAndroid(id), LoadSource::Internal, saveFolderPathExtraAndroid_, {}, {}, false, false}};
  // The two folders may be one; a path is tried once.
  const bool oneFolder = copies[2].path == copies[0].path;
  if (oneFolder) copies.pop_back();

  auto& fs = Files::Get();
  // Checksums by folder: the data file's own and the temporary one, which vouches for the data
  // between the two renames of a write.
  std::map<std::string, std::vector<Sum>> sums;
  uint64_t newest = 0;
  auto readSum = [&](const std::string& folder, const std::string& dataPath) {
    if (auto text = fs.ReadFile(dataPath + kSumSuffix)) {
      if (auto sum = ParseSum(*text)) {
        sums[folder].push_back(*sum);
        newest = std::max(newest, sum->generation);
      }
      return true;
    }
    return false;
  };
  for (Copy& copy : copies) copy.hasOwnSum = readSum(copy.folder, copy.path);
  if (!oneFolder) readSum(saveFolderPathExtraAndroid_, internalTemp);
  nextGeneration_[id] = newest + 1;

  bool anyExists = false;
  for (Copy& copy : copies) {
    if (!fs.Exists(copy.path)) continue;
    anyExists = true;
    copy.bytes = fs.ReadFile(copy.path);
    if (!copy.bytes) continue;
    const uint32_t crc = Crc32c(*copy.bytes);
    for (const Sum& sum : sums[copy.folder])
      if (sum.size == copy.bytes->size() && sum.crc == crc && (!copy.generation || sum.generation > *copy.generation))
        copy.generation = sum.generation;
  }

  // Reading order: the copies a checksum vouches for, newest first (on equal generations the
  // chain's order), then the chain's order for the rest.
  std::vector<Copy*> order;
  for (Copy& copy : copies)
    if (copy.generation) order.push_back(&copy);
  std::stable_sort(order.begin(), order.end(), [](const Copy* a, const Copy* b) { return *a->generation > *b->generation; });
  for (Copy& copy : copies)
    if (!copy.generation) order.push_back(&copy);

  auto use = [&](Copy& copy, LoadedSave save) {
    if (copy.source != LoadSource::Main && reports.readFallback) reports.readFallback(copy.source);
    lastSource_[id] = copy.source;
    return std::optional<LoadedSave>(std::move(save));
  };

  std::optional<ReadResult> salvage;
  Copy* salvageCopy = nullptr;
  for (Copy* copy : order) {
    if (!copy->bytes) continue;
    auto read = ReadCopy(saveable, copy->path, std::move(*copy->bytes));
    copy->bytes = std::string();  // moved into the read; kept only to mark that it was read
    if (read && read->lost.empty()) {
      copy->whole = true;
      // A main file or internal copy its own checksum does not vouch for was changed after it
      // was written: it must not be saved over the good copy, nor be lost.
      for (Copy& other : copies)
        if (&other != copy && other.bytes && other.hasOwnSum && !other.generation &&
            other.source != LoadSource::Temporary) {
          Console::Error("The save file " + Named(other.path) + " does not match its checksum");
          KeepAside(other.path, "damaged");
        }
      return use(*copy, std::move(read->save));
    }
    Console::Error("The save file " + Named(copy->path) +
                   (copy->generation ? " matches its checksum but" : "") + " could not be read" +
                   (read ? " whole" : "") + "; trying the next copy");
    if (read && !salvage) {
      salvage = std::move(read);
      salvageCopy = copy;
    }
  }

  lastSource_[id] = LoadSource::None;
  if (!anyExists) {
    if (fs.Exists(saveFolderPath_) && reports.readFallback) reports.readFallback(LoadSource::None);
    return std::nullopt;
  }
  // Every copy that exists is damaged: each is kept aside, so that the state saved next
  // overwrites none of them.
  for (const Copy& copy : copies)
    if (fs.Exists(copy.path)) KeepAside(copy.path, "unreadable");
  if (!salvage) {
    Console::Error("No copy of the save record " + id + " could be read; it starts from its defaults");
    return std::nullopt;
  }
  // The newest copy that reads gives every field it holds; only what it lost starts afresh.
  std::string lost;
  for (const auto& key : salvage->lost) lost += (lost.empty() ? "" : ", ") + key;
  Console::Error("No copy of the save record " + id + " could be read whole; it was salvaged from " +
                 Named(salvageCopy->path) + ", and these fields start from their defaults: " + lost);
  return use(*salvageCopy, std::move(salvage->save));
}

void SaveManager::Unregister(ISaveable& saveable) {
  std::erase(saveables, &saveable);
}

bool SaveManager::WriteDurably(const std::string& folder, const std::string& path, const std::string& tempPath,
                               const std::string& text, const std::string& sum, std::string& error) {
  auto& fs = Files::Get();
  const bool internal = folder == saveFolderPathExtraAndroid_ && folder != saveFolderPath_;
  const std::string sumTemp = tempPath + kSumSuffix, sumPath = path + kSumSuffix;
  // The checksum follows its data file through each step, so at every moment one of the two
  // checksum files vouches for the data file in place.
  if (!fs.WriteFile(tempPath, text, /*durable=*/true)) {
    error = "Could not write " + Where(tempPath, internal);
    return false;
  }
  if (!fs.WriteFile(sumTemp, sum, /*durable=*/true)) {
    error = "Could not write " + Where(sumTemp, internal);
    return false;
  }
  // A rename replaces the old file in one step: there is no moment without a complete file.
  if (!fs.Rename(tempPath, path)) {
    error = "Could not replace " + Where(path, internal) + " with the new save";
    return false;
  }
  if (!fs.Rename(sumTemp, sumPath)) {
    error = "Could not replace " + Where(sumPath, internal) + " with the new checksum";
    return false;
  }
  if (!fs.SyncDirectory(folder)) {
    error = std::string("Could not flush the ") + (internal ? "internal files folder" : "save folder");
    return false;
  }
  return true;
}

bool SaveManager::Save(ISaveable& saveable) {
  const std::string id = saveable.SaveId();
  std::string error;
  bool ok = false;
  try {
    const std::string text = ToFileText(saveable.Save());
    uint64_t& generation = nextGeneration_[id];
    if (generation == 0) generation = 1;
    const std::string sum = SumText(Crc32c(text), text.size(), generation++);
    CreateSaveFolders();
    ok = WriteDurably(saveFolderPath_, GetSaveFilePath(id), GetSaveFilePathNew(id), text, sum, error) &&
         WriteDurably(saveFolderPathExtraAndroid_, GetSaveFilePathExtraAndroid(id),
                      saveFolderPathExtraAndroid_ + "/" + id + newPathFolder + ".json", text, sum, error);
  } catch (const std::exception& e) {
    error = e.what();
    ok = false;
  }
  if (ok) return true;
  if (reports.writeFailed) reports.writeFailed(error);
  Console::Error("An exception occured while saving " + id);
  Console::Exception(error);
  return false;
}

void SaveManager::SaveData() {
  const std::vector<ISaveable*> list = saveables;  // a save may not change the list, but be safe
  for (ISaveable* s : list) Save(*s);
}

void SaveManager::OnApplicationPause(bool paused) {
  if (paused) SaveData();
}

void SaveManager::OnApplicationQuit() { SaveData(); }

}  // namespace zintora
