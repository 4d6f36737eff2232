#include "server/HttpServer.h"

#include <httplib.h>
#include <sys/stat.h>

#include <charconv>
#include <ctime>
#include <fstream>
#include <sstream>

#include "engine/Console.h"
#include "server/DocumentService.h"
#include "server/Documents.h"
#include "server/Images.h"

namespace server {

bool ConstantTimeEquals(std::string_view a, std::string_view b) {
  size_t n = std::max(a.size(), b.size());
  unsigned diff = a.size() != b.size() ? 1u : 0u;
  for (size_t i = 0; i < n; ++i) {
    unsigned char x = i < a.size() ? static_cast<unsigned char>(a[i]) : 0;
    unsigned char y = i < b.size() ? static_cast<unsigned char>(b[i]) : 0;
    diff |= static_cast<unsigned>(x ^ y);
  }
  return diff == 0;
}

namespace {

constexpr const char* kJson = "application/json";
constexpr const char* kText = "text/plain; charset=utf-8";

void SendError(httplib::Response& res, int status, std::string_view message) {
  res.status = status;
  res.set_content(ErrorBody(message), kJson);
}

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

// Reads If-Match / If-None-Match. A version may be bare (7) or an entity tag ("7", W/"7").
bool ReadPrecondition(const httplib::Request& req, Precondition& out, std::string& error) {
  bool hasMatch = req.has_header("If-Match"), hasNoneMatch = req.has_header("If-None-Match");
  if (hasMatch && hasNoneMatch) {
    error = "use If-Match or If-None-Match, not both";
    return false;
  }
  if (hasNoneMatch) {
    if (Trim(req.get_header_value("If-None-Match")) != "*") {
      error = "If-None-Match accepts only *";
      return false;
    }
    out.kind = Precondition::Kind::Absent;
    return true;
  }
  if (!hasMatch) return true;
  std::string raw = req.get_header_value("If-Match");
  std::string_view v = Trim(raw);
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

std::string HttpDate(time_t t) {
  std::tm tm{};
  gmtime_r(&t, &tm);
  char buf[64];
  std::strftime(buf, sizeof buf, "%a, %d %b %Y %H:%M:%S GMT", &tm);
  return buf;
}

// Printable ASCII only, so a crafted path cannot forge log lines.
std::string ForLog(std::string_view text) {
  std::string out;
  out.reserve(std::min<size_t>(text.size(), 200));
  for (char ch : text.substr(0, 200)) out.push_back(ch >= 0x20 && ch < 0x7f ? ch : '?');
  if (text.size() > 200) out += "...";
  return out;
}

std::string_view DefaultReason(int status) {
  switch (status) {
    case 400: return "bad request";
    case 404: return "not found";
    case 405: return "method not allowed";
    case 413: return "the body is too large";
    case 414: return "the address is too long";
    default: return "the request failed";
  }
}

}  // namespace

struct HttpServer::Impl {
  Impl(ServerConfig c, Store& s) : config(std::move(c)), store(s), documents(s) {}

  ServerConfig config;
  Store& store;
  DocumentService documents;
  httplib::Server http;

  void Routes();
  void Country(const httplib::Request& req, httplib::Response& res);
  void Image(const httplib::Request& req, httplib::Response& res);
  // False (and the answer set) when the caller presented a token that is not the admin token.
  bool ReadCaller(const httplib::Request& req, httplib::Response& res, Caller& caller);
  void Document(const httplib::Request& req, httplib::Response& res);
};

HttpServer::HttpServer(ServerConfig config, Store& store) : impl_(std::make_unique<Impl>(std::move(config), store)) {
  impl_->Routes();
}

HttpServer::~HttpServer() = default;

int HttpServer::Bind() {
  auto& c = impl_->config;
  if (c.port == 0) return impl_->http.bind_to_any_port(c.bind);
  return impl_->http.bind_to_port(c.bind, c.port) ? c.port : -1;
}

bool HttpServer::Run() { return impl_->http.listen_after_bind(); }

void HttpServer::Stop() { impl_->http.stop(); }

void HttpServer::Impl::Routes() {
  if (config.threads > 0) {
    size_t n = static_cast<size_t>(config.threads);
    http.new_task_queue = [n] { return new httplib::ThreadPool(n); };
  }
  http.set_payload_max_length(config.maxBodyBytes);
  http.set_keep_alive_max_count(1000);
  // Answers are small: without this, Nagle and delayed ACKs hold each one back ~40 ms.
  http.set_tcp_nodelay(true);

  http.Get("/get_time", [](const httplib::Request&, httplib::Response& res) {
    res.set_header("Cache-Control", "no-store");
    res.set_content(std::to_string(static_cast<long long>(std::time(nullptr))), kText);
  });
  http.Get("/ping", [](const httplib::Request&, httplib::Response& res) {
    res.set_header("Cache-Control", "no-store");
    res.set_content("ok", kText);
  });
  http.Get("/country/?", [this](const httplib::Request& req, httplib::Response& res) { Country(req, res); });
  http.Get(R"(/images/(.*))", [this](const httplib::Request& req, httplib::Response& res) { Image(req, res); });

  const std::string documentPath = R"(/v1/documents/([^/]+)/([^/]+))";
  auto document = [this](const httplib::Request& req, httplib::Response& res) { Document(req, res); };
  http.Get(documentPath, document);
  http.Put(documentPath, document);
  http.Patch(documentPath, document);
  auto notAllowed = [](const httplib::Request&, httplib::Response& res) {
    res.set_header("Allow", "GET, PUT, PATCH");
    SendError(res, 405, "documents are read with GET and written with PUT or PATCH");
  };
  http.Post(documentPath, notAllowed);
  http.Delete(documentPath, notAllowed);

  http.set_exception_handler([](const httplib::Request&, httplib::Response& res, std::exception_ptr ep) {
    std::string what = "unknown failure";
    try {
      std::rethrow_exception(ep);
    } catch (const std::exception& e) {
      what = e.what();
    } catch (...) {
    }
    engine::Console::Error("request failed: " + what);
    SendError(res, 503, "the store is not available");
  });
  // Errors raised by the library itself (no route, body too large) get the same JSON shape.
  http.set_error_handler([](const httplib::Request&, httplib::Response& res) {
    if (res.body.empty()) res.set_content(ErrorBody(DefaultReason(res.status)), kJson);
  });
  if (config.accessLog) {
    http.set_logger([](const httplib::Request& req, const httplib::Response& res) {
      std::ostringstream line;
      line << ForLog(req.remote_addr) << " " << ForLog(req.method) << " " << ForLog(req.path) << " "
           << res.status << " " << res.body.size();
      engine::Console::Log(line.str());
    });
  }
}

void HttpServer::Impl::Country(const httplib::Request& req, httplib::Response& res) {
  res.set_header("Cache-Control", "no-store");
  if (config.countryKey.empty() || !ConstantTimeEquals(req.get_param_value("key"), config.countryKey))
    return SendError(res, 403, "the key is not valid");
  auto code = ResolveCountry(config.countries, req.remote_addr, req.get_header_value("X-Country"), config.defaultCountry);
  if (!code) return SendError(res, 404, "the country of this address is not known");
  res.set_content(*code, kText);
}

void HttpServer::Impl::Image(const httplib::Request& req, httplib::Response& res) {
  std::string name = req.matches[1];
  if (!ValidImageName(name)) return SendError(res, 400, "the image name is not acceptable");
  if (config.imagesDir.empty()) return SendError(res, 404, "no such image");
  std::string path = config.imagesDir + "/" + name;
  struct stat st {};
  if (stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return SendError(res, 404, "no such image");

  std::ostringstream tag;
  tag << '"' << std::hex << st.st_size << '-' << st.st_mtime << '"';
  res.set_header("ETag", tag.str());
  res.set_header("Last-Modified", HttpDate(st.st_mtime));
  res.set_header("Cache-Control", "public, max-age=86400");
  res.set_header("X-Content-Type-Options", "nosniff");
  if (req.has_header("If-None-Match") && Trim(req.get_header_value("If-None-Match")) == tag.str()) {
    res.status = 304;
    return;
  }
  std::ifstream in(path, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (!in.good() && !in.eof()) return SendError(res, 500, "the image cannot be read");
  res.set_content(bytes, std::string(ImageContentType(name)));
}

bool HttpServer::Impl::ReadCaller(const httplib::Request& req, httplib::Response& res, Caller& caller) {
  if (req.has_header("Authorization")) {
    std::string auth = req.get_header_value("Authorization");
    constexpr std::string_view bearer = "Bearer ";
    bool ok = !config.adminToken.empty() && auth.size() > bearer.size() &&
              std::string_view(auth).substr(0, bearer.size()) == bearer &&
              ConstantTimeEquals(std::string_view(auth).substr(bearer.size()), config.adminToken);
    if (!ok) {
      SendError(res, 403, "the admin token is not valid");
      return false;
    }
    caller.admin = true;
  }
  if (req.has_header("X-Device-Id")) {
    caller.deviceId = req.get_header_value("X-Device-Id");
    if (!ValidName(caller.deviceId)) {
      SendError(res, 400, "the device id is not acceptable");
      return false;
    }
  }
  return true;
}

void HttpServer::Impl::Document(const httplib::Request& req, httplib::Response& res) {
  res.set_header("Cache-Control", "no-store");
  Caller caller;
  if (!ReadCaller(req, res, caller)) return;
  std::string collection = req.matches[1], name = req.matches[2];

  DocumentReply reply;
  if (req.method == "GET" || req.method == "HEAD") {
    reply = documents.Read(caller, collection, name);
  } else {
    Precondition precondition;
    std::string error;
    if (!ReadPrecondition(req, precondition, error)) return SendError(res, 400, error);
    reply = documents.Write(caller, collection, name, req.body, req.method == "PATCH", precondition);
  }
  res.status = reply.status;
  if (reply.status == 200 || reply.status == 201) {
    res.set_header("X-Version", std::to_string(reply.version));
    res.set_header("ETag", "\"" + std::to_string(reply.version) + "\"");
  }
  res.set_content(reply.body, kJson);
}

}  // namespace server
