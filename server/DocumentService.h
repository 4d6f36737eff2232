// The document operations behind /v1/documents: read, whole write and merge write, each checked
// against the access rules and the client's precondition. A write reads the stored document,
// builds the result, judges it, and stores it only if the version is still the one it read;
// when another write slipped in between, it starts over (or, for a client that named a version,
// reports the conflict). The answers carry HTTP status codes so the front stays thin.
//
// Writes to one document from this process never race each other: they queue on a stripe (a
// lock chosen by a hash of the document's key), and whichever gets the stripe applies every
// write queued for that document in arrival order, judging each against the result of the ones
// before, and stores the result in one compare-and-set that raises the version by their number.
// The stripe also keeps what the last writes to a few of its documents stored, so the next write
// to one of them starts without a read.
// Writes from other processes are caught by the compare-and-set: a stale copy fails it, and the
// queued writes are judged again on a fresh read.
//
// A write may also be made from a network loop through its LoopStore: it queues on the stripe
// alike, and a loop's write that leads stores its batch through that loop without blocking; the
// writes in it are answered on their own loops. Blocking writes and loop writes are batched
// apart, and the stripe serves them in arrival order.
#pragma once
#include <array>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "server/AccessRules.h"
#include "server/Store.h"

namespace server {

struct Precondition {
  enum class Kind { None, Exists, Absent, Version };  // none, If-Match: *, If-None-Match: *, If-Match: N
  Kind kind = Kind::None;
  int64_t version = 0;
};

struct DocumentReply {
  int status = 200;
  std::string body;     // the document, or {"error": ...} / {"version": N}
  int64_t version = 0;  // when the status is 200 or 201
};

class DocumentService {
 public:
  explicit DocumentService(Store& store) : store_(store) {}
  DocumentService(const DocumentService&) = delete;
  DocumentService& operator=(const DocumentService&) = delete;

  DocumentReply Read(const Caller& caller, std::string_view collection, std::string_view document);
  // A read in two steps, for a reader that answers later: the refusal (access, name) before the
  // store is asked, if any; then the reply for what the store found.
  static std::optional<DocumentReply> RefuseRead(const Caller& caller, std::string_view collection,
                                                 std::string_view document);
  static DocumentReply ReadReply(std::optional<StoredDocument> stored);
  DocumentReply Write(const Caller& caller, std::string_view collection, std::string_view document,
                      std::string_view body, bool merge, Precondition precondition);
  // The same without blocking, from the thread of `loop`, which `done` runs on (perhaps before
  // this returns). A non-null `error`: the store failed, as a StoreError would say.
  using Written = std::function<void(DocumentReply reply, const char* error)>;
  void Write(LoopStore& loop, Caller caller, std::string_view collection, std::string_view document,
             std::string body, bool merge, Precondition precondition, Written done);
  ~DocumentService();

  // Tries before a write gives up under constant contention (from other processes).
  static constexpr int kMaxAttempts = 32;
  static constexpr size_t kStripes = 256;
  // What a stripe keeps between writes: at most this many documents, of this many bytes in all
  // (so the stripes hold 8 MiB at most); a larger one is not kept.
  static constexpr size_t kRememberedPerStripe = 8;
  static constexpr size_t kMaxRemembered = 32 * 1024;
  // Writes combined into one store write at most.
  static constexpr size_t kMaxCombined = 64;

 private:
  struct Job;
  struct Batch;
  enum class Step { Done, Again, Store };
  struct Stripe {
    std::mutex mutex;
    std::condition_variable done;
    bool busy = false;                   // a write is being stored
    std::vector<Job*> queue;             // writes waiting, in arrival order
    // What this process stored last in a few documents (by collection '/' name), oldest first.
    std::vector<std::pair<std::string, StoredDocument>> remembered;
  };
  // Takes the queued jobs of one kind for the document `key` into a batch (under the lock).
  std::unique_ptr<Batch> Take(Stripe& stripe, const std::string& key, bool onLoop);
  // Applies a batch (one document's jobs) and fills in their replies, blocking on the store.
  void Apply(Batch& batch);
  // One attempt in steps: judge the open jobs against what is stored; after the store's answer
  // to the write that judgement asked for.
  Step Judge(Batch& batch, std::optional<StoredDocument> stored);
  Step Stored(Batch& batch, const WriteOutcome& outcome);
  static void GiveUp(Batch& batch);
  // The same without blocking, on `loop`.
  // A loop's write, its caller complete, onto its stripe.
  void Queue(LoopStore& loop, Caller caller, std::string_view collection, std::string_view document, std::string body,
             bool merge, Precondition precondition, std::optional<engine::json::Document> patch, Written done);
  void ApplyOnLoop(std::shared_ptr<Batch> batch, LoopStore& loop);
  void Judged(std::shared_ptr<Batch> batch, LoopStore& loop, Step step);
  void FinishOnLoop(std::shared_ptr<Batch> batch, LoopStore& loop, const char* error);
  // Leads the loop writes queued first on `stripe`, if nothing leads it (under its lock).
  void LeadOnLoop(Stripe& stripe, std::unique_lock<std::mutex>& lock, LoopStore& loop);
  // After a batch: hands the stripe to the writes waiting (under its lock).
  void Handover(Stripe& stripe, std::unique_lock<std::mutex>& lock, LoopStore* loop);

  Store& store_;
  std::array<Stripe, kStripes> stripes_;
};

std::string ErrorBody(std::string_view message);

// Reads If-Match / If-None-Match (null: absent). A version may be bare (7) or an entity tag
// ("7", W/"7"). On failure `error` says why, as a sentence for the client.
bool ReadPrecondition(const std::string* ifMatch, const std::string* ifNoneMatch, Precondition& out,
                      std::string& error);

}  // namespace server
