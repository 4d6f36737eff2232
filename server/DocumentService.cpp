#include "server/DocumentService.h"

#include <charconv>
#include <exception>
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

DocumentReply Written(int64_t version, bool created) {
  engine::json::Writer w;
  w.StartObject().Key("version").Int64(version).EndObject();
  return {created ? 201 : 200, w.Take(), version};
}
}  // namespace

std::optional<DocumentReply> DocumentService::RefuseRead(const Caller& caller, std::string_view collection,
                                                         std::string_view document) {
  if (auto d = CanRead(caller, collection); !d.allowed) return Error(403, d.reason);
  if (!ValidName(document)) return Error(400, "the document name is not acceptable");
  return std::nullopt;
}

DocumentReply DocumentService::ReadReply(std::optional<StoredDocument> stored) {
  if (!stored) return Error(404, "the document does not exist");
  return {200, std::move(stored->json), stored->version};
}

DocumentReply DocumentService::Read(const Caller& caller, std::string_view collection, std::string_view document) {
  if (auto refused = RefuseRead(caller, collection, document)) return std::move(*refused);
  return ReadReply(store_.Get(collection, document));
}

struct DocumentService::Job {
  const Caller& caller;
  std::string_view collection, document, body;
  bool merge;
  Precondition precondition;
  std::string key;
  std::optional<engine::json::Document> patch;  // used up by a whole write; parsed again on a retry
  std::optional<DocumentReply> reply;
  std::exception_ptr error;
  bool finished = false;
};

DocumentReply DocumentService::Write(const Caller& caller, std::string_view collection, std::string_view document,
                                     std::string_view body, bool merge, Precondition precondition) {
  if (!KnownCollection(collection)) return Error(403, "unknown collection");
  if (!ValidName(document)) return Error(400, "the document name is not acceptable");
  std::string parseError;
  auto patch = ParseObject(body, parseError);
  if (!patch) return Error(400, parseError);

  Job job{caller, collection, document, body, merge, precondition, {}, std::move(patch), {}, {}};
  job.key.append(collection).append("/").append(document);
  Stripe& stripe = stripes_[std::hash<std::string>{}(job.key) % kStripes];
  std::unique_lock lock(stripe.mutex);
  stripe.queue.push_back(&job);
  while (!job.finished) {
    stripe.done.wait(lock, [&] { return job.finished || !stripe.busy; });
    if (job.finished) break;
    // This write stores the queued writes to its document, in arrival order (its own among
    // them unless more than a batch came before it: then it leads again).
    stripe.busy = true;
    std::vector<Job*> jobs;
    std::erase_if(stripe.queue, [&](Job* queued) {
      if (queued->key != job.key || jobs.size() >= kMaxCombined) return false;
      jobs.push_back(queued);
      return true;
    });
    std::optional<StoredDocument> remembered;
    if (stripe.last && stripe.key == job.key) remembered = std::move(stripe.last);
    stripe.last.reset();
    lock.unlock();
    std::exception_ptr error;
    try {
      Apply(jobs, std::move(remembered), stripe);
    } catch (...) {
      error = std::current_exception();
    }
    lock.lock();
    for (Job* j : jobs) {
      j->error = error;
      j->finished = true;
    }
    stripe.busy = false;
    stripe.done.notify_all();
  }
  if (job.error) std::rethrow_exception(job.error);
  return std::move(*job.reply);
}

void DocumentService::Apply(const std::vector<Job*>& jobs, std::optional<StoredDocument> remembered, Stripe& stripe) {
  const std::string_view collection = jobs.front()->collection, document = jobs.front()->document;
  std::vector<Job*> open = jobs;  // those still without an answer
  for (int attempt = 0; attempt < kMaxAttempts && !open.empty(); ++attempt) {
    // Another process may have written since the remembered copy: it is good enough to try a
    // write on (the compare-and-set checks it), but any refusal is decided on a fresh read.
    const bool guess = remembered.has_value();
    std::optional<StoredDocument> stored =
        guess ? std::exchange(remembered, std::nullopt) : store_.Get(collection, document);
    std::optional<engine::json::Document> current;
    if (stored) {
      std::string ignored;
      current = ParseObject(stored->json, ignored);
      if (!current) {
        for (Job* j : open) j->reply = Error(500, "the stored document is damaged");
        return;
      }
    }
    int64_t version = stored ? stored->version : 0;

    std::vector<Job*> applied;
    bool again = false;
    for (Job* j : open) {
      j->reply.reset();
      const Precondition& p = j->precondition;
      std::optional<DocumentReply> refusal;
      if (p.kind == Precondition::Kind::Exists && !current) refusal = Error(412, "the document does not exist");
      if (p.kind == Precondition::Kind::Absent && current) refusal = Error(412, "the document already exists");
      if (p.kind == Precondition::Kind::Version && (!current || version != p.version))
        refusal = Error(412, "the document has changed (version mismatch)");
      std::optional<engine::json::Document> after;
      if (!refusal) {
        std::string ignored;  // the body parsed before
        if (!j->patch) j->patch = ParseObject(j->body, ignored);
        const engine::json::Value* before = current ? &*current : nullptr;
        after = j->merge ? Merge(before, *j->patch) : std::move(*j->patch);
        if (!j->merge) j->patch.reset();
        if (auto d = CanWrite(j->caller, collection, document, before, *after); !d.allowed) refusal = Error(403, d.reason);
      }
      if (refusal && guess) {
        again = true;
        break;
      }
      if (refusal) {
        j->reply = std::move(refusal);
        continue;
      }
      current = std::move(after);
      ++version;
      applied.push_back(j);
    }
    if (again) continue;
    if (applied.empty()) return;

    Expect expect = stored ? Expect::AtVersion(stored->version) : Expect::Absent();
    std::string text = engine::json::Stringify(*current);
    const auto writes = static_cast<int64_t>(applied.size());
    WriteOutcome outcome = store_.Put(collection, document, text, expect, writes);
    if (outcome.applied) {
      for (int64_t i = 0; i < writes; ++i)
        applied[i]->reply = Written(outcome.version - writes + 1 + i, outcome.created && i == 0);
      if (text.size() <= kMaxRemembered) {
        std::lock_guard lock(stripe.mutex);
        stripe.key = jobs.front()->key;
        stripe.last = StoredDocument{std::move(text), outcome.version};
      }
      return;
    }
    if (guess) continue;
    // Another process wrote first. A client that named a version (or absence) has lost the race;
    // the others are judged again against the new document.
    std::vector<Job*> still;
    for (Job* j : open) {
      j->reply.reset();
      if (j->precondition.kind == Precondition::Kind::Version)
        j->reply = Error(412, "the document has changed (version mismatch)");
      else if (j->precondition.kind == Precondition::Kind::Absent)
        j->reply = Error(412, "the document already exists");
      else
        still.push_back(j);
    }
    open = std::move(still);
  }
  for (Job* j : open)
    if (!j->reply) j->reply = Error(503, "the document is too busy; try again");
}

}  // namespace server
