/*
 * Keeps a database of JSON documents in memory and answers reads and writes the way a remote one
 * would. A request is logged first, then its outcome is settled at once from the mode, the fault
 * switches and the store. Only the callback is delayed: it carries the settled outcome, so later
 * changes to the store or the switches don't alter it. Callbacks go through one gate that either
 * posts them to the main thread or queues them until a test releases them.
 */
#include "tests/fakes/FakeCloudDocuments.h"

#include "engine/Json.h"
#include "engine/MainThread.h"

namespace fakes {

// Reads holdAnswers per call. Switching it off leaves queued answers where they are, so newer ones
// can overtake them until they are released.
void FakeCloudDocuments::Answer(std::function<void()> call) {
  if (holdAnswers) held_.push_back(std::move(call));
  else engine::MainThread::Post(std::move(call));
}

// Posts the oldest held answer; its callback still waits for the next drain of the main thread.
bool FakeCloudDocuments::ReleaseOne() {
  if (held_.empty()) return false;
  engine::MainThread::Post(std::move(held_.front()));
  held_.pop_front();
  return true;
}

void FakeCloudDocuments::ReleaseAll() {
  while (ReleaseOne()) {
  }
}

void FakeCloudDocuments::GetDocument(const std::string& collection, const std::string& document,
                                     engine::DocumentCallback callback) {
  requests.push_back({"get", collection, document, "", false});
  // The answer is what the store holds now, at the request.
  engine::DocumentResult result;
  // faultWrites and faultWritesOf are not consulted here, so reads can succeed while writes fault.
  if (mode == Mode::Fault) {
    result.faulted = true;
    result.error = faultMessage;
  } else if (mode == Mode::Cancel) {
    result.canceled = true;
    result.error = "The request was cancelled";
  } else if (auto it = docs_.find({collection, document}); it != docs_.end()) {
    result.exists = true;
    result.json = it->second.json;
    result.version = it->second.version;
  }
  if (callback) Answer([callback = std::move(callback), result] { callback(result); });
}

// Merges top-level members only: {"a":1,"b":{"x":1}} updated with {"b":{"y":2}} gives
// {"a":1,"b":{"y":2}}. If either text is not a JSON object, the update replaces the base whole.
std::string FakeCloudDocuments::Merge(const std::string& base, const std::string& update) const {
  auto b = engine::json::Parse(base);
  auto u = engine::json::Parse(update);
  if (!b || !b->IsObject() || !u || !u->IsObject()) return update;
  const engine::json::Value& updates = *u;
  for (const auto& m : updates.GetObject()) {
    // Copied with the target's allocator, since the target takes the value over and the update is
    // const.
    engine::json::Value value(m.value, b->GetAllocator());
    if (b->HasMember(m.name)) {
      (*b)[m.name] = value;
    } else {
      engine::json::Value key(m.name, b->GetAllocator());
      b->AddMember(key, value, b->GetAllocator());
    }
  }
  return engine::json::Stringify(*b);
}

void FakeCloudDocuments::SetDocument(const std::string& collection, const std::string& document,
                                     const std::string& json, bool merge, engine::WriteCallback callback) {
  requests.push_back({"set", collection, document, json, merge});
  bool ok = mode == Mode::Answer && !faultWrites && !faultWritesOf.count(document);
  std::string error = ok ? "" : faultMessage;
  if (ok) {
    // Creates a missing entry at version 0, so its first write leaves it at 1.
    Stored& s = docs_[{collection, document}];
    s.json = merge && !s.json.empty() ? Merge(s.json, json) : json;
    ++s.version;
  }
  if (callback) Answer([callback = std::move(callback), ok, error] { callback(ok, error); });
}

void FakeCloudDocuments::SetDocumentIfVersion(const std::string& collection, const std::string& document,
                                              const std::string& json, bool merge, int64_t expectedVersion,
                                              ConditionalCallback callback) {
  requests.push_back({"set-if-version", collection, document, json, merge});
  bool ok = mode == Mode::Answer && !faultWrites && !faultWritesOf.count(document);
  bool conflict = false;
  std::string error = ok ? "" : faultMessage;
  if (ok) {
    auto it = docs_.find({collection, document});
    // A missing document counts as version 0. Expecting 0 therefore means "create only": it
    // succeeds once, and a second try finds version 1 and conflicts, leaving the store untouched.
    const int64_t current = it == docs_.end() ? 0 : it->second.version;
    if (current != expectedVersion) {
      ok = false;
      conflict = true;
      error = "The document changed since it was read";
    } else {
      Stored& s = docs_[{collection, document}];
      s.json = merge && !s.json.empty() ? Merge(s.json, json) : json;
      ++s.version;
    }
  }
  if (callback) Answer([callback = std::move(callback), ok, conflict, error] { callback(ok, conflict, error); });
}

void FakeCloudDocuments::Put(const std::string& collection, const std::string& document, const std::string& json) {
  Stored& s = docs_[{collection, document}];
  s.json = json;
  ++s.version;
}

bool FakeCloudDocuments::Has(const std::string& collection, const std::string& document) const {
  return docs_.count({collection, document}) > 0;
}

std::string FakeCloudDocuments::Json(const std::string& collection, const std::string& document) const {
  auto it = docs_.find({collection, document});
  return it == docs_.end() ? "" : it->second.json;
}

// Drops the version too, so a document written again starts over at 1.
void FakeCloudDocuments::Erase(const std::string& collection, const std::string& document) {
  docs_.erase({collection, document});
}

}  // namespace fakes
