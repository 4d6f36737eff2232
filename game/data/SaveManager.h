// The save manager: where the save records live on the disk, how they are written so that no
// crash or power loss at any moment loses the last good save, and the order in which copies are
// tried on reading. One per app (Instance()); Create() is its start-up: it sets the folders,
// creates the saveable singletons (each loads its record at once) and then makes the folders.
//
// Files per record (id = SaveId): main "<SaveFolderPath>/<id>.json", temporary
// "<SaveFolderPath>/<id>_new.json", internal copy "<SaveFolderPathExtraAndroid>/<id>.json".
// A record is one line of JSON, or with enableEncryption its UTF-16LE bytes in Base64.
//
// Writing: the text goes to the temporary file, flushed to the disk; a rename makes it the main
// file and the folder is flushed; the internal copy is written the same way through its own
// temporary file. Reading: main, else temporary, else internal copy; a copy that exists but
// cannot be read is passed over for the next one, and when none can be read the unreadable
// files are renamed aside so that the fresh state saved next overwrites none of them.
//
// Saves happen on OnApplicationPause(true), OnApplicationQuit() and SaveData(). The main thread
// takes an immutable copy of each record (sharing what did not change since the last one); one
// background writer builds the text and does the file steps in order. The quit waits for it,
// the pause only while earned progress is not yet on the disk. Not a scene object: the app owns its lifetime through Create/Destroy.
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/Json.h"
#include "game/data/GameSession.h"
#include "game/data/Saveable.h"

namespace zintora {

class SaveManager {
 public:
  // Which copy a record was last read from.
  enum class LoadSource { None, Main, Temporary, Internal };

  // What goes to the event log: a record read from a fallback copy (Temporary or Internal), no
  // copy of a record while the save folder exists (None), a failed write (`error` names it).
  struct Reports {
    std::function<void(LoadSource source)> readFallback;
    std::function<void(const std::string& error)> writeFailed;
    // Every finished write of a record, on the main thread: whether it reached the disk.
    std::function<void(bool written)> writeFinished;
  };
  // The run's reports, set by the layer above before Create, which reads the records; unset parts
  // report nothing.
  static Reports& reports() { return Session().Part<Reports>(); }

  // Start-up. A second call returns the existing instance unchanged.
  static SaveManager& Create(bool enableEncryption = false);
  static SaveManager* Instance();
  ~SaveManager();
  // Ends the instance (tests, end of run); it does not save.
  static void Destroy();

  static const std::string& SaveFolderPath() { return saveFolderPath_; }
  static const std::string& SaveFolderPathExtraAndroid() { return saveFolderPathExtraAndroid_; }

  bool enableEncryption = false;
  std::vector<ISaveable*> saveables;  // in the order they registered
  const std::string newPathFolder = "_new";

  // Registers the saveable and reads its record through the fallback chain; none when no copy
  // could be read.
  std::unique_ptr<LoadedSave> LoadSave(ISaveable& saveable);
  void Unregister(ISaveable& saveable);

  // Copies every registered saveable, in registration order, and hands the copies to the
  // background writer; returns at once. Results are reported on the main thread.
  void SaveData();
  // The same, then waits until every handed-over record is on the disk; false when a write failed.
  bool SaveDataAndWait();
  // Copies one saveable and hands the copy to the writer.
  void Queue(ISaveable& saveable);
  // Waits for the writer to finish what it was handed; reports the results; false on a failure.
  bool WaitForWrites();
  // Waits only while a change to a record that holds earned progress is handed over but not yet
  // written (or its write failed and a later one of it is still to come); reports what finished.
  void WaitForEarnedProgress();
  // Writes one saveable and waits for it; false when the write failed (already reported).
  bool Save(ISaveable& saveable);
  // Texts replaced before their write began by a newer one of the same record.
  int SupersededWrites() const;
  // Reports the writes finished since the last call (the frame loop calls it through the
  // main-thread queue).
  void DeliverResults();

  std::string GetSaveFilePath(const std::string& id) const;
  std::string GetSaveFilePathNew(const std::string& id) const;
  std::string GetSaveFilePathExtraAndroid(const std::string& id) const;

  // App lifecycle hooks.
  void OnApplicationPause(bool paused);
  void OnApplicationQuit();

  // Creates both save folders where missing (the start-up's last step; saves also ensure them).
  void CreateSaveFolders();

  LoadSource LastLoadSource(const std::string& id) const;

  // A record whose copies were all unreadable at start-up: what of it starts from the defaults.
  struct Loss {
    std::string id;
    std::vector<std::string> fields;  // the record lists lost; empty: the whole record
  };
  // The losses of this run's reading not taken yet; taking them clears them, so the player is
  // told once.
  std::vector<Loss> TakeLosses() { return std::exchange(losses_, {}); }

  // The file text of a record (wrapped when enableEncryption is set), and the reverse: JSON
  // text from a file's content, accepting either form so a changed setting loses no save.
  std::string ToFileText(const SaveMap& map) const;
  static std::optional<std::string> FromFileText(const std::string& content, bool encrypted);

 private:
  explicit SaveManager(bool encryption);
  struct WriteJob {
    std::string id;
    std::shared_ptr<const SaveSnapshot> record;
    bool wrap = false;
    bool earnedProgress = false;  // a changed record that holds earned progress
    uint64_t generation = 0;
    std::string saveFolder, internalFolder, newSuffix;
  };
  struct WriteResult {
    std::string id;
    bool ok = false;
    std::string error;
    uint64_t generation = 0;
  };
  class Writer;
  static WriteResult Perform(const WriteJob& job);
  void Deliver(const WriteResult& result);
  struct Sum {
    uint32_t crc = 0;
    uint64_t size = 0;
    uint64_t generation = 0;
  };
  static constexpr const char* kSumSuffix = ".sum";
  static std::string SumText(uint32_t crc, size_t size, uint64_t generation);
  static std::optional<Sum> ParseSum(const std::string& text);

  static bool WriteDurably(const std::string& folder, const std::string& path, const std::string& tempPath,
                           const std::string& text, const std::string& sum, bool internal, std::string& error);
  struct ReadResult {
    std::unique_ptr<LoadedSave> save;
    std::vector<std::string> lost;  // keys of the record lists that did not parse
  };
  std::optional<ReadResult> ReadCopy(const ISaveable& saveable, const std::string& path, const std::string& content);
  void KeepAside(const std::string& path, const char* why);

  static inline std::string saveFolderPath_;
  static inline std::string saveFolderPathExtraAndroid_;
  std::map<std::string, LoadSource> lastSource_;
  std::map<std::string, uint64_t> nextGeneration_;  // by save id: above every checksum seen
  std::map<std::string, bool> lastWriteOk_;
  std::vector<Loss> losses_;
  std::unique_ptr<Writer> writer_;  // started by the first save
};

}  // namespace zintora
