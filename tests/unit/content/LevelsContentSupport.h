// Shared set-up of the level content tests: fresh GameData and FireStoreData per test, a fake
// cloud, a loader that records the hand-overs (and, like the start-up controller, loads the
// offline copy on a failed content read), captured console entries, and builders of small
// content documents written as tables.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/Clock.h"
#include "engine/Console.h"
#include "engine/Files.h"
#include "engine/MainThread.h"
#include "engine/Resources.h"
#include "engine/Services.h"
#include "game/content/FireStoreInit.h"
#include "game/content/LevelsContent.h"
#include "game/content/LoaderCallbacks.h"
#include "game/content/OfflineData.h"
#include "game/data/FieldCodec.h"
#include "game/data/FireStoreData.h"
#include "game/data/GameData.h"
#include "game/data/SaveManager.h"
#include "game/data/Utilities.h"
#include "tests/fakes/FakeCloudDocuments.h"

namespace zintora::testing {

// One level map; `title` is the fixed title when it is written as an extra level's map.
struct L {
  // The tests fill this by position, so the order of the fields matters: {1, 1, 10} is id 1,
  // levelNum 1, order 10, with topicId left at 1.
  int id, levelNum, order, topicId = 1;
  bool vip = false;
  std::string title = "";
  std::string image = "";
};
// One question map; keyboard "-" leaves the key out.
struct Q {
  // Filled by position too: {11, 1, 1, "CLOUD ONE"} is question 11 of level number 1 in topic 1.
  // An empty image becomes "q11.png" when it is written.
  int id, levelNum, topicId;
  std::string answer;
  std::string image = "";
  std::string keyboard = "en";
};

// Main levels carry isSpecialLevel and no title, extra levels the reverse. Text is pasted in
// without escaping, so a title or image must not contain quotes or backslashes. An empty image for
// id 1 becomes "level1.png", an empty title "EXTRA 1".
inline std::string LevelJson(const L& l, bool extra) {
  const std::string image = l.image.empty() ? "level" + std::to_string(l.id) + ".png" : l.image;
  std::string s = "{\"id\":" + std::to_string(l.id) + ",\"image\":\"" + image + "\"";
  if (extra) s += ",\"title\":\"" + (l.title.empty() ? "EXTRA " + std::to_string(l.id) : l.title) + "\"";
  else s += ",\"isSpecialLevel\":false";
  s += ",\"isVIP\":" + std::string(l.vip ? "true" : "false") + ",\"levelNum\":" + std::to_string(l.levelNum) +
       ",\"order\":" + std::to_string(l.order) + ",\"topicId\":" + std::to_string(l.topicId) + "}";
  return s;
}

inline std::string QuestionJson(const Q& q) {
  const std::string image = q.image.empty() ? "q" + std::to_string(q.id) + ".png" : q.image;
  std::string s = "{\"id\":" + std::to_string(q.id) + ",\"levelNum\":" + std::to_string(q.levelNum) +
                  ",\"topicId\":" + std::to_string(q.topicId) + ",\"answerTxt\":\"" + q.answer +
                  "\",\"image\":\"" + image + "\"";
  // Only "-" leaves the key out; an empty keyboard is written as an empty string, which is a
  // different case for the reader.
  if (q.keyboard != "-") s += ",\"keyboard\":\"" + q.keyboard + "\"";
  return s + "}";
}

// A content document ("questions_list") or, with `extra`, an extra-levels document ("questions").
inline std::string ContentJson(const std::vector<L>& levels, const std::vector<Q>& questions, bool extra = false) {
  std::string s = "{\"levels\":[";
  // The comma goes before every element but the first, so an empty list still gives valid JSON.
  for (size_t i = 0; i < levels.size(); ++i) s += (i ? "," : "") + LevelJson(levels[i], extra);
  s += std::string("],\"") + (extra ? "questions" : "questions_list") + "\":[";
  for (size_t i = 0; i < questions.size(); ++i) s += (i ? "," : "") + QuestionJson(questions[i]);
  return s + "]}";
}

// `count` questions for one level, ids from `firstId`, answers "A<id>".
inline std::vector<Q> QuestionsFor(int levelNum, int topicId, int count, int firstId) {
  std::vector<Q> out;
  // For example a count of 3 from id 11 gives the questions 11, 12 and 13 with the answers "A11",
  // "A12" and "A13". A count of zero gives an empty list.
  for (int i = 0; i < count; ++i) out.push_back({firstId + i, levelNum, topicId, "A" + std::to_string(firstId + i)});
  return out;
}

inline LevelsContent::Document ReadContent(const std::string& json, bool extra = false) {
  auto doc = fields::ParseJson(json);
  EXPECT_TRUE(doc.has_value()) << json;
  LevelsContent::Document out;
  std::string error;
  // EXPECT is used because gtest's ASSERT macros need a function that returns void. A refused
  // document therefore fails the test, with the reader's error as message, but the caller still
  // gets whatever was filled in.
  EXPECT_TRUE(LevelsContent::ReadDocument(*doc, extra ? LevelsContent::Kind::Extra : LevelsContent::Kind::Main, out,
                                          error))
      << error;
  return out;
}

inline void SetCatalogue(const std::vector<std::pair<std::string, int>>& entries) {
  auto& info = FireStoreData::Instance().dbInfo;
  // The whole catalogue is replaced, so a name missing from the entries has no version afterwards.
  info.clear();
  for (const auto& [code, version] : entries)
    info.push_back(FireStoreData::DbInfoEntry{{"code", JsonAny::String(code)}, {"version", JsonAny::Int(version)}});
}

// The pointer leads into the vector and dangles once that grows or is rebuilt, so look the level
// up again after a merge. The first match wins; null means there is none.
inline LevelProgress* FindLevel(std::vector<LevelProgress>& levels, int id) {
  for (auto& l : levels)
    if (l.id == id) return &l;
  return nullptr;
}
inline QuestionProgress* FindQuestion(LevelProgress& level, int id) {
  for (auto& q : level.levels)
    if (q.id == id) return &q;
  return nullptr;
}
inline std::vector<int> Ids(const std::vector<LevelProgress>& levels) {
  std::vector<int> out;
  for (const auto& l : levels) out.push_back(l.id);
  return out;
}

// Records the hand-overs in order; a failed read loads the offline copy, as the start-up does.
class RecordingLoader final : public ILoaderCallbacks {
 public:
  void FirestoreFaulted() override { Record("faulted"); }
  void FirestoreCanceled() override { Record("canceled"); }
  // The failure is recorded before the offline copy is loaded, so a "finish" that comes from the
  // copy always stands after "data-failed" in the list.
  void FirestoreDataFailed() override {
    Record("data-failed");
    if (offlineOnFailure) OfflineData::OfflineMode(DataBaseName(GameData::Instance().currentDataBase));
  }
  void FinishLoadingFirestoreData() override { Record("finish"); }
  int Count(const std::string& what) const {
    int n = 0;
    for (const auto& e : events)
      if (e == what) ++n;
    return n;
  }

  // Switch this off to see a failed read by itself, without the offline copy filling in.
  bool offlineOnFailure = true;
  std::vector<std::string> events;

 private:
  void Record(std::string what) { events.push_back(std::move(what)); }
};

class LevelsContentTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    // The folder carries the names of the suite and the test, so tests that run side by side do
    // not share files. It is emptied first because an aborted run may have left some behind.
    root_ = std::filesystem::path(ZINTORA_BINARY_DIR) / "test-tmp" /
            (std::string(test->test_suite_name()) + "." + test->name());
    std::filesystem::remove_all(root_);
    std::filesystem::create_directories(root_);
    engine::Files::Set(nullptr);
    // The data folder has to be set before SaveManager::Create below, which restores from it;
    // otherwise a test could start from another test's saves.
    engine::Files::SetDataDir(root_.string());
    engine::Clock::Set(std::make_shared<engine::ManualClock>());
    // The sink keeps a pointer to this fixture, so TearDown has to remove it before the fixture is
    // gone. The same holds for the loader set below.
    engine::Console::SetSink([this](engine::ConsoleKind kind, std::string_view text) {
      console_.emplace_back(kind, std::string(text));
    });
    GameData::DestroyInstance();
    FireStoreData::DestroyInstance();
    SaveManager::Create();  // restores both singletons from the (empty) data folder
    cloud_ = std::make_shared<fakes::FakeCloudDocuments>();
    engine::Services::Get().cloud = cloud_;
    LoaderCallbacks::Set(&loader_);
    Utilities::SetAppVersion(std::string("1.0.0"));
    // The asset root is global and tests may change it, so the earlier value is kept for TearDown.
    previousAssets_ = engine::Resources::Root();
    engine::Resources::SetRoot(std::string(ZINTORA_SOURCE_DIR) + "/tests/fixtures/levels_content/offline");
  }
  void TearDown() override {
    engine::Resources::SetRoot(previousAssets_);
    Utilities::SetAppVersion(std::nullopt);
    LoaderCallbacks::Set(nullptr);
    engine::Services::Get().cloud.reset();
    GameData::DestroyInstance();
    FireStoreData::DestroyInstance();
    SaveManager::Destroy();
    engine::Console::SetSink(nullptr);
    engine::Files::Set(nullptr);
    engine::Clock::Set(nullptr);
    std::filesystem::remove_all(root_);
  }

  // Runs the main-thread answers until none are left.
  static void Settle() {
    // One answer may post another, so a single pass is not enough; the loop ends on the first pass
    // that ran nothing. Work that keeps posting itself would never let it end.
    while (engine::MainThread::Drain() > 0) {
    }
  }
  static GameData& data() { return GameData::Instance(); }
  // Null until a set for the current database exists, so tests check it before they use it.
  static LevelsDataBase* set() { return Utilities::GetCurrentDataBase(); }
  std::vector<std::string> Requested() const {
    std::vector<std::string> out;
    for (const auto& r : cloud_->requests) out.push_back(r.document);
    return out;
  }
  // Every error entry, one a line; empty when there is none.
  std::string ConsoleErrors() const {
    // Returned as one text so that a comparison with "" prints the unexpected errors themselves
    // when it fails.
    std::string out;
    for (const auto& [k, t] : console_)
      if (k == engine::ConsoleKind::Error || k == engine::ConsoleKind::Exception) out += t + "\n";
    return out;
  }
  bool ConsoleHas(engine::ConsoleKind kind, const std::string& part) const {
    for (const auto& [k, t] : console_)
      if (k == kind && t.find(part) != std::string::npos) return true;
    return false;
  }

  std::filesystem::path root_;
  std::shared_ptr<fakes::FakeCloudDocuments> cloud_;
  RecordingLoader loader_;
  std::string previousAssets_;
  std::vector<std::pair<engine::ConsoleKind, std::string>> console_;
};

}  // namespace zintora::testing
