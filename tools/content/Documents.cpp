/*
 * Builds the JSON documents of one edition from a loaded catalogue and turns them into text.
 * BuildDocuments first fills the settings document, resolving placeholders on the way, then adds
 * the main content document and one per country. The content builders share the same edition
 * filter and question layout, so the main and country sets follow the same rules. BuildOfflineCopy
 * then gathers the finished documents under one root, and ToJsonText serialises any value. Each
 * value is allocated from the document it ends up in.
 */
#include "tools/content/Documents.h"

#include <rapidjson/prettywriter.h>
#include <rapidjson/stringbuffer.h>

namespace content {

namespace {

using rapidjson::Document;
using rapidjson::Value;
using Alloc = Document::AllocatorType;

// The settings in the order the settings reader applies them; dbInfo and generalDBVersion are
// the tool's own (the catalogue of sets and the edition's version).
const char* const kSettingKeys[] = {
    "ipLink", "dbInfo", "ratingDialogCycle", "ratingDialogQuestions", "timerURL",
    "iosDeveloperPage", "androidDeveloperPage", "spinHoursInterval", "minToHeartsRefill", "hintCost",
    "levelCompleteReward", "multiplePrize", "prizeInterval", "prizeAmount", "share_link",
    "imageBaseUrl", "minimumRateUsStars", "minimumRateUsStarsIOS", "socialLinks",
    "notificationForgotSpinTimer", "championsQuizQuestionsAmount", "championsQuizExtraQuestionsAmount",
    "championsQuizExtraQuestionsPrice", "championQuizIsOn", "leaderboardIsOn", "notificationTimeoutEnd",
    "notificationTimeoutStart", "leaderboardGoldNames", "generalDBVersion"};

// Replaces the placeholders one after the other: "{server}/a/{countryKey}" with "host" and "k1"
// becomes "host/a/{countryKey}", then "host/a/k1". The second pass also sees text that the first
// one inserted.
std::string Resolve(std::string text, const DocumentOptions& o) {
  for (const auto& [from, to] : {std::pair<std::string, std::string>{"{server}", o.serverUrl},
                                 std::pair<std::string, std::string>{"{countryKey}", o.countryKey}}) {
    // The search resumes after the inserted text, so a replacement that contains its own
    // placeholder cannot loop forever.
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
      text.replace(at, from.size(), to);
  }
  return text;
}

// Recurses through objects and resolves the strings it reaches; numbers, booleans and arrays are
// deep-copied unchanged.
Value ResolvedCopy(const Value& v, const DocumentOptions& o, Alloc& a) {
  if (v.IsString()) return Value(Resolve(v.GetString(), o).c_str(), a);
  if (v.IsObject()) {
    Value obj(rapidjson::kObjectType);
    for (const auto& m : v.GetObject()) obj.AddMember(Value(m.name, a), ResolvedCopy(m.value, o, a), a);
    return obj;
  }
  return Value(v, a);
}

// Copies the characters into the allocator, so temporaries such as a joined name may be passed.
Value Str(const std::string& s, Alloc& a) { return Value(s.c_str(), static_cast<rapidjson::SizeType>(s.size()), a); }

// The server edition takes everything; the packaged one leaves out entries marked serverOnly.
bool InEdition(const Level& l, bool server) { return server || !l.serverOnly; }
bool InEdition(const Question& q, bool server) { return server || !q.serverOnly; }

// Returns a pointer into the level, or null when the edition has none of its questions.
const Question* FirstQuestion(const Level& l, bool server) {
  for (const Question& q : l.questions)
    if (InEdition(q, server)) return &q;
  return nullptr;
}

// A rebrand changes the answer and image in the server edition alone; the id stays, so both
// editions describe the same question.
Value QuestionMap(const Level& l, const Question& q, bool server, Alloc& a) {
  const bool renamed = server && q.rebrand;
  Value m(rapidjson::kObjectType);
  m.AddMember("id", q.id, a);
  m.AddMember("levelNum", l.levelNum, a);
  m.AddMember("topicId", l.topicId, a);
  m.AddMember("answerTxt", Str(renamed ? q.rebrand->answer : q.answer, a), a);
  m.AddMember("image", Str(renamed ? q.rebrand->image : q.image, a), a);
  m.AddMember("keyboard", Str(q.keyboard, a), a);
  return m;
}

// A level borrows the picture of its first question in this edition, so reordering questions
// changes it. Without a question it is empty.
std::string LevelImage(const Level& l, bool server) {
  const Question* q = FirstQuestion(l, server);
  if (!q) return "";
  return server && q->rebrand ? q->rebrand->image : q->image;
}

// Questions go into one flat list beside the levels and refer back through levelNum and topicId. A
// level outside the edition takes all its questions with it, whatever their own flags.
Document MainDocument(const Catalogue& c, bool server) {
  Document d(rapidjson::kObjectType);
  Alloc& a = d.GetAllocator();
  Value levels(rapidjson::kArrayType), questions(rapidjson::kArrayType);
  for (const Level& l : c.levels) {
    if (!InEdition(l, server)) continue;
    Value m(rapidjson::kObjectType);
    m.AddMember("id", l.id, a);
    m.AddMember("image", Str(LevelImage(l, server), a), a);
    if (!l.titleLang.empty()) {
      Value titles(rapidjson::kObjectType);
      for (const auto& [code, title] : l.titleLang) titles.AddMember(Str(code, a), Str(title, a), a);
      m.AddMember("title_lang", titles, a);
    }
    m.AddMember("isVIP", l.vip, a);
    m.AddMember("isSpecialLevel", l.special, a);
    m.AddMember("levelNum", l.levelNum, a);
    m.AddMember("order", l.order, a);
    m.AddMember("topicId", l.topicId, a);
    // PushBack moves the value and leaves m null, so every member must be added before this.
    levels.PushBack(m, a);
    for (const Question& q : l.questions)
      if (InEdition(q, server)) questions.PushBack(QuestionMap(l, q, server, a), a);
  }
  d.AddMember("levels", levels, a);
  d.AddMember("questions_list", questions, a);
  return d;
}

// Unlike the main document, this one names its list "questions", writes a plain title and has no
// isSpecialLevel.
Document ExtraDocument(const Country& k, bool server) {
  Document d(rapidjson::kObjectType);
  Alloc& a = d.GetAllocator();
  Value levels(rapidjson::kArrayType), questions(rapidjson::kArrayType);
  for (const Level& l : k.levels) {
    if (!InEdition(l, server)) continue;
    Value m(rapidjson::kObjectType);
    m.AddMember("id", l.id, a);
    m.AddMember("topicId", l.topicId, a);
    m.AddMember("image", Str(LevelImage(l, server), a), a);
    m.AddMember("isVIP", l.vip, a);
    m.AddMember("order", l.order, a);
    m.AddMember("title", Str(l.title, a), a);
    if (!l.titleLang.empty()) {
      Value titles(rapidjson::kObjectType);
      for (const auto& [code, title] : l.titleLang) titles.AddMember(Str(code, a), Str(title, a), a);
      m.AddMember("title_lang", titles, a);
    }
    m.AddMember("levelNum", l.levelNum, a);
    levels.PushBack(m, a);
    for (const Question& q : l.questions)
      if (InEdition(q, server)) questions.PushBack(QuestionMap(l, q, server, a), a);
  }
  d.AddMember("levels", levels, a);
  d.AddMember("questions", questions, a);
  return d;
}

}  // namespace

bool BuildDocuments(const Catalogue& c, const DocumentOptions& o, NamedDocuments& out, std::string& error) {
  const Edition& edition = o.serverEdition ? c.server : c.packaged;
  Document general(rapidjson::kObjectType);
  Alloc& a = general.GetAllocator();
  for (const char* key : kSettingKeys) {
    const std::string k = key;
    if (k == "dbInfo") {
      Value info(rapidjson::kArrayType);
      // The codes listed here must equal the document names given to out below.
      auto entry = [&](const std::string& code, int version) {
        Value e(rapidjson::kObjectType);
        e.AddMember("code", Str(code, a), a);
        e.AddMember("version", version, a);
        info.PushBack(e, a);
      };
      entry("data_worldwide", edition.mainVersion);
      for (const Country& country : c.countries)
        entry("extra_" + country.code, o.serverEdition ? country.serverVersion : country.version);
      general.AddMember("dbInfo", info, a);
    } else if (k == "generalDBVersion") {
      general.AddMember("generalDBVersion", edition.generalDBVersion, a);
    } else {
      // The check must come first, because RapidJSON's operator[] asserts on a missing member.
      if (!c.settings.HasMember(key)) {
        error = "the catalogue's settings lack \"" + k + "\"";
        return false;
      }
      general.AddMember(Str(k, a), ResolvedCopy(c.settings[key], o, a), a);
    }
  }
  // Reached only after all settings were found, so a failure leaves the caller's list untouched.
  out.clear();
  out.emplace_back("generalData", std::move(general));
  out.emplace_back("data_worldwide", MainDocument(c, o.serverEdition));
  for (const Country& country : c.countries)
    out.emplace_back("extra_" + country.code, ExtraDocument(country, o.serverEdition));
  return true;
}

// Each source document owns its own allocator, so its tree is deep-copied into db's; the sources
// stay usable.
Document BuildOfflineCopy(NamedDocuments& documents) {
  Document db(rapidjson::kObjectType);
  Alloc& a = db.GetAllocator();
  Value general(rapidjson::kObjectType);
  for (auto& [name, doc] : documents) general.AddMember(Str(name, a), Value(doc, a), a);
  db.AddMember("General", general, a);
  return db;
}

// Members come out in the order they were added, which is why the builders' order shows in the
// text.
std::string ToJsonText(const Value& value) {
  rapidjson::StringBuffer buffer;
  rapidjson::PrettyWriter<rapidjson::StringBuffer> writer(buffer);
  writer.SetIndent(' ', 2);
  value.Accept(writer);
  return std::string(buffer.GetString(), buffer.GetSize()) + "\n";
}

}  // namespace content
