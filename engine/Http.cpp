// The libcurl client: one worker thread drives curl's multi interface; Send only queues and wakes
// it. Destroying the client drops what is in flight without calling back (the callers' objects
// may already be gone at that point), so a callback runs at most once and only for a finished
// transfer.
//
// libcurl is opened when the first client is made, not linked: it brings some thirty libraries
// (TLS, LDAP, Kerberos, SSH, ...) whose loading and symbol binding would cost every start of the
// game before main. It is opened and initialised on the thread that makes the client, before the
// worker starts, and every worker is ended at exit before the TLS library's own clean-up runs:
// a worker still inside curl_global_init, or in a transfer, while exit() tears the TLS library
// down crashes or hangs the process.
#include "engine/Http.h"

#include <curl/curl.h>
#include <dlfcn.h>

#include <algorithm>
#include <cctype>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/MainThread.h"

namespace engine {
namespace {

// The functions of libcurl this client calls, from the library opened at run time.
struct Curl {
  decltype(&curl_global_init) global_init = nullptr;
  decltype(&curl_version_info) version_info = nullptr;
  decltype(&curl_easy_init) easy_init = nullptr;
  decltype(&curl_easy_setopt) easy_setopt = nullptr;
  decltype(&curl_easy_getinfo) easy_getinfo = nullptr;
  decltype(&curl_easy_cleanup) easy_cleanup = nullptr;
  decltype(&curl_easy_strerror) easy_strerror = nullptr;
  decltype(&curl_slist_append) slist_append = nullptr;
  decltype(&curl_slist_free_all) slist_free_all = nullptr;
  decltype(&curl_multi_init) multi_init = nullptr;
  decltype(&curl_multi_setopt) multi_setopt = nullptr;
  decltype(&curl_multi_add_handle) multi_add_handle = nullptr;
  decltype(&curl_multi_remove_handle) multi_remove_handle = nullptr;
  decltype(&curl_multi_perform) multi_perform = nullptr;
  decltype(&curl_multi_info_read) multi_info_read = nullptr;
  decltype(&curl_multi_poll) multi_poll = nullptr;
  decltype(&curl_multi_wakeup) multi_wakeup = nullptr;
  decltype(&curl_multi_cleanup) multi_cleanup = nullptr;
  decltype(&curl_url) url = nullptr;
  decltype(&curl_url_set) url_set = nullptr;
  decltype(&curl_url_get) url_get = nullptr;
  decltype(&curl_url_cleanup) url_cleanup = nullptr;
  decltype(&curl_free) free = nullptr;
  std::string error;  // why the library is not usable; empty when it is
};

// Opens libcurl once for the process (by the soname the build linked against before, so the
// system's library search finds it as the dynamic linker would) and initialises it.
const Curl& TheCurl() {
  static const Curl curl = [] {
    Curl c;
    void* lib = dlopen("libcurl.so.4", RTLD_NOW | RTLD_LOCAL);
    if (!lib) {
      const char* why = dlerror();
      c.error = std::string("The web client library could not be loaded (") + (why ? why : "libcurl.so.4") + ").";
      return c;
    }
    bool missing = false;
    auto bind = [&](auto& fn, const char* name) {
      fn = reinterpret_cast<std::remove_reference_t<decltype(fn)>>(dlsym(lib, name));
      if (!fn) missing = true;
    };
    bind(c.global_init, "curl_global_init");
    bind(c.version_info, "curl_version_info");
    bind(c.easy_init, "curl_easy_init");
    bind(c.easy_setopt, "curl_easy_setopt");
    bind(c.easy_getinfo, "curl_easy_getinfo");
    bind(c.easy_cleanup, "curl_easy_cleanup");
    bind(c.easy_strerror, "curl_easy_strerror");
    bind(c.slist_append, "curl_slist_append");
    bind(c.slist_free_all, "curl_slist_free_all");
    bind(c.multi_init, "curl_multi_init");
    bind(c.multi_setopt, "curl_multi_setopt");
    bind(c.multi_add_handle, "curl_multi_add_handle");
    bind(c.multi_remove_handle, "curl_multi_remove_handle");
    bind(c.multi_perform, "curl_multi_perform");
    bind(c.multi_info_read, "curl_multi_info_read");
    bind(c.multi_poll, "curl_multi_poll");
    bind(c.multi_wakeup, "curl_multi_wakeup");
    bind(c.multi_cleanup, "curl_multi_cleanup");
    bind(c.url, "curl_url");
    bind(c.url_set, "curl_url_set");
    bind(c.url_get, "curl_url_get");
    bind(c.url_cleanup, "curl_url_cleanup");
    bind(c.free, "curl_free");
    // Options this client sets (the protocol lists) need a library at least as new as its headers.
    if (missing || c.version_info(CURLVERSION_NOW)->version_num < LIBCURL_VERSION_NUM) {
      c = Curl{};
      c.error = "The web client library is older than " LIBCURL_VERSION " or incomplete.";
      return c;
    }
    if (c.global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
      c = Curl{};
      c.error = "The web client library could not be initialised.";
    }
    return c;
  }();
  return curl;
}

std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

std::string Trim(std::string_view s) {
  size_t b = 0, e = s.size();
  while (b < e && (s[b] == ' ' || s[b] == '\t')) ++b;
  while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t' || s[e - 1] == '\r' || s[e - 1] == '\n')) --e;
  return std::string(s.substr(b, e - b));
}

// HTTP token characters: a method or header name outside them would let a caller's string
// rewrite the request line.
bool IsToken(const std::string& s) {
  if (s.empty()) return false;
  for (unsigned char c : s) {
    if (std::isalnum(c)) continue;
    if (std::string_view("!#$%&'*+-.^_`|~").find(static_cast<char>(c)) == std::string_view::npos) return false;
  }
  return true;
}

bool HasLineBreak(const std::string& s) { return s.find_first_of("\r\n") != std::string::npos; }

// "scheme://host:port" of an address, as curl reads it (the default port filled in); empty when
// it does not read as one.
std::string Origin(const std::string& url) {
  const Curl& curl = TheCurl();
  CURLU* u = curl.url();
  if (!u) return {};
  std::string origin;
  if (curl.url_set(u, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK) {
    char *scheme = nullptr, *host = nullptr, *port = nullptr;
    if (curl.url_get(u, CURLUPART_SCHEME, &scheme, 0) == CURLUE_OK &&
        curl.url_get(u, CURLUPART_HOST, &host, 0) == CURLUE_OK &&
        curl.url_get(u, CURLUPART_PORT, &port, CURLU_DEFAULT_PORT) == CURLUE_OK)
      origin = Lower(scheme) + "://" + Lower(host) + ":" + port;
    curl.free(scheme);
    curl.free(host);
    curl.free(port);
  }
  curl.url_cleanup(u);
  return origin;
}

// The caller's headers that may follow a redirect to another origin: those that say what the
// body is or what answer is wanted. Any other (the device's id and secret, a push token,
// Authorization) was meant for the origin it was given for only.
bool GoesToAnyOrigin(const std::string& name) {
  const std::string n = Lower(name);
  return n == "content-type" || n == "accept" || n == "accept-language" || n == "user-agent" || n == "expect";
}

bool IsRedirect(int status) { return status == 301 || status == 302 || status == 303 || status == 307 || status == 308; }
constexpr int kMaxRedirects = 10;

std::string ErrorText(CURLcode code, const char* detail, double timeoutSeconds) {
  std::string text;
  switch (code) {
    case CURLE_OPERATION_TIMEDOUT: {
      char seconds[32];
      std::snprintf(seconds, sizeof seconds, "%g", timeoutSeconds);
      text = std::string("The request timed out after ") + seconds + " seconds";
      detail = nullptr;  // curl's text repeats the same in milliseconds
      break;
    }
    case CURLE_COULDNT_CONNECT:
      text = "Could not connect to the server";
      break;
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
      text = "Could not resolve the server's address";
      break;
    default:
      text = std::string("The request failed: ") + TheCurl().easy_strerror(code);
      break;
  }
  if (detail && *detail) text += std::string(" (") + Trim(detail) + ")";
  return text + ".";
}

std::string SizeText(size_t bytes) {
  if (bytes >= kMiB && bytes % kMiB == 0) return std::to_string(bytes / kMiB) + " MiB";
  if (bytes >= 1024 && bytes % 1024 == 0) return std::to_string(bytes / 1024) + " KiB";
  return std::to_string(bytes) + " bytes";
}

struct Transfer {
  HttpRequest request;
  HttpCallback callback;
  CURL* easy = nullptr;
  curl_slist* headerList = nullptr;
  HttpResponse response;
  std::string origin;  // of the address the caller gave
  int redirects = 0;
  size_t headerBytes = 0;
  bool headersTooLarge = false;
  char errorBuffer[CURL_ERROR_SIZE] = {};

  ~Transfer() { Release(); }
  void Release() {
    if (easy) TheCurl().easy_cleanup(easy);
    if (headerList) TheCurl().slist_free_all(headerList);
    easy = nullptr;
    headerList = nullptr;
  }
};

// Returning less than was handed over makes curl end the transfer with a write error.
size_t OnBody(char* data, size_t size, size_t count, void* user) {
  auto* t = static_cast<Transfer*>(user);
  const size_t n = size * count;
  if (n > t->request.maxBodyBytes - std::min(t->response.body.size(), t->request.maxBodyBytes)) {
    t->response.tooLarge = true;
    return 0;
  }
  t->response.body.append(data, n);
  return n;
}

size_t OnHeader(char* data, size_t size, size_t count, void* user) {
  auto* t = static_cast<Transfer*>(user);
  // Counted over every answer of a redirect chain, so endless redirects or headers stop too.
  t->headerBytes += size * count;
  if (t->headerBytes > kMaxHeaderBytes) {
    t->headersTooLarge = true;
    return 0;
  }
  const std::string_view line(data, size * count);
  if (line.starts_with("HTTP/")) {
    // A new status line (after a redirect or a 100 Continue): only the last answer's headers count.
    t->response.headers.clear();
    return size * count;
  }
  const size_t colon = line.find(':');
  if (colon == std::string_view::npos || colon == 0) return size * count;
  std::string name = Lower(Trim(line.substr(0, colon)));
  std::string value = Trim(line.substr(colon + 1));
  auto [it, inserted] = t->response.headers.try_emplace(name, value);
  if (!inserted) it->second += ", " + value;  // repeated headers combine as a list
  return size * count;
}

class CurlHttp;

// The clients whose worker runs, so that exit can end them all. Never destroyed: a client held
// by a static object goes after the statics made before it.
struct LiveClients {
  std::mutex mutex;
  std::vector<CurlHttp*> clients;
};
LiveClients& Live() {
  static auto* live = new LiveClients;
  return *live;
}
void StopLiveClients();

// Opens and initialises libcurl on the calling thread (once), then arranges for the workers to
// end at exit. atexit handlers run in reverse order, so this one, registered after
// curl_global_init (where the TLS library registers its clean-up), runs before that clean-up.
const Curl& OpenCurlHere() {
  static const bool registered = [] {
    TheCurl();
    std::atexit(StopLiveClients);
    return true;
  }();
  (void)registered;
  return TheCurl();
}

class CurlHttp final : public IHttp {
 public:
  // The worker makes the multi handle; requests sent before that queue.
  CurlHttp() {
    OpenCurlHere();
    {
      std::lock_guard lock(Live().mutex);
      Live().clients.push_back(this);
    }
    worker_ = std::thread([this] { Run(); });
  }

  ~CurlHttp() override {
    {
      std::lock_guard lock(Live().mutex);
      std::erase(Live().clients, this);
    }
    Stop();
  }

  // Ends the worker: what is in flight is dropped without callbacks, later requests are refused.
  void Stop() {
    CURLM* multi = nullptr;
    {
      std::lock_guard lock(mutex_);
      stopping_ = true;
      multi = multi_;
    }
    if (multi) TheCurl().multi_wakeup(multi);
    wake_.notify_all();
    std::lock_guard join(joinMutex_);
    if (!worker_.joinable()) return;
    worker_.join();
    // Here, not at the client's destruction, which may come after the libraries' clean-up.
    if (multi_) TheCurl().multi_cleanup(multi_);
    multi_ = nullptr;
  }

  void Send(HttpRequest request, HttpCallback callback) override {
    auto t = std::make_unique<Transfer>();
    t->request = std::move(request);
    t->callback = std::move(callback);
    CURLM* multi = nullptr;
    {
      std::lock_guard lock(mutex_);
      if (stopping_) return;
      queued_.push_back(std::move(t));
      multi = multi_;
    }
    if (multi) TheCurl().multi_wakeup(multi);
    else wake_.notify_one();
  }

 private:
  void Run() {
    const Curl& curl = TheCurl();
    CURLM* multi = curl.error.empty() ? curl.multi_init() : nullptr;
    // Like a browser: a few connections per server, reused; more parallel transfers queue. A small
    // threaded server would otherwise spend a worker on each idle keep-alive connection.
    if (multi) curl.multi_setopt(multi, CURLMOPT_MAX_HOST_CONNECTIONS, 6L);
    {
      std::lock_guard lock(mutex_);
      multi_ = multi;
    }
    if (!multi) return FailEverything(curl.error.empty() ? "The web client could not be started." : curl.error);

    std::vector<std::unique_ptr<Transfer>> active;
    for (;;) {
      std::deque<std::unique_ptr<Transfer>> incoming;
      {
        std::lock_guard lock(mutex_);
        if (stopping_) break;
        incoming.swap(queued_);
      }
      for (auto& t : incoming) {
        if (Start(*t)) active.push_back(std::move(t));
        else Finish(*t);
      }

      int running = 0;
      curl.multi_perform(multi, &running);
      int left = 0;
      while (CURLMsg* msg = curl.multi_info_read(multi, &left)) {
        if (msg->msg != CURLMSG_DONE) continue;
        auto it = std::find_if(active.begin(), active.end(),
                               [&](const auto& t) { return t->easy == msg->easy_handle; });
        if (it == active.end()) continue;
        const CURLcode result = msg->data.result;
        curl.multi_remove_handle(multi, (*it)->easy);
        const Hop hop = FollowRedirect(**it, result);
        if (hop == Hop::Next) continue;  // the same transfer, started again
        if (hop == Hop::Final) Complete(**it, result);
        Finish(**it);
        active.erase(it);
      }
      curl.multi_poll(multi, nullptr, 0, 1000, nullptr);
    }
    // Stopping: in-flight and queued requests are dropped without callbacks.
    for (auto& t : active) curl.multi_remove_handle(multi, t->easy);
  }

  // Without a usable library every request fails at once, saying why.
  void FailEverything(const std::string& why) {
    std::unique_lock lock(mutex_);
    for (;;) {
      wake_.wait(lock, [&] { return stopping_ || !queued_.empty(); });
      if (stopping_) return;
      std::deque<std::unique_ptr<Transfer>> incoming;
      incoming.swap(queued_);
      lock.unlock();
      for (auto& t : incoming) {
        t->response.networkError = true;
        t->response.error = why;
        Finish(*t);
      }
      lock.lock();
    }
  }

  // Sets up the transfer; false (with the response filled in) when it cannot even start.
  bool Start(Transfer& t) {
    const HttpRequest& r = t.request;
    auto fail = [&](std::string why) {
      t.response.networkError = true;
      t.response.error = std::move(why);
      return false;
    };
    if (!IsToken(r.method)) return fail("The request method \"" + r.method + "\" is not valid.");
    if (t.redirects == 0) t.origin = Origin(r.url);
    for (const auto& [name, value] : r.headers)
      if (!IsToken(name) || HasLineBreak(value)) return fail("The request header \"" + name + "\" is not valid.");

    const Curl& curl = TheCurl();
    t.easy = curl.easy_init();
    if (!t.easy) return fail("The request could not be created.");
    CURL* e = t.easy;
    curl.easy_setopt(e, CURLOPT_URL, r.url.c_str());
    curl.easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl.easy_setopt(e, CURLOPT_ERRORBUFFER, t.errorBuffer);
    // Addresses come from remote settings: only web protocols, on the first hop and after redirects.
    curl.easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    curl.easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    // Redirects are followed here, hop by hop (FollowRedirect), not by curl, which would send every
    // header to whatever host a redirect names.
    curl.easy_setopt(e, CURLOPT_FOLLOWLOCATION, 0L);
    curl.easy_setopt(e, CURLOPT_WRITEFUNCTION, OnBody);
    curl.easy_setopt(e, CURLOPT_WRITEDATA, &t);
    curl.easy_setopt(e, CURLOPT_HEADERFUNCTION, OnHeader);
    curl.easy_setopt(e, CURLOPT_HEADERDATA, &t);
    // A declared length over the limit fails before any of the body is read.
    curl.easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(r.maxBodyBytes));
    if (r.timeoutSeconds > 0)
      curl.easy_setopt(e, CURLOPT_TIMEOUT_MS, static_cast<long>(r.timeoutSeconds * 1000.0 + 0.5));

    // GET and HEAD carry no body; the other methods send theirs (possibly empty).
    if (r.method == "HEAD") {
      curl.easy_setopt(e, CURLOPT_NOBODY, 1L);
    } else if (r.method != "GET") {
      curl.easy_setopt(e, CURLOPT_POST, 1L);
      curl.easy_setopt(e, CURLOPT_POSTFIELDS, t.request.body.data());
      curl.easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(t.request.body.size()));
      if (r.method != "POST") curl.easy_setopt(e, CURLOPT_CUSTOMREQUEST, r.method.c_str());
    }

    bool hasExpect = false;
    for (const auto& [name, value] : r.headers) {
      if (Lower(name) == "expect") hasExpect = true;
      // "Name;" is curl's way to send a header with an empty value.
      const std::string line = value.empty() ? name + ";" : name + ": " + value;
      t.headerList = curl.slist_append(t.headerList, line.c_str());
    }
    // No "100 Continue" round trip for larger bodies unless the caller asks for it.
    if (!hasExpect) t.headerList = curl.slist_append(t.headerList, "Expect:");
    curl.easy_setopt(e, CURLOPT_HTTPHEADER, t.headerList);

    if (curl.multi_add_handle(multi_, e) != CURLM_OK) return fail("The request could not be started.");
    return true;
  }

  // After an answer that redirects, the request goes on to the new address (Next), with the
  // method a browser would use and, at another origin than the caller's, without the headers
  // that were meant for the caller's origin only. Failed: the next hop could not start, and the
  // transfer holds why.
  enum class Hop { Final, Next, Failed };
  Hop FollowRedirect(Transfer& t, CURLcode code) {
    if (code != CURLE_OK || t.response.tooLarge) return Hop::Final;
    const Curl& curl = TheCurl();
    long status = 0;
    curl.easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &status);
    char* location = nullptr;
    if (!IsRedirect(int(status)) || curl.easy_getinfo(t.easy, CURLINFO_REDIRECT_URL, &location) != CURLE_OK ||
        !location)
      return Hop::Final;
    HttpRequest& r = t.request;
    if (++t.redirects > kMaxRedirects) {
      t.response.networkError = true;
      t.response.error = ErrorText(CURLE_TOO_MANY_REDIRECTS, nullptr, r.timeoutSeconds);
      t.response.body.clear();
      t.response.headers.clear();
      return Hop::Failed;
    }
    r.url = location;  // absolute: curl resolved it against the address it answered for
    // 303 asks for a GET; 301 and 302 turn a POST into one, as curl and browsers do.
    if ((status == 303 && r.method != "HEAD") || ((status == 301 || status == 302) && r.method == "POST")) {
      r.method = "GET";
      r.body.clear();
    }
    if (Origin(r.url) != t.origin || t.origin.empty())
      std::erase_if(r.headers, [](const auto& header) { return !GoesToAnyOrigin(header.first); });
    t.response = HttpResponse();
    t.headersTooLarge = false;
    t.Release();
    return Start(t) ? Hop::Next : Hop::Failed;
  }

  void Complete(Transfer& t, CURLcode code) {
    HttpResponse& resp = t.response;
    if (code == CURLE_FILESIZE_EXCEEDED) resp.tooLarge = true;
    if (code == CURLE_OK && !resp.tooLarge) {
      long status = 0;
      TheCurl().easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &status);
      resp.status = static_cast<int>(status);
      return;
    }
    resp.networkError = true;
    resp.timedOut = code == CURLE_OPERATION_TIMEDOUT;
    resp.status = 0;
    resp.body.clear();
    resp.body.shrink_to_fit();
    resp.headers.clear();
    if (resp.tooLarge)
      resp.error = "The answer was larger than the limit of " + SizeText(t.request.maxBodyBytes) + ".";
    else if (t.headersTooLarge)
      resp.error = "The answer's headers were larger than the limit of " + SizeText(kMaxHeaderBytes) + ".";
    else
      resp.error = ErrorText(code, t.errorBuffer, t.request.timeoutSeconds);
  }

  void Finish(Transfer& t) {
    if (!t.callback) return;
    MainThread::Post([callback = std::move(t.callback), response = std::move(t.response)] {
      callback(response);
    });
  }

  CURLM* multi_ = nullptr;  // set once by the worker
  std::mutex mutex_;
  std::condition_variable wake_;  // requests for a worker without a library
  std::deque<std::unique_ptr<Transfer>> queued_;
  bool stopping_ = false;
  std::mutex joinMutex_;  // Stop may come from exit and from the destructor
  std::thread worker_;
};

// Held while stopping, so that no client is destroyed meanwhile.
void StopLiveClients() {
  std::lock_guard lock(Live().mutex);
  for (CurlHttp* client : Live().clients) client->Stop();
}

struct ClientSlot {
  std::mutex mutex;
  std::shared_ptr<IHttp> installed;
  std::shared_ptr<IHttp> curl;
};
ClientSlot& Slot() {
  static ClientSlot slot;
  return slot;
}

}  // namespace

std::shared_ptr<IHttp> MakeCurlHttp() { return std::make_shared<CurlHttp>(); }

void StopCurlClients() { StopLiveClients(); }

IHttp& Http::Client() {
  ClientSlot& s = Slot();
  std::lock_guard lock(s.mutex);
  if (s.installed) return *s.installed;
  if (!s.curl) s.curl = MakeCurlHttp();
  return *s.curl;
}

void Http::Set(std::shared_ptr<IHttp> http) {
  ClientSlot& s = Slot();
  std::lock_guard lock(s.mutex);
  s.installed = std::move(http);
}

}  // namespace engine
