#include "game/data/SaveManager.h"

#include <algorithm>
#include <exception>

#include "engine/Clock.h"
#include "engine/Console.h"
#include "engine/Files.h"
#include "game/data/FireStoreData.h"
#include "game/data/GameData.h"
#include "game/data/Utilities.h"

namespace zintora {

using engine::Console;
using engine::Files;

std::optional<engine::json::Document> LoadSaveRecord(ISaveable& saveable) {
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
}  // namespace

namespace {
std::string Where(const std::string& path, const std::string& saveFolder, const std::string& internalFolder) {
  return Where(path, internalFolder != saveFolder && path.rfind(internalFolder + "/", 0) == 0);
}
}  // namespace

std::optional<engine::json::Document> SaveManager::ReadCopy(const ISaveable& saveable, const std::string& path) {
  auto content = Files::Get().ReadFile(path);
  if (!content) return std::nullopt;
  // The configured form first, then the other one.
  for (bool encrypted : {enableEncryption, !enableEncryption}) {
    auto json = FromFileText(*content, encrypted);
    if (!json) continue;
    auto doc = fields::ParseJsonTerminated(json->c_str(), json->size());
    if (doc && saveable.IsUsableSave(*doc)) {
      if (encrypted != enableEncryption)
        Console::Warning("The save file " + Where(path, saveFolderPath_, saveFolderPathExtraAndroid_) +
                         " was stored in the other form; it was read all the same");
      return doc;
    }
  }
  return std::nullopt;
}

void SaveManager::KeepAside(const std::string& path) {
  auto& fs = Files::Get();
  const std::string base = path + ".unreadable-" + std::to_string(engine::Clock::UnixSeconds());
  std::string target = base;
  for (int n = 1; fs.Exists(target) && n < 1000; ++n) target = base + "-" + std::to_string(n);
  const std::string where = Where(path, saveFolderPath_, saveFolderPathExtraAndroid_);
  if (fs.Rename(path, target))
    Console::Warning("The unreadable save file " + where + " was kept as " + target.substr(target.find_last_of('/') + 1));
  else Console::Error("The unreadable save file " + where + " could not be set aside");
}

std::optional<engine::json::Document> SaveManager::LoadSave(ISaveable& saveable) {
  if (std::find(saveables.begin(), saveables.end(), &saveable) == saveables.end()) saveables.push_back(&saveable);
  const std::string id = saveable.SaveId();
  struct Copy {
    std::string path;
    LoadSource source;
  };
  std::vector<Copy> copies = {{GetSaveFilePath(id), LoadSource::Main},
                              {GetSaveFilePathNew(id), LoadSource::Temporary},
                              {GetSaveFilePathExtraAndroid(id), LoadSource::Internal}};
  // The two folders may be one; a path is tried once.
  if (copies[2].path == copies[0].path) copies.pop_back();

  auto& fs = Files::Get();
  bool anyExists = false;
  std::vector<std::string> unreadable;
  for (const Copy& copy : copies) {
    if (!fs.Exists(copy.path)) continue;
    anyExists = true;
    if (auto doc = ReadCopy(saveable, copy.path)) {
      if (copy.source != LoadSource::Main && reports.readFallback) reports.readFallback(copy.source);
      lastSource_[id] = copy.source;
      return doc;
    }
    Console::Error("The save file " + Where(copy.path, saveFolderPath_, saveFolderPathExtraAndroid_) +
                   " could not be read; trying the next copy");
    unreadable.push_back(copy.path);
  }
  lastSource_[id] = LoadSource::None;
  if (!anyExists) {
    if (fs.Exists(saveFolderPath_) && reports.readFallback) reports.readFallback(LoadSource::None);
    return std::nullopt;
  }
  Console::Error("No copy of the save record " + id + " could be read; it starts from its defaults");
  for (const auto& path : unreadable) KeepAside(path);
  return std::nullopt;
}

void SaveManager::Unregister(ISaveable& saveable) {
  std::erase(saveables, &saveable);
}

bool SaveManager::WriteDurably(const std::string& folder, const std::string& path, const std::string& tempPath,
                               const std::string& text, std::string& error) {
  auto& fs = Files::Get();
  const bool internal = folder == saveFolderPathExtraAndroid_ && folder != saveFolderPath_;
  if (!fs.WriteFile(tempPath, text, /*durable=*/true)) {
    error = "Could not write " + Where(tempPath, internal);
    return false;
  }
  // A rename replaces the old file in one step: there is no moment without a complete file.
  if (!fs.Rename(tempPath, path)) {
    error = "Could not replace " + Where(path, internal) + " with the new save";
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
    CreateSaveFolders();
    ok = WriteDurably(saveFolderPath_, GetSaveFilePath(id), GetSaveFilePathNew(id), text, error) &&
         WriteDurably(saveFolderPathExtraAndroid_, GetSaveFilePathExtraAndroid(id),
                      saveFolderPathExtraAndroid_ + "/" + id + newPathFolder + ".json", text, error);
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
