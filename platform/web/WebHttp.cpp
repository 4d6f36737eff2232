// Web requests in the browser: the page's fetch() does the transfer, so the requests go to the
// page's own server (no cross-origin rules in the way) and nothing blocks the one thread the
// browser build has. Each answer is handed to the main-thread queue like the desktop client's.
#include <emscripten.h>

#include <cstdint>
#include <cstdlib>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "engine/Http.h"
#include "engine/MainThread.h"

namespace {

// What the C++ side keeps while the page fetches. Only the integer id goes to JavaScript, and the
// answer finds its callback again by it.
struct Pending {
  engine::HttpCallback callback;
  size_t maxBodyBytes = engine::kDefaultMaxBodyBytes;
};
std::map<int, Pending>& InFlight() {
  static std::map<int, Pending> pending;
  return pending;
}
int nextId = 1;

// Packs the headers as name:value lines, which the script splits again; an entry that would break
// this form is left out and the others still go.
std::string HeaderLines(const engine::HttpHeaders& headers) {
  std::string out;
  for (const auto& [name, value] : headers) {
    // A line break would start a header of its own.
    if (name.find_first_of("\r\n:") != std::string::npos || value.find_first_of("\r\n") != std::string::npos) continue;
    out += name + ":" + value + "\n";
  }
  return out;
}

// Starts the transfer and returns without waiting. Strings and body are copied out of C++ memory
// during the call, since the caller's buffers need not last until the fetch settles. finish places
// the answer in C++ memory, calls zintora_web_fetch_done and then frees it, so that function has
// to copy what it keeps.
EM_JS(void, zintora_web_fetch, (int id, const char* method, const char* url, const char* headerLines,
                                const uint8_t* body, int bodyLength, int timeoutMs, int maxBytes), {
  const init = {method: UTF8ToString(method), headers: {}, credentials: "same-origin", cache: "no-store"};
  for (const line of UTF8ToString(headerLines).split("\n")) {
    // The first colon ends the name: HeaderLines dropped names that hold one, while a value may
    // contain more.
    const colon = line.indexOf(":");
    if (colon > 0) init.headers[line.slice(0, colon)] = line.slice(colon + 1);
  }
  if (bodyLength > 0) init.body = HEAPU8.slice(body, body + bodyLength);
  const controller = new AbortController();
  init.signal = controller.signal;
  let timedOut = false;
  // 0: no time limit, as for the desktop's client (the pictures are fetched so).
  const timer = timeoutMs > 0 ? setTimeout(() => { timedOut = true; controller.abort(); }, timeoutMs) : 0;
  const target = UTF8ToString(url);
  const finish = (status, bytes, headers, error, flags) => {
    if (timer) clearTimeout(timer);
    const n = bytes ? bytes.length : 0;
    const ptr = _malloc(n + 1);
    if (n) HEAPU8.set(bytes, ptr);
    const h = allocateUTF8(headers);
    const e = allocateUTF8(error);
    _zintora_web_fetch_done(id, status, ptr, n, h, e, flags);
    _free(ptr); _free(h); _free(e);
    if (Module.zintoraWake) Module.zintoraWake();
  };
  fetch(target, init).then(async (response) => {
    let headers = "";
    response.headers.forEach((value, name) => { headers += name + ":" + value + "\n"; });
    const reader = response.body ? response.body.getReader() : null;
    const parts = [];
    let total = 0;
    while (reader) {
      const {done, value} = await reader.read();
      if (done) break;
      // Counted before the piece is kept: with a limit of 10, pieces of 6 and 5 bytes make 11 and
      // the answer is refused, while exactly 10 passes.
      total += value.length;
      if (total > maxBytes) { controller.abort(); finish(0, null, "", "the answer is larger than " + maxBytes + " bytes", 4); return; }
      parts.push(value);
    }
    const all = new Uint8Array(total);
    let at = 0;
    for (const p of parts) { all.set(p, at); at += p.length; }
    finish(response.status, all, headers, "", 0);
  }).catch((err) => {
    finish(0, null, "", timedOut ? "the request timed out" : String(err && err.message || err), timedOut ? 2 : 1);
  });
});

class WebHttp final : public engine::IHttp {
 public:
  void Send(engine::HttpRequest request, engine::HttpCallback callback) override {
    const int id = nextId++;
    // The entry stays until zintora_web_fetch_done takes it out.
    InFlight()[id] = Pending{std::move(callback), request.maxBodyBytes};
    const std::string headers = HeaderLines(request.headers);
    zintora_web_fetch(id, request.method.c_str(), request.url.c_str(), headers.c_str(),
                      reinterpret_cast<const uint8_t*>(request.body.data()), int(request.body.size()),
                      int(request.timeoutSeconds * 1000), int(request.maxBodyBytes));
  }
};

std::shared_ptr<engine::IHttp>& Installed() {
  static std::shared_ptr<engine::IHttp> installed;
  return installed;
}

}  // namespace

// flags: 1 network failure, 2 timed out, 4 too large.
extern "C" EMSCRIPTEN_KEEPALIVE void zintora_web_fetch_done(int id, int status, const char* body, int length,
                                                            const char* headers, const char* error, int flags) {
  auto it = InFlight().find(id);
  // An id already answered is ignored, so a callback is queued at most once.
  if (it == InFlight().end()) return;
  Pending pending = std::move(it->second);
  InFlight().erase(it);
  engine::HttpResponse r;
  r.status = status;
  // Flags of 0 go with any HTTP status, so a 404 is no network error; 2 sets networkError and
  // timedOut, 4 sets networkError and tooLarge.
  r.networkError = flags != 0;
  r.timedOut = (flags & 2) != 0;
  r.tooLarge = (flags & 4) != 0;
  r.error = error;
  if (!r.networkError) r.body.assign(body, size_t(length));
  std::string lines(headers);
  size_t start = 0;
  // For "a:b\n" the line ends at 3 and start moves to 4, the size, which ends the loop.
  while (start < lines.size()) {
    size_t end = lines.find('\n', start);
    if (end == std::string::npos) end = lines.size();
    const std::string line = lines.substr(start, end - start);
    const size_t colon = line.find(':');
    if (colon != std::string::npos) r.headers[line.substr(0, colon)] = line.substr(colon + 1);
    start = end + 1;
  }
  // Queued and not called here, so the callback does not run inside the page's fetch handler. The
  // task owns its copy of the answer, because the page frees the buffers right after this returns.
  engine::MainThread::Post([callback = std::move(pending.callback), r = std::move(r)] {
    if (callback) callback(r);
  });
}

namespace engine {

std::shared_ptr<IHttp> MakeCurlHttp() { return std::make_shared<WebHttp>(); }
void StopCurlClients() {}

// Makes the default client at first use, unless Set put one in before.
IHttp& Http::Client() {
  if (!Installed()) Installed() = MakeCurlHttp();
  return *Installed();
}

// Null brings back a new default client. Requests under way in a replaced WebHttp still get their
// answers, since their entries live in InFlight and not in the client.
void Http::Set(std::shared_ptr<IHttp> http) { Installed() = http ? std::move(http) : MakeCurlHttp(); }

}  // namespace engine
