#include "game/data/SaveManager.h"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <thread>
#include <utility>
#include <charconv>
#include <cstdio>
#include <exception>

#include "engine/Clock.h"
#include "engine/Console.h"
#include "engine/Files.h"
#include "engine/MainThread.h"
#include "engine/WorkQueue.h"
#include "game/data/FireStoreData.h"
#include "game/data/Crc32c.h"
#include "game/data/GameData.h"
#include "game/data/GameSession.h"
#include "game/data/Utilities.h"

namespace zintora {

using engine::Console;
using engine::Files;

std::unique_ptr<LoadedSave> LoadSaveRecord(ISaveable& saveable) {
  SaveManager* manager = SaveManager::Instance();
  if (!manager) {
    // Without a manager nothing registers this record, so it is never saved over the real file.
    Console::Error("The save record " + saveable.SaveId() +
                   " was created before the save manager; it starts from its defaults and will not be saved");
    return nullptr;
  }
  return manager->LoadSave(saveable);
}

void UnregisterSaveRecord(ISaveable& saveable) {
  if (SaveManager* manager = SaveManager::Instance()) manager->Unregister(saveable);
}

SaveManager::SaveManager(bool encryption) : enableEncryption(encryption) {}

SaveManager* SaveManager::Instance() { return Session().saveManager.get(); }

SaveManager& SaveManager::Create(bool encryption) {
  std::unique_ptr<SaveManager>& instance_ = Session().saveManager;
  if (instance_) return *instance_;
  saveFolderPath_ = Files::PersistentDataPath() + "/SaveFiles";
  saveFolderPathExtraAndroid_ = Files::InternalFilesPath() + "/SaveFiles";
  instance_.reset(new SaveManager(encryption));
  GameData::InitScriptable();
  FireStoreData::InitScriptable();
  // After the loads: a folder that exists tells a lost save from a first start.
  instance_->CreateSaveFolders();
  return *instance_;
}

void SaveManager::Destroy() {
  Session().saveManager.reset();  // its writer finishes what was handed to it
}

SaveManager::~SaveManager() = default;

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
                                                           const std::string& content) {
  // The wrapped form is Base64, which holds no brace; the plain form is a JSON object.
  const size_t first = content.find_first_not_of(" \t\r\n");
  const bool encrypted = first == std::string::npos || content[first] != '{';
  std::optional<std::string> unwrapped;
  if (encrypted) {
    unwrapped = FromFileText(content, true);
    if (!unwrapped) return std::nullopt;
  }
  const std::string& text = encrypted ? *unwrapped : content;
  // The reader checks the text is UTF-8 as it goes, and takes any NUL for the end of the text,
  // so a copy with one inside is unreadable.
  ReadResult result;
  result.save = saveable.ReadSave(text, result.lost);
  if (!result.save) return std::nullopt;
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

std::unique_ptr<LoadedSave> SaveManager::LoadSave(ISaveable& saveable) {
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

  auto use = [&](Copy& copy, std::unique_ptr<LoadedSave> save) {
    if (copy.source != LoadSource::Main && reports().readFallback) reports().readFallback(copy.source);
    lastSource_[id] = copy.source;
    return save;
  };

  std::optional<ReadResult> salvage;
  Copy* salvageCopy = nullptr;
  for (Copy* copy : order) {
    if (!copy->bytes) continue;
    auto read = ReadCopy(saveable, copy->path, *copy->bytes);
    copy->bytes = std::string();  // read; kept only to mark that it was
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
    if (fs.Exists(saveFolderPath_) && reports().readFallback) reports().readFallback(LoadSource::None);
    return nullptr;
  }
  // Every copy that exists is damaged: each is kept aside, so that the state saved next
  // overwrites none of them.
  for (const Copy& copy : copies)
    if (fs.Exists(copy.path)) KeepAside(copy.path, "unreadable");
  losses_.push_back({id, salvage ? salvage->lost : std::vector<std::string>{}});
  if (!salvage) {
    Console::Error("No copy of the save record " + id + " could be read; it starts from its defaults");
    return nullptr;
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
                               const std::string& text, const std::string& sum, bool internal, std::string& error) {
  auto& fs = Files::Get();
  const std::string sumTemp = tempPath + kSumSuffix, sumPath = path + kSumSuffix;
  // The checksum follows its data file through each step, so at every moment one of the two
  // checksum files vouches for the data file in place.
  // Until the data file is renamed, the temporary files hold nothing the last good save needs;
  // a failed write (often a full disk) must not leave them taking the space that is left.
  auto dropTemporary = [&] {
    fs.Remove(sumTemp);
    fs.Remove(tempPath);
  };
  if (!fs.WriteFile(tempPath, text, /*durable=*/true)) {
    error = "Could not write " + Where(tempPath, internal);
    dropTemporary();
    return false;
  }
  if (!fs.WriteFile(sumTemp, sum, /*durable=*/true)) {
    error = "Could not write " + Where(sumTemp, internal);
    dropTemporary();
    return false;
  }
  // A rename replaces the old file in one step: there is no moment without a complete file.
  if (!fs.Rename(tempPath, path)) {
    error = "Could not replace " + Where(path, internal) + " with the new save";
    dropTemporary();
    return false;
  }
  // From here the temporary checksum vouches for the data file in place: it stays.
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

SaveManager::WriteResult SaveManager::Perform(const WriteJob& job) {
  WriteResult result{job.id, false, {}, job.generation};
  try {
    const std::string json = job.record->Text();
    const std::string text = job.wrap ? Utilities::EncryptData(json) : json;
    const std::string sum = SumText(Crc32c(text), text.size(), job.generation);
    auto& fs = Files::Get();
    for (const auto& folder : {job.saveFolder, job.internalFolder})
      if (!fs.Exists(folder)) fs.CreateDirectories(folder);
    const bool separate = job.internalFolder != job.saveFolder;
    const std::string main = job.saveFolder + "/" + job.id + ".json";
    const std::string internal = job.internalFolder + "/" + job.id + ".json";
    const std::string temp = "/" + job.id + job.newSuffix + ".json";
    result.ok = WriteDurably(job.saveFolder, main, job.saveFolder + temp, text, sum, false, result.error) &&
                WriteDurably(job.internalFolder, internal, job.internalFolder + temp, text, sum, separate, result.error);
  } catch (const std::exception& e) {
    result.error = e.what();
    result.ok = false;
  }
  return result;
}

// One thread that writes the records handed to it, in order. A record handed over again before
// its write began replaces the waiting text: only the newest state is worth the disk's time.
class SaveManager::Writer {
 public:
  void Add(WriteJob job) {
    const std::string id = job.id;
    {
      std::lock_guard lock(mutex_);
      // A copy holds the whole record, so the newest one carries every earlier change.
      if (job.earnedProgress) owed_[id] = job.generation;
      ++inFlight_[id];
    }
    if (queue_.Replace(std::move(job), [&](const WriteJob& waiting) { return waiting.id == id; })) {
      std::lock_guard lock(mutex_);
      --inFlight_[id];  // it took the place of a waiting write of the same record
      ++superseded_;
    }
  }

  void Wait() { queue_.Wait(); }

  // Until no earned progress is owed to the disk that a write still to come could bring there.
  void WaitForOwed() {
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] {
      for (const auto& [id, generation] : owed_)
        if (inFlight_.count(id)) return false;
      return true;
    });
  }

  std::vector<WriteResult> TakeResults() {
    std::lock_guard lock(mutex_);
    return std::exchange(results_, {});
  }

  int Superseded() {
    std::lock_guard lock(mutex_);
    return superseded_;
  }

 private:
  void Run(WriteJob& job) {
    WriteResult result = Perform(job);
    job = {};  // the copy goes here, not on the main thread
    {
      std::lock_guard lock(mutex_);
      if (result.ok)
        if (auto owed = owed_.find(result.id); owed != owed_.end() && owed->second <= result.generation)
          owed_.erase(owed);
      if (auto flying = inFlight_.find(result.id); flying != inFlight_.end() && --flying->second <= 0)
        inFlight_.erase(flying);
      results_.push_back(std::move(result));
    }
    idle_.notify_all();
    // Failures reach the player and the event log on the main thread.
    engine::MainThread::Post([] {
      if (SaveManager* manager = SaveManager::Instance()) manager->DeliverResults();
    });
  }

  std::mutex mutex_;  // the results, the count and what is owed
  std::condition_variable idle_;
  std::vector<WriteResult> results_;
  std::map<std::string, uint64_t> owed_;  // by id: the generation whose earned progress is not yet written
  std::map<std::string, int> inFlight_;   // by id: writes handed over whose run has not ended
  int superseded_ = 0;
  engine::WorkQueue<WriteJob> queue_{[this](WriteJob& job) { Run(job); }};  // last: joined first
};

void SaveManager::Queue(ISaveable& saveable) {
  const std::string id = saveable.SaveId();
  WriteJob job;
  job.id = id;
  try {
    job.record = saveable.TakeSnapshot();
  } catch (const std::exception& e) {
    Deliver({id, false, e.what(), 0});
    return;
  }
  job.earnedProgress = job.record->changed && saveable.HoldsEarnedProgress();
  job.wrap = enableEncryption;
  uint64_t& generation = nextGeneration_[id];
  if (generation == 0) generation = 1;
  job.generation = generation++;
  job.saveFolder = saveFolderPath_;
  job.internalFolder = saveFolderPathExtraAndroid_;
  job.newSuffix = newPathFolder;
  if (!writer_) writer_ = std::make_unique<Writer>();
  writer_->Add(std::move(job));
}

void SaveManager::Deliver(const WriteResult& result) {
  lastWriteOk_[result.id] = result.ok;
  if (!result.ok) {
    if (reports().writeFailed) reports().writeFailed(result.error);
    Console::Error("An exception occured while saving " + result.id);
    Console::Exception(result.error);
  }
  if (reports().writeFinished) reports().writeFinished(result.ok);
}

void SaveManager::DeliverResults() {
  if (!writer_) return;
  for (const WriteResult& result : writer_->TakeResults()) Deliver(result);
}

bool SaveManager::WaitForWrites() {
  if (writer_) writer_->Wait();
  bool ok = true;
  if (writer_)
    for (const WriteResult& result : writer_->TakeResults()) {
      Deliver(result);
      ok = ok && result.ok;
    }
  return ok;
}

int SaveManager::SupersededWrites() const { return writer_ ? writer_->Superseded() : 0; }

bool SaveManager::Save(ISaveable& saveable) {
  Queue(saveable);
  WaitForWrites();
  auto it = lastWriteOk_.find(saveable.SaveId());
  return it != lastWriteOk_.end() && it->second;
}

void SaveManager::SaveData() {
  const std::vector<ISaveable*> list = saveables;  // a save may not change the list, but be safe
  for (ISaveable* s : list) Queue(*s);
}

bool SaveManager::SaveDataAndWait() {
  SaveData();
  return WaitForWrites();
}

void SaveManager::WaitForEarnedProgress() {
  if (writer_) writer_->WaitForOwed();
  DeliverResults();
}

// Once in the background the app may be ended at any moment, so the pause waits for the disk
// where a lost write would take away what the player earned: a changed player record. The
// remote settings are read again at the next start, and an unchanged record is on the disk
// already, so their writes go on in the background and the pause does not wait for them.
void SaveManager::OnApplicationPause(bool paused) {
  if (!paused) return;
  SaveData();
  WaitForEarnedProgress();
}

// The run ends after its quit: it returns only once every record is on the disk.

void SaveManager::OnApplicationQuit() { SaveDataAndWait(); }

}  // namespace zintora
