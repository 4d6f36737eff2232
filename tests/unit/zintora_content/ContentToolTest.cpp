// zintora-content itself, run on a small catalogue: the same input gives the same bytes, and
// a catalogue with a fault is refused with a sentence naming it, before anything ships.
#include <gtest/gtest.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <map>

#include "tests/unit/zintora_content/ContentFiles.h"

using namespace content_test;
namespace fs = std::filesystem;

namespace {

const fs::path kTool = kBinary / "tools" / "content" / "zintora-content";
const fs::path kTiny = kSource / "tests" / "unit" / "zintora_content" / "fixtures" / "tiny_catalogue.json";

class ContentTool : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!fs::exists(kTool)) GTEST_SKIP() << "zintora-content is not built";
    dir_ = fs::temp_directory_path() / ("zintora-content-test-" + std::to_string(getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override {
    if (!dir_.empty()) fs::remove_all(dir_);
  }

  // Runs the tool; returns its exit status and leaves its error output in `output`.
  int Run(const fs::path& catalogue, const fs::path& out, std::string& output, int jobs = 2) {
    const fs::path log = dir_ / "log.txt";
    const std::string cmd = "SDL_VIDEODRIVER=offscreen '" + kTool.string() + "' --catalogue '" + catalogue.string() + "' --names '" +
                            (kSource / "assets" / "names.json").string() + "' --out '" + out.string() +
                            "' --server-url http://127.0.0.1:1 --country-key TESTKEY --jobs " + std::to_string(jobs) + " > '" +
                            log.string() + "' 2>&1";
    const int status = std::system(cmd.c_str());
    output = ReadFile(log);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  static std::map<std::string, std::string> Tree(const fs::path& root) {
    std::map<std::string, std::string> files;
    for (const auto& e : fs::recursive_directory_iterator(root))
      if (e.is_regular_file()) files[fs::relative(e.path(), root).string()] = ReadFile(e.path());
    return files;
  }

  fs::path dir_;
};

TEST_F(ContentTool, SameCatalogueGivesTheSameBytesWhateverTheWorkerCount) {
  std::string log;
  ASSERT_EQ(Run(kTiny, dir_ / "a", log, 1), 0) << log;
  ASSERT_EQ(Run(kTiny, dir_ / "b", log, 3), 0) << log;
  const auto a = Tree(dir_ / "a"), b = Tree(dir_ / "b");
  ASSERT_GT(a.size(), 20u);
  ASSERT_EQ(a.size(), b.size());
  for (const auto& [name, bytes] : a) {
    ASSERT_TRUE(b.count(name)) << name;
    EXPECT_TRUE(bytes == b.at(name)) << name << " differs";
  }
  // The settings' placeholders are filled from the command line.
  const auto db = LoadJson(dir_ / "a" / "assets" / "db.json");
  ASSERT_TRUE(db.HasMember("General"));
  EXPECT_EQ(Str(db["General"]["generalData"], "timerURL"), "http://127.0.0.1:1/get_time");
  EXPECT_EQ(Str(db["General"]["generalData"], "ipLink"), "http://127.0.0.1:1/country/?key=TESTKEY");
}

TEST_F(ContentTool, ServerOnlyContentStaysOutOfThePackagedCopy) {
  std::string log;
  ASSERT_EQ(Run(kTiny, dir_ / "a", log), 0) << log;
  const std::string packaged = ReadFile(dir_ / "a" / "assets" / "db.json");
  const std::string served = ReadFile(dir_ / "a" / "server-content" / "General" / "data_worldwide.json");
  // The fixture's third level and the French level's last brand exist only in the newer edition.
  EXPECT_EQ(packaged.find("ZIGGLEWORT"), std::string::npos);
  EXPECT_NE(served.find("ZIGGLEWORT"), std::string::npos);
  EXPECT_EQ(packaged.find("GRIBOUILLETTE"), std::string::npos);
  EXPECT_NE(ReadFile(dir_ / "a" / "server-content" / "General" / "extra_FR.json").find("GRIBOUILLETTE"), std::string::npos);
}

struct Fault {
  const char* name;
  std::function<void(rapidjson::Document&)> spoil;
  const char* message;  // part of the tool's complaint
};

TEST_F(ContentTool, RefusesACatalogueWithAFault) {
  auto firstQuestion = [](rapidjson::Document& d) -> rapidjson::Value& { return d["levels"][0]["questions"][0]; };
  const Fault faults[] = {
      {"duplicate question id", [&](rapidjson::Document& d) { firstQuestion(d)["id"] = d["levels"][0]["questions"][1]["id"].GetInt(); },
       "is used twice"},
      {"wordmark spelling another name",
       [&](rapidjson::Document& d) { firstQuestion(d)["logo"].AddMember("text", "Other", d.GetAllocator()); }, "does not spell the answer"},
      {"answer of symbols only", [&](rapidjson::Document& d) { firstQuestion(d)["answer"] = "- ."; }, "no letter to type"},
      {"settings key missing", [](rapidjson::Document& d) { d["settings"].RemoveMember("hintCost"); }, "hintCost"},
      {"unknown mark", [&](rapidjson::Document& d) { firstQuestion(d)["logo"]["mark"] = "no-such-mark"; }, "unknown mark"},
      {"unknown keyboard", [&](rapidjson::Document& d) { firstQuestion(d)["keyboard"] = "xx"; }, "unknown keyboard"},
      {"image without extension", [&](rapidjson::Document& d) { firstQuestion(d)["image"] = "plain"; }, "must be a plain name ending in .png"},
      {"bonus level without a title", [](rapidjson::Document& d) { d["levels"][1]["title_lang"].RemoveMember("he"); }, "\"he\" title"},
  };
  for (const Fault& f : faults) {
    rapidjson::Document d = LoadJson(kTiny);
    ASSERT_TRUE(d.HasMember("levels")) << "fixture unreadable";
    f.spoil(d);
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    d.Accept(writer);
    const fs::path spoilt = dir_ / "spoilt.json";
    std::ofstream(spoilt, std::ios::binary) << buffer.GetString();
    std::string log;
    EXPECT_NE(Run(spoilt, dir_ / "out", log), 0) << f.name;
    EXPECT_NE(log.find(f.message), std::string::npos) << f.name << ": " << log;
  }
}

}  // namespace
