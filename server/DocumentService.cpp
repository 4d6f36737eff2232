/*
 * Reads and writes JSON documents under versions, joining queued writes to one document into a
 * single compare-and-set. A write becomes a Job in one of several stripes, chosen by a hash of its
 * key. While a stripe isn't busy, a waiting thread or a loop becomes its leader: it sets busy,
 * takes a Batch, judges the jobs in order, stores the result, answers them and hands the stripe
 * over. Apply does this blocking and ApplyOnLoop by callbacks, both through Judge and Stored. The
 * stripe's mutex guards queue, busy flag and remembered copies, and is released during store
 * calls.
 */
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

// On failure `error` holds the text for the client. With neither header `out` is left as the
// caller made it.
bool ReadPrecondition(const std::string* ifMatch, const std::string* ifNoneMatch, Precondition& out,
                      std::string& error) {
  if (ifMatch && ifNoneMatch) {
    error = "use If-Match or If-None-Match, not both";
    return false;
  }
  if (ifNoneMatch) {
    // The * form asks that no document exist yet, so the write can only create one.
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
  // An ETag sent back in any common form works: W/"7", "7" and 7 all give version 7.
  if (v.substr(0, 2) == "W/") v.remove_prefix(2);
  if (v.size() >= 2 && v.front() == '"' && v.back() == '"') v = v.substr(1, v.size() - 2);
  int64_t version = 0;
  auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), version);
  // The number must fill the whole text, so "7x" and a list of tags fail. 0 is refused because it
  // stands for no document in Judge.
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

DocumentReply WrittenReply(int64_t version, bool created) {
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

// Takes what either store gave, so the blocking and the loop reads turn a missing document into
// the same 404.
DocumentReply DocumentService::ReadReply(std::optional<StoredDocument> stored) {
  if (!stored) return Error(404, "the document does not exist");
  return {200, std::move(stored->json), stored->version};
}

DocumentReply DocumentService::Read(const Caller& caller, std::string_view collection, std::string_view document) {
  if (auto refused = RefuseRead(caller, collection, document)) return std::move(*refused);
  return ReadReply(store_.Get(collection, document));
}

namespace {
// What can be refused without the stored document is refused before queueing. The caller's right
// to write waits for Judge, since it depends on the contents before and after. The parsed body
// comes out in `patch`, so the first attempt needn't parse again.
std::optional<DocumentReply> RefuseWrite(std::string_view collection, std::string_view document,
                                         std::string_view body, std::optional<engine::json::Document>& patch) {
  if (!KnownCollection(collection)) return Error(403, "unknown collection");
  if (!ValidName(document)) return Error(400, "the document name is not acceptable");
  std::string parseError;
  patch = ParseObject(body, parseError);
  if (!patch) return Error(400, parseError);
  return std::nullopt;
}
}  // namespace

// One write waiting for its answer. A blocking write's job lives on its thread's stack, a loop's
// on the heap; `home` tells them apart and so decides who may delete it. Both are built by
// position, so the order of the fields matters.
struct DocumentService::Job {
  Caller caller;
  std::string collection, document, body;
  bool merge = false;
  Precondition precondition;
  std::string key;
  std::optional<engine::json::Document> patch;  // used up by a whole write; parsed again on a retry
  std::optional<DocumentReply> reply;
  std::exception_ptr error;
  bool finished = false;      // a blocking write's answer is in
  LoopStore* home = nullptr;  // a loop's write: its loop, and what takes the answer there
  Written done;
};

// One document's queued writes, taken together, through the attempts of storing them.
struct DocumentService::Batch {
  Stripe* stripe = nullptr;
  std::string key;
  // Views into the first job's strings: that job must stay alive until the last store call of the
  // batch.
  std::string_view collection, document;  // the first job's
  std::vector<Job*> jobs;
  std::vector<std::unique_ptr<Job>> owned;  // the loop's writes among them
  std::vector<Job*> open;                   // those still without an answer
  std::optional<StoredDocument> remembered;
  int attempt = 0;
  // The attempt in progress: whether it judges a remembered copy, and the write it asks for.
  bool guess = false;
  std::vector<Job*> applied;
  std::string text;
  Expect expect;
};

// Queued loop writes belong to the queue and are freed without an answer; blocking ones are on
// their threads' stacks and must not be deleted.
DocumentService::~DocumentService() {
  for (Stripe& stripe : stripes_)
    for (Job* job : stripe.queue)
      if (job->home) delete job;
}

// Call with the stripe's mutex held and at least one matching job queued, since jobs.front() is
// read below.
std::unique_ptr<DocumentService::Batch> DocumentService::Take(Stripe& stripe, const std::string& key, bool onLoop) {
  auto batch = std::make_unique<Batch>();
  batch->stripe = &stripe;
  batch->key = key;
  // Jobs for other documents, of the other kind or past kMaxCombined stay queued for a later
  // batch. The two kinds aren't mixed because they are answered and freed in different ways.
  std::erase_if(stripe.queue, [&](Job* queued) {
    if (queued->key != batch->key || (queued->home != nullptr) != onLoop || batch->jobs.size() >= kMaxCombined)
      return false;
    batch->jobs.push_back(queued);
    if (onLoop) batch->owned.emplace_back(queued);
    return true;
  });
  batch->open = batch->jobs;
  batch->collection = batch->jobs.front()->collection;
  batch->document = batch->jobs.front()->document;
  // The copy is moved out, not shared: if it proves stale it is simply gone, and Stored puts a new
  // one in after a successful write.
  for (auto it = stripe.remembered.begin(); it != stripe.remembered.end(); ++it) {
    if (it->first != batch->key) continue;
    batch->remembered = std::move(it->second);
    stripe.remembered.erase(it);
    break;
  }
  return batch;
}

DocumentReply DocumentService::Write(const Caller& caller, std::string_view collection, std::string_view document,
                                     std::string_view body, bool merge, Precondition precondition) {
  std::optional<engine::json::Document> patch;
  if (auto refused = RefuseWrite(collection, document, body, patch)) return std::move(*refused);

  Caller judged = caller;
  // For such a write the rights check also needs the referrer from the caller's own document. It
  // is read before queueing, so the stripe isn't held up by it.
  if (JoinsAnother(caller, collection, document)) {
    std::optional<StoredDocument> own = store_.Get(kInviteUsers, caller.deviceId);
    judged.referredBy = own ? FreshReferrer(own->json, own->version) : std::string();
  }
  Job job{std::move(judged), std::string(collection), std::string(document), std::string(body), merge, precondition, {},
          std::move(patch), {}, {}, false, nullptr, {}};
  job.key.append(collection).append("/").append(document);
  // Different documents can land in one stripe and then wait for each other, but they don't mix,
  // because Take compares the whole key.
  Stripe& stripe = stripes_[std::hash<std::string>{}(job.key) % kStripes];
  std::unique_lock lock(stripe.mutex);
  stripe.queue.push_back(&job);
  while (!job.finished) {
    // Two reasons to wake: another leader answered this job, or the stripe is free and this thread
    // may lead.
    stripe.done.wait(lock, [&] { return job.finished || !stripe.busy; });
    if (job.finished) break;
    // This write stores the queued writes to its document, in arrival order (its own among
    // them unless more than a batch came before it: then it leads again).
    stripe.busy = true;
    std::unique_ptr<Batch> batch = Take(stripe, job.key, false);
    // The store calls run without the mutex, so new writes can still queue; `busy` keeps a second
    // leader out.
    lock.unlock();
    std::exception_ptr error;
    try {
      Apply(*batch);
    } catch (...) {
      // Kept instead of let through: otherwise `busy` would stay set and the other threads of the
      // batch would wait forever. Each of them rethrows it for itself.
      error = std::current_exception();
    }
    lock.lock();
    // Under the mutex, because a thread that sees `finished` returns and its job is gone. The jobs
    // must not be touched once the lock is released.
    for (Job* j : batch->jobs) {
      j->error = error;
      j->finished = true;
    }
    // Handover comes back with the mutex released on every path, so it is taken again for the loop
    // condition.
    Handover(stripe, lock, nullptr);
    lock.lock();
  }
  if (job.error) std::rethrow_exception(job.error);
  return std::move(*job.reply);
}

// Never waits: `done` gets a refusal at once or the answer later, with a non-null error when the
// store failed.
void DocumentService::Write(LoopStore& loop, Caller caller, std::string_view collection, std::string_view document,
                            std::string body, bool merge, Precondition precondition, Written done) {
  std::optional<engine::json::Document> patch;
  if (auto refused = RefuseWrite(collection, document, body, patch)) return done(std::move(*refused), nullptr);
  if (!JoinsAnother(caller, collection, document))
    return Queue(loop, std::move(caller), collection, document, std::move(body), merge, precondition, std::move(patch),
                 std::move(done));
  const std::string own = caller.deviceId;
  // The views may end with the request, so the callback owns copies of the names and the body.
  loop.Get(kInviteUsers, own,
           [this, &loop, caller = std::move(caller), collection = std::string(collection),
            document = std::string(document), body = std::move(body), merge, precondition,
            done = std::move(done)](std::optional<StoredDocument> stored, const char* error) mutable {
             if (error) return done({}, error);
             caller.referredBy = stored ? FreshReferrer(stored->json, stored->version) : std::string();
             std::optional<engine::json::Document> parsed;
             // The parsed body isn't carried across the store call, so it is parsed a second time
             // here.
             if (auto refused = RefuseWrite(collection, document, body, parsed))
               return done(std::move(*refused), nullptr);
             Queue(loop, std::move(caller), collection, document, std::move(body), merge, precondition,
                   std::move(parsed), std::move(done));
           });
}

void DocumentService::Queue(LoopStore& loop, Caller caller, std::string_view collection, std::string_view document,
                            std::string body, bool merge, Precondition precondition,
                            std::optional<engine::json::Document> patch, Written done) {
  auto job = std::unique_ptr<Job>(new Job{std::move(caller), std::string(collection), std::string(document),
                                          std::move(body), merge, precondition, {}, std::move(patch), {}, {}, false,
                                          &loop, std::move(done)});
  job->key.append(collection).append("/").append(document);
  Stripe& stripe = stripes_[std::hash<std::string>{}(job->key) % kStripes];
  std::unique_lock lock(stripe.mutex);
  // From here the queue owns the job, until Take moves it into a batch or the destructor frees it.
  stripe.queue.push_back(job.release());
  // With a leader at work nothing more is needed: its Handover finds this job in the queue.
  if (!stripe.busy) LeadOnLoop(stripe, lock, loop);
}

// The stripe goes in arrival order: a blocking write that came first is led by its own thread.
void DocumentService::LeadOnLoop(Stripe& stripe, std::unique_lock<std::mutex>& lock, LoopStore& loop) {
  // Expects the mutex held and releases it on every path, including when there is nothing to lead.
  if (stripe.busy || stripe.queue.empty() || !stripe.queue.front()->home) return lock.unlock();
  stripe.busy = true;
  std::shared_ptr<Batch> batch = Take(stripe, stripe.queue.front()->key, true);
  // Released first, because ApplyOnLoop can reach FinishOnLoop before it returns, and that takes
  // the same mutex.
  lock.unlock();
  ApplyOnLoop(std::move(batch), loop);
}

// Ends a leader's turn. Call it with the mutex held; it returns with it released. `loop` is null
// when a blocking thread led.
void DocumentService::Handover(Stripe& stripe, std::unique_lock<std::mutex>& lock, LoopStore* loop) {
  stripe.busy = false;
  // All waiters are woken, since some have their answer and others may now lead, and one condition
  // variable serves both.
  stripe.done.notify_all();
  if (stripe.queue.empty() || !stripe.queue.front()->home) return lock.unlock();
  // A write from a loop is next: a loop leads it, this one or its own.
  if (loop) return LeadOnLoop(stripe, lock, *loop);
  LoopStore* home = stripe.queue.front()->home;
  lock.unlock();
  // A blocking thread can't drive a loop's store, so the job's own loop is asked. Another leader
  // may step in before this runs; LeadOnLoop checks the stripe again under the mutex.
  home->Run([this, &stripe, home] {
    std::unique_lock relock(stripe.mutex);
    LeadOnLoop(stripe, relock, *home);
  });
}

// The first attempt may use the remembered copy. The exchange empties it, so each later attempt
// reads the store, and the try on the copy counts towards kMaxAttempts.
void DocumentService::Apply(Batch& b) {
  for (; b.attempt < kMaxAttempts && !b.open.empty(); ++b.attempt) {
    b.guess = b.remembered.has_value();
    std::optional<StoredDocument> stored =
        b.guess ? std::exchange(b.remembered, std::nullopt) : store_.Get(b.collection, b.document);
    Step step = Judge(b, std::move(stored));
    if (step == Step::Done) return;
    if (step == Step::Again) continue;
    // Put is told how many writes the one text stands for, so the version can rise by that number
    // and each write keeps its own.
    auto writes = static_cast<int64_t>(b.applied.size());
    if (Stored(b, store_.Put(b.collection, b.document, b.text, b.expect, writes)) == Step::Done) return;
  }
  // Reached when the attempts ran out or when a lost race answered every open job; GiveUp only
  // fills in missing replies.
  GiveUp(b);
}

// One attempt of the loop in Apply per call; the callbacks call it again for the next. The batch
// is kept alive by whichever callback holds it.
void DocumentService::ApplyOnLoop(std::shared_ptr<Batch> b, LoopStore& loop) {
  if (b->attempt >= kMaxAttempts || b->open.empty()) {
    GiveUp(*b);
    return FinishOnLoop(std::move(b), loop, nullptr);
  }
  b->guess = b->remembered.has_value();
  if (!b->guess) {
    // Taken before the capture moves `b` away, since the arguments of the call have no fixed
    // order.
    Batch& batch = *b;
    loop.Get(batch.collection, batch.document,
             [this, b = std::move(b), &loop](std::optional<StoredDocument> stored, const char* error) mutable {
               if (error) return FinishOnLoop(std::move(b), loop, error);
               Step step;
               // No thread waits here to rethrow to, so an exception becomes the error text that
               // each job's callback receives.
               try {
                 step = Judge(*b, std::move(stored));
               } catch (const std::exception& e) {
                 return FinishOnLoop(std::move(b), loop, e.what());
               }
               Judged(std::move(b), loop, step);
             });
    return;
  }
  Step step;
  try {
    step = Judge(*b, std::exchange(b->remembered, std::nullopt));
  } catch (const std::exception& e) {
    return FinishOnLoop(std::move(b), loop, e.what());
  }
  Judged(std::move(b), loop, step);
}

void DocumentService::Judged(std::shared_ptr<Batch> b, LoopStore& loop, Step step) {
  if (step == Step::Done) return FinishOnLoop(std::move(b), loop, nullptr);
  if (step == Step::Again) {
    // Counted by hand, where Apply has its for loop; without it a document that keeps changing
    // would be tried without end.
    ++b->attempt;
    return ApplyOnLoop(std::move(b), loop);
  }
  Batch& batch = *b;
  loop.Put(batch.collection, batch.document, batch.text, batch.expect, static_cast<int64_t>(batch.applied.size()),
           [this, b = std::move(b), &loop](WriteOutcome outcome, const char* error) mutable {
             if (error) return FinishOnLoop(std::move(b), loop, error);
             if (Stored(*b, outcome) == Step::Done) return FinishOnLoop(std::move(b), loop, nullptr);
             ++b->attempt;
             ApplyOnLoop(std::move(b), loop);
           });
}

void DocumentService::FinishOnLoop(std::shared_ptr<Batch> b, LoopStore& loop, const char* error) {
  // Copied because the answers run later, when the text behind `error`, an exception's what() for
  // instance, may be gone.
  std::optional<std::string> failure;
  if (error) failure = error;
  for (auto& job : b->owned) {
    // On a store failure a job may have no reply yet, so the 503 fills the slot; `done` also gets
    // the failure text.
    DocumentReply reply = job->reply ? std::move(*job->reply) : Error(503, "the document is too busy; try again");
    // A batch can hold jobs from several loops, and each is answered on its own.
    job->home->Run([done = std::move(job->done), reply = std::move(reply), failure]() mutable {
      done(std::move(reply), failure ? failure->c_str() : nullptr);
    });
  }
  // Frees the jobs and drops the bare pointers to them before the stripe goes to the next leader.
  b->owned.clear();
  b->jobs.clear();
  b->open.clear();
  b->applied.clear();
  std::unique_lock lock(b->stripe->mutex);
  Handover(*b->stripe, lock, &loop);
}

// Judges each open job against the document as the jobs before it left it, so one Put can store
// them all. With version 5 stored and three jobs of which the second is refused, the first makes 6
// and the third 7, while Put still expects 5.
DocumentService::Step DocumentService::Judge(Batch& b, std::optional<StoredDocument> stored) {
  // Another process may have written since the remembered copy: it is good enough to try a
  // write on (the compare-and-set checks it), but any refusal is decided on a fresh read.
  std::optional<engine::json::Document> current;
  if (stored) {
    std::string ignored;
    current = ParseObject(stored->json, ignored);
    if (!current) {
      // A document that doesn't parse can't be merged into or checked for rights, so nothing is
      // written over it, not even by a whole write.
      for (Job* j : b.open) j->reply = Error(500, "the stored document is damaged");
      return Step::Done;
    }
  }
  int64_t version = stored ? stored->version : 0;

  b.applied.clear();
  for (Job* j : b.open) {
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
      // An earlier attempt may have used up the parsed body; the text in the job is kept for this.
      if (!j->patch) j->patch = ParseObject(j->body, ignored);
      const engine::json::Value* before = current ? &*current : nullptr;
      after = j->merge ? Merge(before, *j->patch) : std::move(*j->patch);
      // A moved-from optional still counts as holding a value, so it is emptied to make a retry
      // parse again.
      if (!j->merge) j->patch.reset();
      if (auto d = CanWrite(j->caller, b.collection, b.document, before, *after); !d.allowed)
        refusal = Error(403, d.reason);
    }
    // One refusal on a remembered copy drops the whole attempt. Nothing is stored yet, and the
    // next round starts from a fresh read.
    if (refusal && b.guess) return Step::Again;
    if (refusal) {
      j->reply = std::move(refusal);
      continue;
    }
    current = std::move(after);
    ++version;
    b.applied.push_back(j);
  }
  if (b.applied.empty()) return Step::Done;
  // The expected version is the one read, not the running `version`, which already counts this
  // batch's writes.
  b.expect = stored ? Expect::AtVersion(stored->version) : Expect::Absent();
  b.text = engine::json::Stringify(*current);
  return Step::Store;
}

// Turns the result of Put into replies, or sorts out who may try again. It takes the stripe's
// mutex itself, so call it without.
DocumentService::Step DocumentService::Stored(Batch& b, const WriteOutcome& outcome) {
  if (outcome.applied) {
    const auto writes = static_cast<int64_t>(b.applied.size());
    // The store reports the last version; counting back gives each write its own. Version 7 after
    // two writes gives 6 and 7. Only the first can have created the document, so only it answers
    // 201.
    for (int64_t i = 0; i < writes; ++i)
      b.applied[i]->reply = WrittenReply(outcome.version - writes + 1 + i, outcome.created && i == 0);
    // A text above the limit isn't kept, as it would push out every other copy and then itself.
    if (b.text.size() <= kMaxRemembered) {
      std::lock_guard lock(b.stripe->mutex);
      auto& kept = b.stripe->remembered;
      // Take removed the old copy of this key and no other batch runs in the stripe, so a key
      // isn't held twice.
      kept.emplace_back(b.key, StoredDocument{std::move(b.text), outcome.version});
      size_t bytes = 0;
      for (auto& [key, document] : kept) bytes += document.json.size();
      // New copies go in at the back, so the oldest are dropped first, until both the count and
      // the total size fit.
      while (kept.size() > kRememberedPerStripe || bytes > kMaxRemembered) {
        bytes -= kept.front().second.json.size();
        kept.erase(kept.begin());
      }
    }
    return Step::Done;
  }
  // A write that failed on a remembered copy shows only that the copy was old, so no client is
  // told it lost; all open jobs are judged again on a fresh read.
  if (b.guess) return Step::Again;
  // Another process wrote first. A client that named a version (or absence) has lost the race;
  // the others are judged again against the new document.
  std::vector<Job*> still;
  // Jobs refused in this attempt are still open too, and their refusal was decided on a document
  // now replaced, so it is cleared.
  for (Job* j : b.open) {
    j->reply.reset();
    if (j->precondition.kind == Precondition::Kind::Version)
      j->reply = Error(412, "the document has changed (version mismatch)");
    else if (j->precondition.kind == Precondition::Kind::Absent)
      j->reply = Error(412, "the document already exists");
    else
      still.push_back(j);
  }
  // The jobs left out keep their 412 and aren't judged again.
  b.open = std::move(still);
  return Step::Again;
}

// Gives 503 to the jobs still unanswered after the last attempt, so a blocking Write always finds
// a reply to return.
void DocumentService::GiveUp(Batch& b) {
  for (Job* j : b.open)
    if (!j->reply) j->reply = Error(503, "the document is too busy; try again");
}

}  // namespace server
