// Fake cloud document database: documents held in memory by (collection, document), each with
// a version that every write raises. Answers are posted to the main thread (they run on the
// next MainThread::Drain), as the real client's are. A test can make requests fault or be
// cancelled, or hold every answer until it releases them, to see what waits on what.
#pragma once
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/Services.h"

namespace fakes {

class FakeCloudDocuments final : public engine::ICloudDocuments {
 public:
  enum class Mode { Answer, Fault, Cancel };
  struct Request {
    std::string op;  // "get", "set", "set-if-version"
    std::string collection, document, json;
    bool merge = false;
  };

  void GetDocument(const std::string& collection, const std::string& document,
                   engine::DocumentCallback callback) override;
  void SetDocument(const std::string& collection, const std::string& document, const std::string& json, bool merge,
                   engine::WriteCallback callback) override;
  void SetDocumentIfVersion(const std::string& collection, const std::string& document, const std::string& json,
                            bool merge, int64_t expectedVersion, ConditionalCallback callback) override;

  // Stores a document directly (no request recorded).
  void Put(const std::string& collection, const std::string& document, const std::string& json);
  bool Has(const std::string& collection, const std::string& document) const;
  std::string Json(const std::string& collection, const std::string& document) const;
  void Erase(const std::string& collection, const std::string& document);

  // Held answers: posted to the main thread when released, in request order.
  size_t HeldCount() const { return held_.size(); }
  bool ReleaseOne();
  void ReleaseAll();

  Mode mode = Mode::Answer;          // how requests end
  bool faultWrites = false;          // writes fault while reads answer (reads from an offline cache)
  std::set<std::string> faultWritesOf;  // documents whose writes fault
  std::string faultMessage = "The cloud database is unreachable";
  bool holdAnswers = false;          // keep answers until released
  std::vector<Request> requests;     // every request, in order

 private:
  struct Stored {
    std::string json;
    int64_t version = 0;
  };
  using Key = std::pair<std::string, std::string>;
  void Answer(std::function<void()> call);
  std::string Merge(const std::string& base, const std::string& update) const;

  std::map<Key, Stored> docs_;
  std::deque<std::function<void()>> held_;
};

}  // namespace fakes
