#include "server/DocumentService.h"

#include <charconv>
#include <functional>
#include <utility>

#include "server/Documents.h"

namespace server {

std::string ErrorBody(std::string_view message) {
  engine::json::Writer w;
  w.StartObject().Key("error").String(message).EndObject();
  return w.Take();
}

namespace {
std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}
}  // namespace

bool ReadPrecondition(const std::string* ifMatch, const std::string* ifNoneMatch, Precondition& out,
                      std::string& error) {
  if (ifMatch && ifNoneMatch) {
    error = "use If-Match or If-None-Match, not both";
    return false;
  }
  if (ifNoneMatch) {
    if (Trim(*ifNoneMatch) != "*") {
      error = "If-None-Match accepts only *";
      return false;
    }
    out.kind = Precondition::Kind::Absent;
    return true;
  }
  if (!ifMatch) return true;
  std::string_view v = Trim(*ifMatch);
  if (v == "*") {
    out.kind = Precondition::Kind::Exists;
    return true;
  }
  if (v.substr(0, 2) == "W/") v.remove_prefix(2);
  if (v.size() >= 2 && v.front() == '"' && v.back() == '"') v = v.substr(1, v.size() - 2);
  int64_t version = 0;
  auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), version);
  if (v.empty() || ec != std::errc() || end != v.data() + v.size() || version < 1) {
    error = "If-Match must be * or a document version";
    return false;
  }
  out.kind = Precondition::Kind::Version;
  out.version = version;
  return true;
}

namespace {
DocumentReply Error(int status, std::string_view message) { return {status, ErrorBody(message), 0}; }

DocumentReply Written(const WriteOutcome& outcome) {
  engine::json::Writer w;
  w.StartObject().Key("version").Int64(outcome.version).EndObject();
  return {outcome.created ? 201 : 200, w.Take(), outcome.version};
}
}  // namespace

DocumentReply DocumentService::Read(const Caller& caller, std::string_view collection, std::string_view document) {
  if (auto d = CanRead(caller, collection); !d.allowed) return Error(403, d.reason);
  if (!ValidName(document)) return Error(400, "the document name is not acceptable");
  auto stored = store_.Get(collection, document);
  if (!stored) return Error(404, "the document does not exist");
  return {200, std::move(stored->json), stored->version};
}

DocumentReply DocumentService::Write(const Caller& caller, std::string_view collection, std::string_view document,
                                     std::string_view body, bool merge, Precondition precondition) {
  if (!KnownCollection(collection)) return Error(403, "unknown collection");
  if (!ValidName(document)) return Error(400, "the document name is not acceptable");
  std::string parseError;
  auto patch = ParseObject(body, parseError);
  if (!patch) return Error(400, parseError);

  std::string key;
  key.append(collection).append("/").append(document);
  Stripe& stripe = stripes_[std::hash<std::string>{}(key) % kStripes];
  std::lock_guard lock(stripe.mutex);
  std::optional<StoredDocument> remembered;
  if (stripe.last && stripe.key == key) remembered = std::move(stripe.last);
  stripe.last.reset();

  for (int attempt = 0; attempt < kMaxAttempts; ++attempt) {
    // Another process may have written since the remembered copy: it is good enough to try a
    // write on (the compare-and-set checks it), but any refusal is decided on a fresh read.
    const bool guess = remembered.has_value();
    std::optional<StoredDocument> stored =
        guess ? std::exchange(remembered, std::nullopt) : store_.Get(collection, document);
    if (!patch) patch = ParseObject(body, parseError);  // a whole write used it up last time
    switch (precondition.kind) {
      case Precondition::Kind::None: break;
      case Precondition::Kind::Exists:
        if (!stored) return Error(412, "the document does not exist");
        break;
      case Precondition::Kind::Absent:
        if (guess) continue;
        if (stored) return Error(412, "the document already exists");
        break;
      case Precondition::Kind::Version:
        if (!stored || stored->version != precondition.version) {
          if (guess) continue;
          return Error(412, "the document has changed (version mismatch)");
        }
        break;
    }

    std::optional<engine::json::Document> before;
    if (stored) {
      std::string ignored;
      before = ParseObject(stored->json, ignored);
      if (!before) return Error(500, "the stored document is damaged");
    }
    const engine::json::Value* beforeValue = before ? &*before : nullptr;
    engine::json::Document after = merge ? Merge(beforeValue, *patch) : std::move(*patch);
    if (!merge) patch.reset();

    if (auto d = CanWrite(caller, collection, document, beforeValue, after); !d.allowed) {
      if (guess) continue;
      return Error(403, d.reason);
    }

    Expect expect = stored ? Expect::AtVersion(stored->version) : Expect::Absent();
    std::string text = engine::json::Stringify(after);
    WriteOutcome outcome = store_.Put(collection, document, text, expect);
    if (outcome.applied) {
      if (text.size() <= kMaxRemembered) {
        stripe.key = std::move(key);
        stripe.last = StoredDocument{std::move(text), outcome.version};
      }
      return Written(outcome);
    }
    if (guess) continue;
    // Another process wrote first. A client that named a version (or absence) has lost the race;
    // otherwise judge the write again against the new document.
    if (precondition.kind == Precondition::Kind::Version) return Error(412, "the document has changed (version mismatch)");
    if (precondition.kind == Precondition::Kind::Absent) return Error(412, "the document already exists");
  }
  return Error(503, "the document is too busy; try again");
}

}  // namespace server
