/*
 * Turns game events into JSON and gets them to the server through one worker thread. A caller's
 * event goes into an inbox; the worker moves it to the queue, writes the queue to disk, then sends
 * a batch from its front. The HTTP callback only stores the answer and wakes the worker, so the
 * queue changes on that one thread. A single mutex guards the shared state and is released around
 * queue file writes. Construction must finish loading before the thread starts, and destruction
 * stops and joins it.
 */
#include "platform/desktop/DesktopAnalytics.h"

#include <sys/random.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>
#include <thread>

#include "engine/Console.h"
#include "engine/Files.h"
#include "engine/Json.h"
#include "game/analytics/EventTable.h"
#include "platform/desktop/DesktopNotifications.h"

namespace desktop {
namespace {

using Clock = std::chrono::steady_clock;

// Gives two characters per byte, so 16 bytes make the 32 characters HexId asks for. getrandom may
// deliver fewer bytes than requested, hence the loop; an error gives an empty string.
std::string RandomHex(size_t bytes) {
  std::string raw(bytes, '\0');
  size_t got = 0;
  while (got < bytes) {
    const ssize_t n = ::getrandom(raw.data() + got, bytes - got, 0);
    if (n <= 0) return {};
    got += size_t(n);
  }
  static const char* hex = "0123456789abcdef";
  std::string out;
  for (unsigned char c : raw) {
    out += hex[c >> 4];
    out += hex[c & 15];
  }
  return out;
}

// Exactly 32 lowercase digits, with no line end. Batch ids are pasted into JSON unescaped, so an
// id read from the file must pass this first.
bool HexId(const std::string& id) {
  return id.size() == 32 && std::all_of(id.begin(), id.end(), [](char c) {
           return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
         });
}

// At most `limit` bytes, cut before a character, not inside one.
std::string Clip(const std::string& text, size_t limit) {
  if (text.size() <= limit) return text;
  // text[end] is the first byte to be dropped. If it continues a UTF-8 character, the cut moves
  // back to that character's start: with limit 200 and a two-byte character at bytes 199 and 200,
  // end becomes 199 and the whole character goes.
  size_t end = limit;
  while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
  return text.substr(0, end);
}

}  // namespace

// The strings, clock, client and options are set before the worker starts and stay unchanged, so
// they are read without the mutex. The mutable rest needs it.
struct DesktopAnalytics::State {
  std::string url, queueFile, installId, version;
  std::function<int64_t()> now;
  std::shared_ptr<engine::IHttp> http;
  Options options;

  mutable std::mutex mutex;
  std::condition_variable wake;
  std::deque<std::string> inbox;  // events as JSON, handed by LogEvent
  std::deque<std::string> queue;  // what waits for the server, oldest first
  // The sum of the sizes of the entries in `queue`, without the inbox or the JSON around them;
  // whatever adds or removes an entry must adjust it.
  size_t bytes = 0;
  std::string batchId;            // the id of the queue's first `batchCount` events
  size_t batchCount = 0;
  // True from just before a send until the worker has handled its answer, so one batch at most is
  // awaited.
  bool inFlight = false;
  std::optional<engine::HttpResponse> answer;
  bool collection = false;
  // Empty until SetSharing is first called; Accepting treats that as off.
  std::optional<bool> sharing;
  // `clear` asks the worker to drop the queue and its file, `dirty` says the file is behind the
  // memory, and `stop` ends the loop.
  bool clear = false, dirty = false, stop = false;
  double backoff = 0;
  Clock::time_point nextTry{};
  std::thread worker;

  bool Accepting() const { return collection && sharing.value_or(false); }

  // Called by the constructor before the worker exists, so it takes no lock. A missing file leaves
  // the queue empty.
  void Load() {
    auto text = engine::Files::Get().ReadFile(queueFile);
    if (!text) return;
    auto doc = engine::json::Parse(*text);
    if (!doc || !doc->IsObject()) {
      engine::Console::Warning("The analytics queue could not be read; it starts empty.");
      return;
    }
    const auto* events = engine::json::Member(*doc, "events");
    if (events && events->IsArray())
      for (const auto& e : events->GetArray())
        if (e.IsObject()) {
          // Entries are kept as finished JSON text, which FileText and SendBatch join without
          // parsing again.
          queue.push_back(engine::json::Stringify(e));
          bytes += queue.back().size();
        }
    batchId = engine::json::GetString(*doc, "batch").value_or("");
    batchCount = static_cast<size_t>(std::max<int64_t>(0, engine::json::GetInt(*doc, "count").value_or(0)));
    // A stored batch counts only with a well-formed id and a count from 1 to the queue's size.
    // With 40 events and a count of 100 the batch is forgotten, but the events stay and go out
    // under a new id.
    if (!HexId(batchId) || batchCount == 0 || batchCount > queue.size()) batchId.clear(), batchCount = 0;
  }

  std::string FileText() const {
    std::string out = "{\"batch\":\"" + batchId + "\",\"count\":" + std::to_string(batchCount) + ",\"events\":[";
    for (size_t i = 0; i < queue.size(); ++i) out += (i ? "," : "") + queue[i];
    return out + "]}";
  }

  // Oldest first, but never the batch that may have reached the server already.
  void Bound() {
    // Entries before batchCount belong to the batch, so the one at batchCount is the oldest that
    // may go. With a batch of 100 and 10,001 events, entry 100 is dropped. The queue may stay over
    // its bounds when only the batch is left.
    while (queue.size() > batchCount && (queue.size() > options.maxEvents || bytes > options.maxBytes)) {
      bytes -= queue[batchCount].size();
      queue.erase(queue.begin() + static_cast<std::ptrdiff_t>(batchCount));
    }
  }

  // Each turn goes in a fixed order: clear, take the inbox, handle the answer, write, send, sleep.
  // The lock is held except during queue file writes and the wait.
  void Run() {
    std::unique_lock<std::mutex> lock(mutex);
    while (!stop) {
      // File writes happen on this same thread, so an older write cannot bring the file back after
      // its removal.
      if (clear) {
        clear = false;
        queue.clear();
        bytes = 0;
        batchId.clear();
        batchCount = 0;
        inbox.clear();
        dirty = false;
        engine::Files::Get().Remove(queueFile);
      }
      while (!inbox.empty()) {
        bytes += inbox.front().size();
        queue.push_back(std::move(inbox.front()));
        inbox.pop_front();
        dirty = true;
      }
      // Comes before the write so that a confirmed batch leaves the file in the same turn. No new
      // batch is chosen while one is in flight, so batchCount still describes the one sent, or is
      // 0 after a clear.
      if (answer) Answered(*answer), answer.reset(), inFlight = false;
      if (dirty) {
        Bound();
        // The text is copied under the lock, so callers can log while the disk works. After a
        // failed write the whole queue is written again at the next change or new batch.
        const std::string text = FileText();
        dirty = false;
        lock.unlock();
        const bool ok = WriteFileAtomically(queueFile, text);
        lock.lock();
        if (!ok) engine::Console::Warning("The analytics queue could not be written; it is kept in memory.");
        continue;  // take what came meanwhile before sending
      }
      if (!inFlight && !queue.empty() && Accepting() && Clock::now() >= nextTry) {
        SendBatch(lock);
        continue;
      }
      // Only a batch held back by the back-off needs a timed wait; otherwise a notification brings
      // the next work.
      if (!inFlight && !queue.empty() && Accepting())
        wake.wait_until(lock, nextTry);
      else
        wake.wait(lock);
    }
  }

  // A batch that already has an id is sent again with the same events and id. Only without one is
  // a new batch cut from the front of the queue.
  void SendBatch(std::unique_lock<std::mutex>& lock) {
    if (batchId.empty()) {
      size_t size = 0;
      batchCount = 0;
      // The first event is taken whatever its size, or an oversized one would block the queue.
      // With sizes 100,000, 90,000 and 10,000 the batch takes two: the third would make 200,000,
      // above the limit of 196,608.
      while (batchCount < queue.size() && batchCount < options.batchEvents &&
             (batchCount == 0 || size + queue[batchCount].size() <= kBatchBytes))
        size += queue[batchCount++].size();
      batchId = RandomHex(16);
      if (batchId.empty()) return;
      // The id reaches the disk before the batch leaves, so a restart resends it as the same.
      const std::string text = FileText();
      lock.unlock();
      WriteFileAtomically(queueFile, text);
      lock.lock();
      if (clear || stop || batchId.empty()) return;  // changed meanwhile: the loop decides again
    }
    // The ids are hex and need no escaping; the version comes from the caller, so the JSON writer
    // quotes it.
    std::string body = "{\"batch\":\"" + batchId + "\",\"install\":\"" + installId + "\",\"version\":";
    engine::json::Writer v;
    v.String(version);
    body += v.Take() + ",\"events\":[";
    for (size_t i = 0; i < batchCount; ++i) body += (i ? "," : "") + queue[i];
    body += "]}";
    engine::HttpRequest request;
    request.method = "POST";
    request.url = url + "/v1/events";
    request.body = std::move(body);
    request.headers = {{"Content-Type", "application/json"}};
    request.timeoutSeconds = 15;
    request.maxBodyBytes = 64 * 1024;
    inFlight = true;
    std::weak_ptr<State> weak = self;
    // The run's client at the moment of sending (null `http`), which the app may have replaced.
    engine::IHttp& client = http ? *http : engine::Http::Client();
    // The mutex is held during Send and the callback locks it too, so the client must not call
    // back from inside Send. The weak pointer lets an answer that comes after destruction find
    // nothing.
    client.Send(std::move(request), [weak](const engine::HttpResponse& res) {
      if (auto s = weak.lock()) {
        std::lock_guard<std::mutex> g(s->mutex);
        s->answer = res;
        s->wake.notify_all();
      }
    });
  }

  void Answered(const engine::HttpResponse& res) {
    // A refusal of the batch itself will not change when it is sent again: it goes.
    const bool refused = !res.networkError && (res.status == 400 || res.status == 413);
    if (res.Ok() || refused) {
      if (refused) engine::Console::Warning("The server refused a batch of analytics events (" + std::to_string(res.status) + ").");
      // After a clear this is 0, so a late answer removes nothing from events queued since.
      const size_t n = std::min(batchCount, queue.size());
      for (size_t i = 0; i < n; ++i) bytes -= queue[i].size();
      queue.erase(queue.begin(), queue.begin() + static_cast<std::ptrdiff_t>(n));
      batchId.clear();
      batchCount = 0;
      backoff = 0;
      nextTry = Clock::now();
      // Without this the file would keep the finished batch and a restart would send it again.
      dirty = true;
      return;
    }
    // With the default options the waits are 2, 4, 8 and so on to 256, then 300 seconds. The batch
    // keeps its id for the next attempt.
    backoff = backoff == 0 ? options.minBackoff : std::min(backoff * 2, options.maxBackoff);
    nextTry = Clock::now() + std::chrono::milliseconds(static_cast<int64_t>(backoff * 1000));
  }

  // Weak, because a shared pointer to itself would keep the state alive for ever.
  std::weak_ptr<State> self;
};

DesktopAnalytics::DesktopAnalytics(std::string baseUrl, std::string folder, std::string version,
                                   std::function<int64_t()> now, std::shared_ptr<engine::IHttp> http)
    : DesktopAnalytics(std::move(baseUrl), std::move(folder), std::move(version), std::move(now), std::move(http),
                       Options{}) {}

DesktopAnalytics::DesktopAnalytics(std::string baseUrl, std::string folder, std::string version,
                                   std::function<int64_t()> now, std::shared_ptr<engine::IHttp> http,
                                   const Options& options)
    : state_(std::make_shared<State>()) {
  auto& s = *state_;
  s.self = state_;
  while (!baseUrl.empty() && baseUrl.back() == '/') baseUrl.pop_back();
  s.url = std::move(baseUrl);
  s.queueFile = engine::Files::Join(folder, "analytics_queue.json");
  s.version = std::move(version);
  s.now = std::move(now);
  s.http = std::move(http);
  s.options = options;
  engine::Files::Get().CreateDirectories(folder);
  const std::string idFile = engine::Files::Join(folder, "analytics_id");
  auto id = engine::Files::Get().ReadFile(idFile);
  // An id file that is missing or not exactly 32 hex digits is replaced by a new id.
  if (id && HexId(*id)) {
    s.installId = *id;
  } else {
    s.installId = RandomHex(16);
    if (!WriteFileAtomically(idFile, s.installId))
      engine::Console::Warning("The analytics install id could not be kept; this run counts as a new install.");
  }
  s.Load();
  // A raw pointer is enough here: the destructor joins the thread before state_ is released.
  s.worker = std::thread([state = state_.get()] { state->Run(); });
}

DesktopAnalytics::~DesktopAnalytics() {
  {
    // Setting `stop` under the lock keeps the worker from missing it between its check and its
    // wait. The join waits for the step in hand, not for a server's answer.
    std::lock_guard<std::mutex> g(state_->mutex);
    state_->stop = true;
  }
  state_->wake.notify_all();
  state_->worker.join();
}

void DesktopAnalytics::LogEvent(const std::string& name, const std::vector<engine::AnalyticsParam>& params) {
  const auto* kind = zintora::events::FindEvent(name);
  if (!kind) return;  // not of the table: it would be refused anyway, and may say what it should not
  // The JSON is built before the lock is taken, so callers hold it only for the hand-over.
  engine::json::Writer w;
  w.StartObject().Key("name").String(name).Key("time").Int64(state_->now ? state_->now() : 0).Key("params").StartArray();
  for (const auto& p : params) {
    if (!zintora::events::HasParam(*kind, p.name)) continue;
    std::string value = p.value;
    if (name == zintora::events::kErrorWhileSaving && p.name == "from")
      value = std::string(zintora::events::SaveErrorKind(value));
    w.StartArray().String(p.name).String(Clip(value, kMaxValueBytes)).EndArray();
  }
  w.EndArray().EndObject();
  std::lock_guard<std::mutex> g(state_->mutex);
  // Checked under the same lock as the push, so a SetSharing(false) cannot slip in between. Events
  // logged while this is false are dropped, not kept for later.
  if (!state_->Accepting()) return;
  state_->inbox.push_back(w.Take());
  state_->wake.notify_all();
}

void DesktopAnalytics::SetSharing(bool on) {
  std::lock_guard<std::mutex> g(state_->mutex);
  // The flag stays set until the worker acts on it, so switching sharing on again at once does not
  // save the old events.
  if (!on) state_->clear = true;
  state_->sharing = on;
  state_->wake.notify_all();
}

void DesktopAnalytics::SetCollection(bool on) {
  std::lock_guard<std::mutex> g(state_->mutex);
  // Switching off stops new events and new sends but leaves the queue as it is.
  state_->collection = on;
  state_->wake.notify_all();
}

bool DesktopAnalytics::WaitIdle(double seconds, bool sent) {
  const auto until = Clock::now() + std::chrono::milliseconds(static_cast<int64_t>(seconds * 1000));
  while (Clock::now() < until) {
    {
      std::lock_guard<std::mutex> g(state_->mutex);
      const auto& s = *state_;
      // A batch waiting out its back-off counts as idle, because it cannot be sent now: after a
      // failed send this returns true although the queue still holds events.
      const bool taken = s.inbox.empty() && !s.dirty && !s.clear && !s.answer;
      const bool waiting = s.inFlight || (sent && !s.queue.empty() && s.Accepting() && Clock::now() >= s.nextTry);
      if (taken && !waiting) return true;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return false;
}

size_t DesktopAnalytics::Queued() const {
  std::lock_guard<std::mutex> g(state_->mutex);
  // Includes a batch in flight, which stays in the queue until it is answered.
  return state_->queue.size() + state_->inbox.size();
}

const std::string& DesktopAnalytics::InstallId() const { return state_->installId; }

}  // namespace desktop
