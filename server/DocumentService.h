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
// The stripe also keeps what its last write stored, so the next one starts without a read.
// Writes from other processes are caught by the compare-and-set: a stale copy fails it, and the
// queued writes are judged again on a fresh read.
#pragma once
#include <array>
#include <condition_variable>
#include <cstdint>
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

  DocumentReply Read(const Caller& caller, std::string_view collection, std::string_view document);
  // A read in two steps, for a reader that answers later: the refusal (access, name) before the
  // store is asked, if any; then the reply for what the store found.
  static std::optional<DocumentReply> RefuseRead(const Caller& caller, std::string_view collection,
                                                 std::string_view document);
  static DocumentReply ReadReply(std::optional<StoredDocument> stored);
  DocumentReply Write(const Caller& caller, std::string_view collection, std::string_view document,
                      std::string_view body, bool merge, Precondition precondition);

  // Tries before a write gives up under constant contention (from other processes).
  static constexpr int kMaxAttempts = 32;
  static constexpr size_t kStripes = 256;
  // Larger documents are not kept between writes, so the stripes hold a few MiB at most.
  static constexpr size_t kMaxRemembered = 16 * 1024;
  // Writes combined into one store write at most.
  static constexpr size_t kMaxCombined = 64;

 private:
  struct Job;
  struct Stripe {
    std::mutex mutex;
    std::condition_variable done;
    bool busy = false;                   // a write is being stored
    std::vector<Job*> queue;             // writes waiting, in arrival order
    std::string key;                     // collection '/' name of `last`
    std::optional<StoredDocument> last;  // what this process stored there last
  };
  // Applies the jobs (one document's) and fills in their replies; `remembered` may be stale.
  void Apply(const std::vector<Job*>& jobs, std::optional<StoredDocument> remembered, Stripe& stripe);

  Store& store_;
  std::array<Stripe, kStripes> stripes_;
};

std::string ErrorBody(std::string_view message);

// Reads If-Match / If-None-Match (null: absent). A version may be bare (7) or an entity tag
// ("7", W/"7"). On failure `error` says why, as a sentence for the client.
bool ReadPrecondition(const std::string* ifMatch, const std::string* ifNoneMatch, Precondition& out,
                      std::string& error);

}  // namespace server
