#include "server/Router.h"

#include <exception>

#include "engine/Console.h"
#include "server/DocumentService.h"
#include "server/Metrics.h"

namespace server {
namespace {

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

int HexValue(char ch) {
  if (ch >= '0' && ch <= '9') return ch - '0';
  if (ch >= 'a' && ch <= 'f') return ch - 'a' + 10;
  if (ch >= 'A' && ch <= 'F') return ch - 'A' + 10;
  return -1;
}

}  // namespace

bool PercentDecode(std::string_view text, std::string& out, bool plusIsSpace) {
  out.clear();
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    char ch = text[i];
    if (ch == '%') {
      int hi = i + 1 < text.size() ? HexValue(text[i + 1]) : -1;
      int lo = i + 2 < text.size() ? HexValue(text[i + 2]) : -1;
      if (hi < 0 || lo < 0) return false;
      out.push_back(static_cast<char>(hi * 16 + lo));
      i += 2;
    } else if (ch == '+' && plusIsSpace) {
      out.push_back(' ');
    } else {
      out.push_back(ch);
    }
  }
  return true;
}

std::string ForLog(std::string_view text) {
  std::string out;
  out.reserve(std::min<size_t>(text.size(), 200));
  for (char ch : text.substr(0, 200)) out.push_back(ch >= 0x20 && ch < 0x7f ? ch : '?');
  if (text.size() > 200) out += "...";
  return out;
}

const std::string* Request::Header(std::string_view name) const {
  for (const auto& [k, v] : headers)
    if (EqualsIgnoreCase(k, name)) return &v;
  return nullptr;
}

std::string Request::HeaderOr(std::string_view name, std::string fallback) const {
  const std::string* v = Header(name);
  return v ? *v : std::move(fallback);
}

std::string Request::QueryParam(std::string_view name) const {
  std::string_view q = query;
  while (!q.empty()) {
    size_t amp = q.find('&');
    std::string_view pair = q.substr(0, amp);
    q = amp == std::string_view::npos ? std::string_view() : q.substr(amp + 1);
    size_t eq = pair.find('=');
    std::string key, value;
    if (!PercentDecode(pair.substr(0, eq), key, true) || key != name) continue;
    if (eq != std::string_view::npos && !PercentDecode(pair.substr(eq + 1), value, true)) return {};
    return value;
  }
  return {};
}

void Response::SetHeader(std::string name, std::string value) {
  for (auto& [k, v] : headers) {
    if (EqualsIgnoreCase(k, name)) {
      v = std::move(value);
      return;
    }
  }
  headers.emplace_back(std::move(name), std::move(value));
}

void Response::Send(int code, std::string content, std::string type) {
  status = code;
  body = std::move(content);
  contentType = std::move(type);
}

void Response::Error(int code, std::string_view message) { Send(code, ErrorBody(message), "application/json"); }

void Router::Add(std::string method, std::string path, Handler handler, Runs runs) {
  Route r;
  r.method = std::move(method);
  r.prefix = !path.empty() && path.back() == '*';
  if (r.prefix) path.pop_back();
  r.path = std::move(path);
  r.handler = std::move(handler);
  r.runs = runs;
  routes_.push_back(std::move(r));
}

void Router::Add(std::string method, std::string path, Handler handler, NonBlockingHandler first) {
  Add(std::move(method), std::move(path), std::move(handler), Runs::OnWorkers);
  routes_.back().first = std::move(first);
}

void Router::HideInLog(std::string prefix) { hidden_.push_back(std::move(prefix)); }

void Router::SetCallerCheck(CallerCheck check, CallerCheckFirst first) {
  callerCheck_ = std::move(check);
  callerCheckFirst_ = std::move(first);
}

const Router::Route* Router::Find(Request& req, Response& res) const {
  std::string method = req.method == "HEAD" ? "GET" : req.method;
  const Route* best = nullptr;
  bool pathKnown = false;
  std::string allow;
  auto matches = [&](const Route& r) {
    return r.prefix ? req.path.compare(0, r.path.size(), r.path) == 0 : req.path == r.path;
  };
  // The longest path decides which methods the address has.
  size_t longest = 0;
  for (const auto& r : routes_)
    if (matches(r)) longest = std::max(longest, r.path.size() + (r.prefix ? 0 : 1));
  for (const auto& r : routes_) {
    if (!matches(r) || r.path.size() + (r.prefix ? 0 : 1) != longest) continue;
    pathKnown = true;
    if (allow.find(r.method) == std::string::npos) allow += (allow.empty() ? "" : ", ") + r.method;
    if (r.method == method && !best) best = &r;
  }
  if (best) {
    req.rest = best->prefix ? req.path.substr(best->path.size()) : std::string();
    return best;
  }
  if (pathKnown) {
    res.SetHeader("Allow", allow);
    res.Error(405, "this address does not take " + ForLog(req.method) + "; it takes " + allow);
  } else {
    res.Error(404, "not found");
  }
  return nullptr;
}

Response Router::StoreFailure(std::string_view what) {
  engine::Console::Error("request failed: " + std::string(what));
  CountStoreError();
  Response res;
  res.Error(503, "the store is not available");
  return res;
}

void Router::Run(const Route& route, Request& req, Response& res) const {
  try {
    if (route.runs == Runs::OnWorkers && callerCheck_ && !callerCheck_(req, res)) return;
    route.handler(req, res);
  } catch (const std::exception& e) {
    res = StoreFailure(e.what());
  } catch (...) {
    res = StoreFailure("unknown failure");
  }
}

bool Router::TryFirst(const Route& route, Request& req, Answer& answer) const {
  if (!route.first) return false;
  if (callerCheck_ && !callerCheckFirst_) return false;
  try {
    if (callerCheckFirst_) {
      Response refused;
      const std::optional<bool> passed = callerCheckFirst_(req, refused);
      if (!passed) return false;
      if (!*passed) {
        answer(std::move(refused));
        return true;
      }
    }
    return route.first(req, answer);
  } catch (const std::exception& e) {
    if (answer) answer(StoreFailure(e.what()));
  } catch (...) {
    if (answer) answer(StoreFailure("unknown failure"));
  }
  return true;
}

void Router::Handle(Request& req, Response& res) const {
  if (const Route* r = Find(req, res)) Run(*r, req, res);
}

std::string Router::LogPath(std::string_view path) const {
  for (const auto& prefix : hidden_)
    if (path.size() > prefix.size() && path.compare(0, prefix.size(), prefix) == 0) return prefix + "*";
  return ForLog(path);
}

}  // namespace server
