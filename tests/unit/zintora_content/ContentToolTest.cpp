// zintora-content itself, run on a small catalogue: the same input gives the same bytes, a
// catalogue with a fault is refused with a sentence naming it, before anything ships, and a run
// over an earlier build re-renders exactly what changed and ends as a clean build would.
#include <gtest/gtest.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <map>
#include <set>
#include <tuple>

#include "tests/unit/zintora_content/ContentFiles.h"

using namespace content_test;
namespace fs = std::filesystem;

namespace {

// The tool under test is the built binary, while the catalogue comes from the source tree. The
// golden copies are looked up beside this fixture, so the two have to move together.
const fs::path kTool = kBinary / "tools" / "content" / "zintora-content";
const fs::path kTiny = kSource / "tests" / "unit" / "zintora_content" / "fixtures" / "tiny_catalogue.json";

// Gives each test an empty scratch folder and the steps the tests share: write an edited
// catalogue, run the tool on it as a separate process, then read back its exit status, its log,
// the files it built and the list of what it made.
class ContentTool : public ::testing::Test {
 protected:
  void SetUp() override {
    // The skip returns from SetUp before dir_ is set. GoogleTest still calls TearDown after a
    // skip, and the empty dir_ tells it that there is nothing to delete.
    if (!fs::exists(kTool)) GTEST_SKIP() << "zintora-content is not built";
    // The process id keeps test processes running at the same time apart. Tests within one process
    // share the name, which is why the folder is wiped before it is created.
    dir_ = fs::temp_directory_path() / ("zintora-content-test-" + std::to_string(getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override {
    // An empty path means SetUp skipped before choosing a folder.
    if (!dir_.empty()) fs::remove_all(dir_);
  }

  // Runs the tool; returns its exit status and leaves its error output in `output`.
  int Run(const fs::path& catalogue, const fs::path& out, std::string& output, int jobs = 2, const std::string& extra = "") {
    // Each run overwrites the same log, so `output` holds the text of the latest run and nothing
    // from earlier ones.
    const fs::path log = dir_ / "log.txt";
    // Paths are quoted for the shell, but `extra` is not, so that it can carry an option and its
    // value as separate words, as in "--painter-version another". The offscreen SDL driver lets
    // the tool paint on a machine without a display. The server URL and the key are fixed because
    // they end up in the built documents, where tests compare them.
    const std::string cmd = "SDL_VIDEODRIVER=offscreen '" + kTool.string() + "' --catalogue '" + catalogue.string() + "' --names '" +
                            (kSource / "assets" / "names.json").string() + "' --out '" + out.string() +
                            "' --server-url http://127.0.0.1:1 --country-key TESTKEY --jobs " + std::to_string(jobs) + " " + extra +
                            " > '" + log.string() + "' 2>&1";
    // std::system returns a wait status, not an exit code: an exit with 1 arrives as 256 on Linux.
    // It has to be unpacked with the W macros before it can be compared with 0.
    const int status = std::system(cmd.c_str());
    output = ReadFile(log);
    // A shell that did not end by a normal exit gives -1, so it cannot be mistaken for success.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  // Maps each regular file's path relative to `root` to its full bytes. Relative keys let two
  // output folders be compared directly, and the sorted map makes the order of directory iteration
  // irrelevant. Empty folders leave no trace in the result.
  static std::map<std::string, std::string> Tree(const fs::path& root) {
    std::map<std::string, std::string> files;
    for (const auto& e : fs::recursive_directory_iterator(root))
      if (e.is_regular_file()) files[fs::relative(e.path(), root).string()] = ReadFile(e.path());
    return files;
  }
  // The content itself: the stamps name times and runs, which differ between equal builds.
  static std::map<std::string, std::string> Content(const fs::path& root) {
    auto files = Tree(root);
    // rfind with position 0 is a prefix test. Everything under content-stamps/ is dropped except
    // paths containing thumbnails/: content-stamps/made.txt goes, while a file in
    // content-stamps/thumbnails/ stays and must match between equal builds.
    std::erase_if(files, [](const auto& f) { return f.first.rfind("content-stamps/", 0) == 0 && f.first.find("thumbnails/") == std::string::npos; });
    return files;
  }
  // What the last run in `out` made, by stamp name.
  static std::set<std::string> Made(const fs::path& out) {
    // One stamp name per line. A set makes the order in which workers finished irrelevant. An
    // absent or empty made.txt gives an empty set.
    std::set<std::string> made;
    std::istringstream lines(ReadFile(out / "content-stamps" / "made.txt"));
    for (std::string line; std::getline(lines, line);) made.insert(line);
    return made;
  }
  // The tiny catalogue with `edit` applied, written to `name` in the test folder.
  fs::path Edited(const std::string& name, const std::function<void(rapidjson::Document&)>& edit) {
    // The fixture is read afresh on each call, so edits do not pile up from one call to the next.
    rapidjson::Document d = LoadJson(kTiny);
    edit(d);
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    d.Accept(writer);
    const fs::path path = dir_ / name;
    // The temporary stream closes at the end of this statement, so the file is complete on disk
    // before the tool is started on it.
    std::ofstream(path, std::ios::binary) << buffer.GetString();
    return path;
  }

  // Scratch folder of the running test; empty until SetUp has found the tool.
  fs::path dir_;
};

TEST_F(ContentTool, SameCatalogueGivesTheSameBytesWhateverTheWorkerCount) {
  std::string log;
  ASSERT_EQ(Run(kTiny, dir_ / "a", log, 1), 0) << log;
  ASSERT_EQ(Run(kTiny, dir_ / "b", log, 3), 0) << log;
  const auto a = Content(dir_ / "a"), b = Content(dir_ / "b");
  // A floor on the file count, so that two nearly empty builds cannot pass as equal.
  ASSERT_GT(a.size(), 20u);
  // Equal counts, together with every name of `a` being found in `b` below, prove that both builds
  // hold the same set of files.
  ASSERT_EQ(a.size(), b.size());
  for (const auto& [name, bytes] : a) {
    ASSERT_TRUE(b.count(name)) << name;
    // Compared inside EXPECT_TRUE so that a failure prints the file name and not the bytes of a
    // picture.
    EXPECT_TRUE(bytes == b.at(name)) << name << " differs";
  }
  // The settings' placeholders are filled from the command line.
  const auto db = LoadJson(dir_ / "a" / "assets" / "db.json");
  // LoadJson turns an unreadable file into an empty object, and RapidJSON asserts when a key that
  // is not there is indexed, so the test must stop here first.
  ASSERT_TRUE(db.HasMember("General"));
  EXPECT_EQ(Str(db["General"]["generalData"], "timerURL"), "http://127.0.0.1:1/get_time");
  EXPECT_EQ(Str(db["General"]["generalData"], "ipLink"), "http://127.0.0.1:1/country/?key=TESTKEY");
}

// The documents of both editions and the offline copy, byte for byte, against committed copies
// made from the tiny catalogue: a change to their bytes is seen in review, not by a player.
// ZINTORA_UPDATE_GOLDEN=1 rewrites the committed copies from this build instead.
TEST_F(ContentTool, DocumentsMatchTheGoldenCopiesByteForByte) {
  const fs::path golden = kTiny.parent_path() / "golden";
  const char* const regenerate =
      "if the change is meant, rewrite them with: ZINTORA_UPDATE_GOLDEN=1 ctest --test-dir build -R DocumentsMatchTheGoldenCopies";
  std::string log;
  const fs::path out = dir_ / "a";
  ASSERT_EQ(Run(kTiny, out, log), 0) << log;
  std::map<std::string, std::string> built;
  // Keys are paths relative to the output folder, the same form the golden tree is read in further
  // down, so the two maps can be matched by name.
  built["assets/db.json"] = ReadFile(out / "assets" / "db.json");
  for (const auto& e : fs::directory_iterator(out / "server-content" / "General"))
    built["server-content/General/" + e.path().filename().string()] = ReadFile(e.path());
  ASSERT_GT(built.size(), 3u);

  const char* update = std::getenv("ZINTORA_UPDATE_GOLDEN");
  // Unset, empty and "0" all mean compare; any other value means rewrite.
  if (update && *update && std::string(update) != "0") {
    // The old copies are deleted first, so a document that is no longer built does not linger
    // among the golden ones.
    fs::remove_all(golden);
    for (const auto& [name, bytes] : built) {
      fs::create_directories((golden / name).parent_path());
      std::ofstream(golden / name, std::ios::binary) << bytes;
    }
    // Ends the test as skipped, not passed, because a run that rewrites the copies has compared
    // nothing.
    GTEST_SKIP() << "rewrote " << built.size() << " golden files in " << golden;
  }

  std::map<std::string, std::string> expected;
  // Without a golden folder `expected` stays empty and each built document is reported with the
  // command that creates its copy. Iterating over an absent folder would throw instead.
  if (fs::is_directory(golden))
    for (const auto& e : fs::recursive_directory_iterator(golden))
      if (e.is_regular_file()) expected[fs::relative(e.path(), golden).string()] = ReadFile(e.path());
  // The maps are walked in both directions: this loop finds copies whose document has gone, the
  // next one finds new and changed documents.
  for (const auto& [name, bytes] : expected)
    EXPECT_TRUE(built.count(name)) << name << " is no longer built; " << regenerate;
  for (const auto& [name, bytes] : built) {
    if (!expected.count(name)) {
      ADD_FAILURE() << name << " is built but has no golden copy in " << golden << "; " << regenerate;
      continue;
    }
    const std::string& want = expected.at(name);
    if (bytes == want) continue;
    const size_t at = std::mismatch(want.begin(), want.end(), bytes.begin(), bytes.end()).first - want.begin();
    const size_t line = 1 + std::count(want.begin(), want.begin() + static_cast<std::ptrdiff_t>(at), '\n');
    // Cuts out the line around `at`. The search for its start begins at at - 1, so a difference on
    // a newline belongs to the line which that newline ends. In "a\nbc" with `at` 3 the newline is
    // found at 1 and the line starts at 2, giving "bc". `at` never exceeds either length, so
    // substr stays in range for both texts.
    auto lineAt = [at](const std::string& text) {
      const size_t begin = text.rfind('\n', at == 0 ? 0 : at - 1);
      const size_t from = begin == std::string::npos || at == 0 ? 0 : begin + 1;
      return text.substr(from, text.find('\n', from) - from);
    };
    ADD_FAILURE() << name << " differs from its golden copy at byte " << at << " (line " << line << ", " << want.size()
                  << " bytes expected, " << bytes.size() << " built)\n  golden: " << lineAt(want) << "\n  built:  " << lineAt(bytes)
                  << "\n" << regenerate;
  }
}

TEST_F(ContentTool, ServerOnlyContentStaysOutOfThePackagedCopy) {
  std::string log;
  ASSERT_EQ(Run(kTiny, dir_ / "a", log), 0) << log;
  const std::string packaged = ReadFile(dir_ / "a" / "assets" / "db.json");
  const std::string served = ReadFile(dir_ / "a" / "server-content" / "General" / "data_worldwide.json");
  // The fixture's third level and the French level's last brand exist only in the newer edition.
  EXPECT_EQ(packaged.find("ZIGGLEWORT"), std::string::npos);
  // Finding the name in the served document shows that the brand really was built, so its absence
  // from the packaged copy means something. The French pair below works the same way.
  EXPECT_NE(served.find("ZIGGLEWORT"), std::string::npos);
  EXPECT_EQ(packaged.find("GRIBOUILLETTE"), std::string::npos);
  EXPECT_NE(ReadFile(dir_ / "a" / "server-content" / "General" / "extra_FR.json").find("GRIBOUILLETTE"), std::string::npos);
}

TEST_F(ContentTool, ARunOverAnEarlierBuildRendersOnlyWhatChangedAndEndsAsACleanBuildWould) {
  std::string log;
  const fs::path out = dir_ / "a";
  ASSERT_EQ(Run(kTiny, out, log), 0) << log;
  // The reference state: later parts of the test return to the unedited fixture and expect exactly
  // these bytes again.
  const auto first = Content(out);
  const std::set<std::string> everyLogo = {"logos/zuplo.png", "logos/mirva.png", "logos/kelto.png", "logos/keltora.png",
                                           "logos/sugarplumo.png", "logos/zigglewort.png", "logos/croquelle.png",
                                           "logos/gribouillette.png"};
  // Keeps the stamps under logos/ and drops the others, such as sounds and sheets/full, for checks
  // that concern single pictures.
  auto logosOf = [](const std::set<std::string>& made) {
    std::set<std::string> logos;
    for (const std::string& m : made)
      if (m.rfind("logos/", 0) == 0) logos.insert(m);
    return logos;
  };
  EXPECT_EQ(logosOf(Made(out)), everyLogo);
  EXPECT_TRUE(Made(out).count("sounds"));

  // Nothing changed: nothing made, not a byte different.
  ASSERT_EQ(Run(kTiny, out, log), 0) << log;
  EXPECT_EQ(Made(out), std::set<std::string>{});
  EXPECT_TRUE(Content(out) == first);

  // One edit of the fixture and the exact set of stamps a run over the existing build must then
  // list as made.
  struct Step {
    const char* name;
    std::function<void(rapidjson::Document&)> edit;
    std::set<std::string> made;
  };
  // Returns a reference into the document, so assigning through it edits the catalogue in place.
  // Both indexes count from 0.
  auto question = [](rapidjson::Document& d, int level, int q) -> rapidjson::Value& { return d["levels"][level]["questions"][q]; };
  // A changed logo brings both sheets with it, since they are made of the logos. The second step
  // expects logos/keltora.png without logos/kelto.png: the server edition's design has its own
  // picture, and the packaged one must be left alone.
  const Step steps[] = {
      {"one colour of one brand", [&](rapidjson::Document& d) { question(d, 0, 1)["logo"]["colors"][0] = "#123456"; },
       {"logos/mirva.png", "sheets/full", "sheets/partial"}},
      {"the server edition's design of a renamed brand",
       [&](rapidjson::Document& d) { question(d, 0, 2)["server"]["logo"]["font"] = "serif-bold"; },
       {"logos/keltora.png", "sheets/full", "sheets/partial"}},
      {"an answer, which the logo spells",
       [&](rapidjson::Document& d) {
         question(d, 0, 0)["answer"] = "ZUPLA";
         // A fixed wordmark text would no longer match the new answer, and the tool refuses a
         // wordmark that does not spell its answer. The image name is untouched, so the stamp is
         // still logos/zuplo.png.
         if (question(d, 0, 0)["logo"].HasMember("text")) question(d, 0, 0)["logo"].RemoveMember("text");
       },
       {"logos/zuplo.png", "sheets/full", "sheets/partial"}},
      {"a settings value, which no picture shows", [](rapidjson::Document& d) { d["settings"]["hintCost"] = 77; }, {}},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    const fs::path edited = Edited("edited.json", step.edit);
    ASSERT_EQ(Run(edited, out, log), 0) << log;
    // Equality in both directions: a picture that was not repainted fails here, and so does one
    // repainted without need.
    EXPECT_EQ(Made(out), step.made);
    // As a build from nothing: the same files, the same bytes, nothing left over.
    const fs::path clean = dir_ / "clean";
    // The previous step's clean build is removed, otherwise this one would be incremental too and
    // prove nothing.
    fs::remove_all(clean);
    ASSERT_EQ(Run(edited, clean, log), 0) << log;
    const auto incremental = Content(out), fresh = Content(clean);
    for (const auto& [name, bytes] : fresh) EXPECT_TRUE(incremental.count(name) && incremental.at(name) == bytes) << name << " differs";
    for (const auto& [name, bytes] : incremental) EXPECT_TRUE(fresh.count(name)) << name << " is left over";
    // Without this the next step's list would also hold whatever undoing the present edit
    // repaints.
    ASSERT_EQ(Run(kTiny, out, log), 0) << log;  // back to the fixture for the next step
  }

  // A removed brand takes its pictures, report and stamp with it.
  const fs::path without = Edited("without.json", [](rapidjson::Document& d) { d["levels"][0]["questions"].Erase(d["levels"][0]["questions"].Begin() + 1); });
  ASSERT_EQ(Run(without, out, log), 0) << log;
  for (const char* gone : {"assets/Images/mirva.png", "assets/Images/full_mirva.png", "server-content/images/mirva.png",
                           "logo-report/mirva.png.txt", "content-stamps/logos/mirva.png.stamp"})
    EXPECT_FALSE(fs::exists(out / gone)) << gone;
  // Taking a brand out changes the sheets but paints no logo.
  EXPECT_EQ(Made(out), (std::set<std::string>{"sheets/full", "sheets/partial"}));

  // A picture changed or deleted by hand is painted again.
  ASSERT_EQ(Run(kTiny, out, log), 0) << log;
  // One picture is deleted from the packaged images and another gets an extra byte among the
  // served ones, so both kinds of damage and both folders are covered.
  fs::remove(out / "assets" / "Images" / "full_zuplo.png");
  std::ofstream(out / "server-content" / "images" / "kelto.png", std::ios::binary | std::ios::app) << "x";
  ASSERT_EQ(Run(kTiny, out, log), 0) << log;
  EXPECT_EQ(logosOf(Made(out)), (std::set<std::string>{"logos/zuplo.png", "logos/kelto.png"}));
  EXPECT_TRUE(Content(out) == first);

  // Another painter: every logo again, and only the logos and the sheets made of them.
  ASSERT_EQ(Run(kTiny, out, log, 3, "--painter-version another"), 0) << log;
  std::set<std::string> repainted = everyLogo;
  // The whole list is compared below, so sounds being made again would fail the test as well.
  repainted.insert({"sheets/full", "sheets/partial"});
  EXPECT_EQ(Made(out), repainted);
  EXPECT_TRUE(Content(out) == first);  // the same code paints the same pictures
}

// The painter's version is the digest of its sources: editing a source changes the digests of
// the parts that source can change, and only those.
TEST_F(ContentTool, EditingAToolSourceChangesTheDigestsOfThePartsItCanChange) {
  // The edits are made on copies in the scratch folder, so the real source tree is not touched
  // even if the test stops halfway.
  const fs::path sources = dir_ / "sources";
  fs::create_directories(sources);
  for (const auto& e : fs::directory_iterator(kSource / "tools" / "content"))
    if (e.path().extension() == ".cpp" || e.path().extension() == ".h") fs::copy_file(e.path(), sources / e.path().filename());
  // Runs the CMake script over the copied sources and returns the digests it writes to the header,
  // by constant name. SETTINGS is held at one value, so a change in the result comes from the
  // files.
  auto digests = [&]() {
    const fs::path header = dir_ / "SourceVersions.h";
    const std::string cmd = "cmake -DSOURCE_DIR='" + sources.string() + "' -DOUT='" + header.string() + "' -DSETTINGS=test -P '" +
                            (kSource / "tools" / "content" / "SourceVersions.cmake").string() + "' > /dev/null 2>&1";
    EXPECT_EQ(std::system(cmd.c_str()), 0);
    std::map<std::string, std::string> out;
    std::istringstream lines(ReadFile(header));
    for (std::string line; std::getline(lines, line);) {
      // Reads lines of the form const char* kName = "digest". The searched text is 12 characters
      // long, so the name starts at k + 12 and runs to the next space; the digest is the 64
      // characters after the first quote. Lines of another shape are skipped.
      const size_t k = line.find("const char* "), q = line.find('"');
      if (k != std::string::npos && q != std::string::npos) out[line.substr(k + 12, line.find(' ', k + 12) - k - 12)] = line.substr(q + 1, 64);
    }
    return out;
  };
  const auto before = digests();
  // Also catches a script that failed or a header whose layout no longer fits the parsing above.
  ASSERT_EQ(before.size(), 5u);
  struct Edit {
    const char* file;
    std::set<std::string> changes;
  };
  // Canvas.cpp counts for three digests because the painter and the sheets both depend on it. An
  // empty set states that editing the file must not cause anything to be made again through these
  // digests.
  const Edit edits[] = {
      {"LogoPainter.cpp", {"kPainterSources"}},
      {"Marks.cpp", {"kPainterSources"}},
      {"Fonts.h", {"kPainterSources"}},
      {"LogoJobs.cpp", {"kPainterSources"}},
      {"Canvas.cpp", {"kPainterSources", "kCanvasSources", "kSheetsSources"}},
      {"Sheets.cpp", {"kSheetsSources"}},
      {"Sounds.cpp", {"kSoundsSources"}},
      {"Flags.cpp", {}},  // a flag's digest holds its drawing itself
      {"Documents.cpp", {}},
      {"main.cpp", {}},
      {"NewPart.cpp", {"kPainterSources"}},  // a new file counts for the painter until it is listed
  };
  for (const Edit& e : edits) {
    const fs::path file = sources / e.file;
    // NewPart.cpp does not exist yet and reads as empty. Opening it for appending then creates it,
    // and the empty original is what later marks it for removal.
    const std::string original = ReadFile(file);
    // A comment is enough, since the digest is taken over the source text and not over what it
    // compiles to.
    std::ofstream(file, std::ios::binary | std::ios::app) << "\n// edited\n";
    const auto after = digests();
    std::set<std::string> changed;
    for (const auto& [name, digest] : after)
      if (before.at(name) != digest) changed.insert(name);
    EXPECT_EQ(changed, e.changes) << e.file;
    // Each file is put back before the next edit, so `before` stays the right baseline for every
    // row.
    if (original.empty()) fs::remove(file);
    else std::ofstream(file, std::ios::binary | std::ios::trunc) << original;
  }
  // Confirms that the restoring worked; a leftover edit would have blurred the rows after it.
  EXPECT_EQ(digests(), before);
}

// One way to spoil the fixture, and words that must appear in the tool's refusal.
struct Fault {
  const char* name;
  std::function<void(rapidjson::Document&)> spoil;
  const char* message;  // part of the tool's complaint
};

// One band of the difficulty curve over the levels given, with the painter's defaults.
void AddCurve(rapidjson::Document& d, const std::string& levels, const std::string& length, const std::string& rare,
              const std::string& hidden) {
  // The string arguments are pasted in as JSON text, so a range is passed as "[1, 99]". The name
  // lengths, rare letters and hidden share are the caller's; crop range, hide and crop side are
  // fixed here.
  rapidjson::Document band;
  band.Parse(("[{\"levels\": " + levels + ", \"nameLength\": " + length + ", \"rareLetters\": " + rare +
              ", \"hiddenPercent\": " + hidden + ", \"cropPercent\": [0, 100], \"hidePercent\": 50, \"cropSidePercent\": 72}]")
                 .c_str());
  // `band` owns its memory and dies with this function, so its value is copied with the allocator
  // of `d` before being added.
  d.AddMember("curve", rapidjson::Value(band, d.GetAllocator()), d.GetAllocator());
}

TEST_F(ContentTool, RefusesACatalogueWithAFault) {
  // Takes the document as an argument because each row spoils its own fresh copy.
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
      // The guard lists hold the planted "zintoratestmark" beside the real marks.
      {"a well-known mark", [&](rapidjson::Document& d) { firstQuestion(d)["answer"] = "ZINTORA TESTMARK"; }, "is a well-known mark;"},
      {"a word that is a well-known mark", [&](rapidjson::Document& d) { firstQuestion(d)["answer"] = "ZINTORATESTMARK FOODS"; },
       "has a word that is a well-known mark"},
      {"a mark with a letter changed", [&](rapidjson::Document& d) { firstQuestion(d)["answer"] = "ZINTORA-TESTMORK"; },
       "one letter away from a well-known mark"},
      {"a mark with a letter added", [&](rapidjson::Document& d) { firstQuestion(d)["answer"] = "ZINTORA TESTMARKS"; },
       "with one letter added"},
      {"a mark with a letter left out", [&](rapidjson::Document& d) { firstQuestion(d)["answer"] = "ZINTORATESTMAK"; }, "with one letter left out"},
      {"a letter off its keyboard", [&](rapidjson::Document& d) { firstQuestion(d)["answer"] = "ZUPLÉ"; }, "is not on the \"en\" keyboard"},
      {"server-only content without a newer version", [](rapidjson::Document& d) { d["editions"]["server"]["data_worldwide"] = 1; },
       "must be above the packaged one's"},
      {"country with server-only content without a newer version", [](rapidjson::Document& d) { d["countries"][0]["serverVersion"] = 1; },
       "\"serverVersion\" must be above"},
      {"a name too long for its band", [](rapidjson::Document& d) { AddCurve(d, "[1, 99]", "[1, 5]", "[0, 9]", "[0, 100]"); },
       "its band of the curve wants 1 to 5"},
      {"too many rare letters for its band", [](rapidjson::Document& d) { AddCurve(d, "[1, 99]", "[1, 20]", "[0, 0]", "[0, 100]"); },
       "rare letters"},
      {"a level on no band", [](rapidjson::Document& d) { AddCurve(d, "[2, 99]", "[1, 20]", "[0, 9]", "[0, 100]"); }, "lies on no band"},
      {"a partial hiding more than its band allows", [](rapidjson::Document& d) { AddCurve(d, "[1, 99]", "[1, 20]", "[0, 9]", "[0, 30]"); },
       "its band of the curve wants 0% to 30%"},
      {"two logos of a level alike", [&](rapidjson::Document& d) {
         // Assigning one RapidJSON value to another moves it and leaves the source null. The logo
         // is therefore deep-copied first, so that the first question keeps its own. The answer is
         // set too because a logo spells its answer, and a different word would make the two logos
         // differ.
         rapidjson::Value copy(firstQuestion(d)["logo"], d.GetAllocator());
         d["levels"][0]["questions"][1]["logo"] = copy;
         d["levels"][0]["questions"][1]["answer"] = "ZUPLO";
       }, "look alike"},
  };
  for (const Fault& f : faults) {
    rapidjson::Document d = LoadJson(kTiny);
    // The edits index straight into "levels", which RapidJSON would answer with an assertion if
    // the fixture had not loaded.
    ASSERT_TRUE(d.HasMember("levels")) << "fixture unreadable";
    f.spoil(d);
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    d.Accept(writer);
    const fs::path spoilt = dir_ / "spoilt.json";
    std::ofstream(spoilt, std::ios::binary) << buffer.GetString();
    std::string log;
    // EXPECT rather than ASSERT, so one fault that slips through does not hide the results of the
    // rest.
    EXPECT_NE(Run(spoilt, dir_ / "out", log), 0) << f.name;
    // A nonzero status alone could come from an unrelated failure; the message shows that the tool
    // objected to the fault planted here.
    EXPECT_NE(log.find(f.message), std::string::npos) << f.name << ": " << log;
  }
}

// Later bands of the curve hide more of each name and crop closer; the reports say so.
TEST_F(ContentTool, ALaterBandHidesMoreLettersAndCropsCloser) {
  // Reads the first five fields of a logo's report. `marks` is read just to reach the crop figure
  // and is left out of the tuple, so crop is element 3. If there is no report the style stays
  // empty, which the checks on style below catch.
  auto report = [](const fs::path& out, const std::string& image) {
    std::ifstream in(out / "logo-report" / (image + ".txt"));
    std::string style;
    int letters = 0, hidden = 0, marks = 0, crop = 0;
    in >> style >> letters >> hidden >> marks >> crop;
    return std::tuple{style, letters, hidden, crop};
  };
  // Same band limits as `plain` but with 80 % to hide and a crop side of 50 %, in place of
  // AddCurve's 50 and 72.
  auto tighter = [](rapidjson::Document& d) {
    AddCurve(d, "[1, 99]", "[1, 20]", "[0, 9]", "[0, 100]");
    d["curve"][0]["hidePercent"] = 80;
    d["curve"][0]["cropSidePercent"] = 50;
    // An inline wordmark that can be cropped, on the curve's level.
    auto& logo = d["levels"][2]["questions"][0]["logo"];
    logo["layout"] = "inline";
    logo["hide"] = "crop";
  };
  // Sets the same layout and hiding style as `tighter`, so the two builds differ in the two
  // percentages alone.
  auto plain = [](rapidjson::Document& d) {
    AddCurve(d, "[1, 99]", "[1, 20]", "[0, 9]", "[0, 100]");
    auto& logo = d["levels"][2]["questions"][0]["logo"];
    logo["layout"] = "inline";
    logo["hide"] = "crop";
  };
  std::string log;
  // Separate output folders keep both sets of reports available for the comparison below.
  ASSERT_EQ(Run(Edited("plain.json", plain), dir_ / "plain", log), 0) << log;
  ASSERT_EQ(Run(Edited("tight.json", tighter), dir_ / "tight", log), 0) << log;
  const auto plainCover = report(dir_ / "plain", "zuplo.png"), tightCover = report(dir_ / "tight", "zuplo.png");
  EXPECT_EQ(std::get<0>(plainCover), "cover");
  EXPECT_LT(std::get<2>(plainCover), std::get<2>(tightCover));
  EXPECT_LT(std::get<2>(tightCover), std::get<1>(tightCover)) << "the first letter always stays";
  const auto plainCrop = report(dir_ / "plain", "zigglewort.png"), tightCrop = report(dir_ / "tight", "zigglewort.png");
  ASSERT_EQ(std::get<0>(plainCrop), "crop");
  // The report gives the area of the crop, not its side: 0.72 × 0.72 = 0.5184, reported as 52. The
  // tighter band's side of 50 % gives 0.5 × 0.5 = 0.25, hence 25.
  EXPECT_EQ(std::get<3>(plainCrop), 52);  // a side of 72 %
  EXPECT_EQ(std::get<3>(tightCrop), 25);
  EXPECT_GT(std::get<2>(tightCrop), std::get<2>(plainCrop));
  // `log` now holds the output of the tighter build, the last one run.
  EXPECT_NE(log.find("closest logos: in a level"), std::string::npos) << log;
}

}  // namespace
