/*
 * Reads and writes JSON documents on the server over HTTP and turns each response into a result
 * for the caller's callback. The methods share one request builder, and DeviceCredentials sends
 * what it builds. A read hands out the document's version, which a conditional write takes back to
 * detect a change made in between. Failures of either kind go through one function that words the
 * reason.
 */
#include "platform/desktop/DesktopCloudDocuments.h"

#include <charconv>

#include "engine/Json.h"
#include "engine/Utf8.h"

namespace desktop {
namespace {

// Keeps the characters that URLs leave unreserved and writes every other byte as % and two hex
// digits. A slash in a name must not start a new path segment: "a/b" becomes "a%2Fb". The unsigned
// type keeps bytes above 127 valid as indexes into the digits.
std::string Escape(const std::string& part) {
  static const char* hex = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : part) {
    bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
                 c == '_' || c == '.' || c == '~';
    if (plain) {
      out.push_back(static_cast<char>(c));
    } else {
      out.push_back('%');
      out.push_back(hex[c >> 4]);
      out.push_back(hex[c & 15]);
    }
  }
  return out;
}

// Why a request failed, as a sentence: the transport's reason, or the status and the server's
// own explanation when it gave one. That text is the server's and goes to the log: short, one
// line, nothing a terminal would act on.
std::string Failure(const engine::HttpResponse& r) {
  if (r.networkError) return r.error.empty() ? "The server did not answer." : r.error;
  std::string text = "The server answered " + std::to_string(r.status);
  // A body that is not JSON, or has no "error" text, leaves just the status: "The server answered
  // 503." With the error "too large" a 413 reads "The server answered 413: too large."
  if (auto doc = engine::json::Parse(r.body))
    if (auto message = engine::json::GetString(*doc, "error"))
      if (auto shown = engine::utf8::Printable(*message, kShownErrorCharacters); !shown.empty()) text += ": " + shown;
  return text + ".";
}

int64_t Version(const engine::HttpResponse& r) {
  auto it = r.headers.find("x-version");
  if (it == r.headers.end()) return 0;
  int64_t v = 0;
  // Parsing stops at the first character that is not a digit, so "12abc" gives 12. A missing
  // header, a value that starts with a quote or one that overflows gives 0, which
  // SetDocumentIfVersion takes to mean that no document exists yet.
  std::from_chars(it->second.data(), it->second.data() + it->second.size(), v);
  return v;
}

}  // namespace

DesktopCloudDocuments::DesktopCloudDocuments(std::string baseUrl, DeviceCredentials device,
                                             std::shared_ptr<engine::IHttp> http, double timeoutSeconds)
    : baseUrl_(std::move(baseUrl)), device_(std::move(device)), http_(std::move(http)),
      timeoutSeconds_(timeoutSeconds) {
  while (!baseUrl_.empty() && baseUrl_.back() == '/') baseUrl_.pop_back();
}

// Looked up for each request, so with a null http_ a replaced default client is used from the next
// request on.
engine::IHttp& DesktopCloudDocuments::Client() const { return http_ ? *http_ : engine::Http::Client(); }

std::string DesktopCloudDocuments::DocumentUrl(const std::string& collection, const std::string& document) const {
  return baseUrl_ + "/v1/documents/" + Escape(collection) + "/" + Escape(document);
}

engine::HttpRequest DesktopCloudDocuments::Request(std::string method, const std::string& collection,
                                                   const std::string& document) const {
  engine::HttpRequest r;
  r.method = std::move(method);
  r.url = DocumentUrl(collection, document);
  r.timeoutSeconds = timeoutSeconds_;
  return r;
}

void DesktopCloudDocuments::GetDocument(const std::string& collection, const std::string& document,
                                        engine::DocumentCallback callback) {
  engine::HttpRequest request = Request("GET", collection, document);
  request.maxBodyBytes = kMaxDocumentBytes;
  device_.Send(Client(), std::move(request), [callback = std::move(callback)](const engine::HttpResponse& r) {
    engine::DocumentResult result;
    if (r.Ok()) {
      result.exists = true;
      result.json = r.body;
      result.version = Version(r);
    } else if (!r.networkError && r.status == 404) {
      // A missing document is a normal answer: neither `exists` nor `faulted`. Callers can thus
      // tell it from a server that could not be reached.
      result.exists = false;
    } else {
      result.faulted = true;
      result.error = Failure(r);
    }
    if (callback) callback(result);
  });
}

void DesktopCloudDocuments::SetDocument(const std::string& collection, const std::string& document,
                                        const std::string& json, bool merge, engine::WriteCallback callback) {
  // No version header goes along, so this request does not ask the server to check whether the
  // document changed since it was read.
  engine::HttpRequest r = Request(merge ? "PATCH" : "PUT", collection, document);
  r.body = json;
  r.headers["Content-Type"] = "application/json";
  device_.Send(Client(), std::move(r), [callback = std::move(callback)](const engine::HttpResponse& response) {
    if (!callback) return;
    if (response.Ok()) callback(true, "");
    else callback(false, Failure(response));
  });
}

void DesktopCloudDocuments::SetDocumentIfVersion(const std::string& collection, const std::string& document,
                                                 const std::string& json, bool merge, int64_t expectedVersion,
                                                 ConditionalCallback callback) {
  engine::HttpRequest r = Request(merge ? "PATCH" : "PUT", collection, document);
  r.body = json;
  r.headers["Content-Type"] = "application/json";
  // Version 7 sends If-Match with "7", the quotes being part of the header's syntax, so the write
  // holds only if the document is still at 7. Version 0 sends If-None-Match with a star, so it
  // holds only if there is none.
  if (expectedVersion == 0) r.headers["If-None-Match"] = "*";
  else r.headers["If-Match"] = "\"" + std::to_string(expectedVersion) + "\"";
  device_.Send(Client(), std::move(r), [callback = std::move(callback)](const engine::HttpResponse& response) {
    if (!callback) return;
    if (response.Ok()) return callback(true, false, "");
    // A network error is not a conflict: the write may or may not have reached the server, so the
    // caller has to read again to know.
    bool conflict = !response.networkError && (response.status == 412 || response.status == 409);
    callback(false, conflict, Failure(response));
  });
}

}  // namespace desktop
