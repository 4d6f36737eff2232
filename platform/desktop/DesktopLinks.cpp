/*
 * Handles links in both directions: it checks incoming invitation links and asks the server to
 * make short ones. An incoming address is reduced to a web link with a single id, held until a
 * handler exists, then posted to the main thread. Setting the handler and opening a link may
 * therefore come in either order. A short link request ends in a callback with the address, or
 * with false and an empty string.
 */
#include "platform/desktop/DesktopLinks.h"

#include "engine/Console.h"
#include "engine/Json.h"
#include "engine/MainThread.h"
#include "engine/Services.h"
#include "engine/Utf8.h"

namespace desktop {
namespace {

constexpr size_t kMaxAnswerBytes = 64 * 1024;
constexpr size_t kShownCharacters = 120;
constexpr std::string_view kScheme = "zintora://";

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Percent-decoding; none for a broken escape.
std::optional<std::string> Decode(std::string_view s) {
  std::string out;
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] != '%') {
      out.push_back(s[i]);
      continue;
    }
    // A broken or cut escape gives -1 for a digit, so "%4" at the end fails the whole text. "%2F"
    // gives 2 * 16 + 15 = 47, a slash. A plus sign stays a plus sign.
    const int hi = i + 1 < s.size() ? HexDigit(s[i + 1]) : -1, lo = i + 2 < s.size() ? HexDigit(s[i + 2]) : -1;
    if (hi < 0 || lo < 0) return std::nullopt;
    out.push_back(static_cast<char>(hi * 16 + lo));
    i += 2;
  }
  return out;
}

// The decoded value of `key` in a query ("a=1&b=2"), if present once or more (the first counts).
std::optional<std::string> QueryValue(std::string_view query, std::string_view key) {
  while (!query.empty()) {
    const size_t amp = query.find('&');
    std::string_view pair = query.substr(0, amp);
    // The "=" must follow the key at once: for "udid", the pairs "udid" and "udidx=1" are passed
    // over, while "udid=" gives an empty value. If the first match has a broken escape the result
    // is none, and no later pair is tried.
    if (pair.size() > key.size() && pair.substr(0, key.size()) == key && pair[key.size()] == '=')
      return Decode(pair.substr(key.size() + 1));
    if (amp == std::string_view::npos) break;
    query.remove_prefix(amp + 1);
  }
  return std::nullopt;
}

// The address comes from outside the program, so the log gets a shortened, printable form.
std::string Shown(const std::string& url) { return engine::utf8::Printable(url, kShownCharacters); }

}  // namespace

DesktopLinks::DesktopLinks(std::string serverBase, DeviceCredentials device, std::string webBase,
                           std::shared_ptr<engine::IHttp> http, double timeoutSeconds)
    : serverBase_(std::move(serverBase)), device_(std::move(device)), webBase_(std::move(webBase)),
      http_(std::move(http)), timeoutSeconds_(timeoutSeconds) {
  while (!serverBase_.empty() && serverBase_.back() == '/') serverBase_.pop_back();
  while (!webBase_.empty() && webBase_.back() == '/') webBase_.pop_back();
}

std::optional<std::string> DesktopLinks::InvitationLink(const std::string& url, const std::string& webBaseIn,
                                                        std::string* why) {
  // Each reason is a clause without a full stop, because Open sets it into the middle of its
  // warning.
  auto fail = [why](const char* reason) -> std::optional<std::string> {
    if (why) *why = reason;
    return std::nullopt;
  };
  std::string webBase = webBaseIn;
  while (!webBase.empty() && webBase.back() == '/') webBase.pop_back();
  std::string link = url;
  if (link.rfind(kScheme, 0) == 0) {
    const size_t q = link.find('?');
    if (link.compare(kScheme.size(), 4, "open") != 0 || q != kScheme.size() + 4)
      return fail("it is not a zintora://open address");
    auto inner = QueryValue(std::string_view(link).substr(q + 1), "link");
    if (!inner) return fail("its \"link\" parameter is missing or badly escaped");
    // Unwrapped just once: a zintora address inside another one fails the web address check below.
    link = *inner;
  }
  if (link.rfind("http://", 0) != 0 && link.rfind("https://", 0) != 0) return fail("it is not a web address");
  // The base must end where a path or query begins. With a base ending in "/play", "/play?udid=1"
  // goes on but "/player?udid=1" is refused.
  if (webBase.empty() || link.compare(0, webBase.size(), webBase) != 0 ||
      (link.size() > webBase.size() && link[webBase.size()] != '/' && link[webBase.size()] != '?'))
    return fail("it does not lead to the game's web page");
  const size_t q = link.find('?', webBase.size());
  if (q == std::string::npos) return fail("it carries no \"udid\"");
  const size_t hash = link.find('#', q);
  // The fragment is cut off before the search, so "?udid=abc#top" gives "abc" and not "abc#top".
  auto udid = QueryValue(std::string_view(link).substr(q + 1, hash == std::string::npos ? std::string::npos : hash - q - 1),
                         "udid");
  if (!udid) return fail("it carries no \"udid\"");
  // This check is also what allows the id to go into the new link without escaping.
  if (!engine::IsPlainId(*udid)) return fail("its \"udid\" is not a plain device id");
  return webBase + "/?udid=" + *udid;
}

bool DesktopLinks::Open(const std::string& url) {
  std::string why;
  auto link = InvitationLink(url, webBase_, &why);
  if (!link) {
    engine::Console::Warning("The link " + Shown(url) + " is ignored: " + why + ".");
    return false;
  }
  // Holds one link: a second one opened before there is a handler replaces the first. True means
  // that the link was accepted, not that it has been delivered.
  pending_ = *link;
  Deliver();
  return true;
}

void DesktopLinks::SetLinkReceivedHandler(std::function<void(const std::string& url)> handler) {
  // A link opened earlier is delivered now. Setting an empty handler leaves it waiting for the
  // next one.
  handler_ = std::move(handler);
  Deliver();
}

void DesktopLinks::Deliver() {
  // The task takes its own copy of the handler and empties pending_, so a link is posted once and
  // goes to the handler set at that moment, even if another follows before the task runs.
  if (!handler_ || pending_.empty()) return;
  // Posted, as a platform's event arrives: never inside the caller's own call.
  engine::MainThread::Post([handler = handler_, url = std::exchange(pending_, std::string())] { handler(url); });
}

void DesktopLinks::CreateShortLink(const engine::ShortLinkRequest& request,
                                   std::function<void(bool ok, const std::string& shortUrl)> done) {
  engine::json::Writer body;
  body.StartObject().Key("long").String(request.longLink);
  body.Key("suffix").String(request.unguessable ? "UNGUESSABLE" : "SHORT").EndObject();
  engine::HttpRequest r;
  r.method = "POST";
  r.url = serverBase_ + "/v1/links";
  r.body = body.Take();
  r.timeoutSeconds = timeoutSeconds_;
  r.maxBodyBytes = kMaxAnswerBytes;
  r.headers["Content-Type"] = "application/json";
  engine::IHttp& client = http_ ? *http_ : engine::Http::Client();
  // Captures only `done`, not this object, which may be gone when the answer arrives.
  device_.Send(client, std::move(r), [done = std::move(done)](const engine::HttpResponse& response) {
    // The checks run from transport to status to content, and each failure fills `why` and leaves
    // shortUrl empty. `doc` stays in scope for the later branches, which are reached only when it
    // is an object.
    std::string shortUrl, why;
    if (response.networkError) {
      why = response.error.empty() ? "the server did not answer" : response.error;
    } else if (response.status != 201 && response.status != 200) {
      why = "the server answered " + std::to_string(response.status);
      if (auto doc = engine::json::Parse(response.body))
        if (auto message = engine::json::GetString(*doc, "error"))
          if (auto shown = engine::utf8::Printable(*message, 80); !shown.empty()) why += ": " + shown;
    } else if (auto doc = engine::json::Parse(response.body); !doc || !doc->IsObject()) {
      why = "the server's answer is not a JSON object";
    } else if (auto s = engine::json::GetString(*doc, "short");
               !s || (s->rfind("http://", 0) != 0 && s->rfind("https://", 0) != 0)) {
      why = "the server's answer has no short web address";
    } else {
      shortUrl = *s;
    }
    if (!why.empty()) engine::Console::Warning("No short link was made: " + why + ".");
    // Called after success and failure alike. An accepted address starts with http, so a non-empty
    // string is enough to tell success.
    if (done) done(!shortUrl.empty(), shortUrl);
  });
}

}  // namespace desktop
