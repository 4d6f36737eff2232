// GET /play/...: the game built for the browser, from --web-root: index.html, game.js, game.wasm,
// game.data, and the pictures the page fetches when a level needs them (assets/Images/...). A
// name is at most four plain segments, none empty or with a leading dot, so nothing outside the
// folder can be named. Each file carries an ETag and "no-cache", so a repeat visit
// costs one 304 per file; a FILE.gz beside a file (made by the build) is sent to a browser that
// takes gzip.
#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <sstream>

#include "server/Routes.h"

namespace server {
namespace {

bool ValidWebName(const std::string& name) {
  if (name.empty() || name.size() > 256) return false;
  int segments = 0;
  for (size_t start = 0; start <= name.size(); ++segments) {
    const size_t end = std::min(name.find('/', start), name.size());
    if (end == start || name[start] == '.' || segments == 4) return false;
    for (size_t i = start; i < end; ++i) {
      const char c = name[i];
      if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-' || c == '_')) return false;
    }
    start = end + 1;
  }
  return true;
}

std::string_view WebContentType(std::string_view name) {
  auto ends = [&](std::string_view suffix) {
    return name.size() >= suffix.size() && name.substr(name.size() - suffix.size()) == suffix;
  };
  if (ends(".html")) return "text/html; charset=utf-8";
  if (ends(".js")) return "text/javascript; charset=utf-8";
  if (ends(".wasm")) return "application/wasm";
  if (ends(".json")) return "application/json";
  if (ends(".png")) return "image/png";
  if (ends(".svg")) return "image/svg+xml";
  if (ends(".css")) return "text/css; charset=utf-8";
  return "application/octet-stream";
}

bool AcceptsGzip(const Request& req) {
  const std::string* accept = req.Header("Accept-Encoding");
  if (!accept) return false;
  std::istringstream list(*accept);
  std::string item;
  while (std::getline(list, item, ',')) {
    const size_t start = item.find_first_not_of(" \t");
    if (start == std::string::npos) continue;
    item = item.substr(start);
    if (item.rfind("gzip", 0) == 0 && (item.size() == 4 || item[4] == ';' || item[4] == ' ')) {
      // "gzip;q=0" turns it down.
      return item.find("q=0") == std::string::npos || item.find("q=0.") != std::string::npos;
    }
  }
  return false;
}

bool ReadWhole(const std::string& path, std::string& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  out.assign((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return in.good() || in.eof();
}

void WebFile(const ServerConfig& config, const Request& req, Response& res) {
  const std::string name = req.rest.empty() ? "index.html" : req.rest;
  res.SetHeader("X-Content-Type-Options", "nosniff");
  if (!ValidWebName(name) || (name.size() > 3 && name.substr(name.size() - 3) == ".gz"))
    return res.Error(404, "no such file");
  const std::string path = config.webRoot + "/" + name;
  struct stat st {};
  if (stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return res.Error(404, "no such file");
  // The compressed copy only while it is as new as the file it was made from.
  struct stat gz {};
  const bool gzip = AcceptsGzip(req) && stat((path + ".gz").c_str(), &gz) == 0 && S_ISREG(gz.st_mode) &&
                    gz.st_mtime >= st.st_mtime;
  std::ostringstream tag;
  tag << '"' << std::hex << st.st_size << '-' << st.st_mtime << (gzip ? "-gz" : "") << '"';
  res.SetHeader("ETag", tag.str());
  res.SetHeader("Cache-Control", "no-cache");
  res.SetHeader("Vary", "Accept-Encoding");
  if (const std::string* match = req.Header("If-None-Match"); match && *match == tag.str()) {
    res.status = 304;
    return;
  }
  std::string bytes;
  if (!ReadWhole(gzip ? path + ".gz" : path, bytes)) return res.Error(500, "the file cannot be read");
  if (gzip) res.SetHeader("Content-Encoding", "gzip");
  res.Send(200, std::move(bytes), std::string(WebContentType(name)));
}

}  // namespace

void AddWebRoutes(Router& router, RouteContext& context) {
  const ServerConfig& config = context.config;
  if (config.webRoot.empty()) return;
  router.Add("GET", "/play", [](const Request& req, Response& res) {
    res.SetHeader("Location", "/play/" + (req.query.empty() ? std::string() : "?" + req.query));
    res.Send(301, "", "text/plain; charset=utf-8");
  }, Runs::OnNetworkThread);
  router.Add("GET", "/play/*", [&config](const Request& req, Response& res) { WebFile(config, req, res); });
}

}  // namespace server
