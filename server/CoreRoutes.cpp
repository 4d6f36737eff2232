// The small routes: server time, reachability, the country lookup and the image files.
#include <sys/stat.h>

#include <ctime>
#include <fstream>
#include <sstream>

#include "server/HttpServer.h"
#include "server/Images.h"
#include "server/Routes.h"

namespace server {
namespace {

constexpr const char* kText = "text/plain; charset=utf-8";

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

// gmtime_r fills the local tm, so handlers on different threads don't share the static buffer of
// gmtime. In the C locale, 0 gives "Thu, 01 Jan 1970 00:00:00 GMT".
std::string HttpDate(time_t t) {
  std::tm tm{};
  gmtime_r(&t, &tm);
  char buf[64];
  std::strftime(buf, sizeof buf, "%a, %d %b %Y %H:%M:%S GMT", &tm);
  return buf;
}

void Country(const ServerConfig& config, const Request& req, Response& res) {
  res.SetHeader("Cache-Control", "no-store");
  // An empty configured key closes the route to everyone, so an empty key in the query can't match
  // it.
  if (config.countryKey.empty() || !ConstantTimeEquals(req.QueryParam("key"), config.countryKey))
    return res.Error(403, "the key is not valid");
  auto code = ResolveCountry(config.countries, req.remoteAddress, req.HeaderOr("X-Country"),
                             req.viaTrustedProxy || config.testTrustXCountry, config.defaultCountry);
  if (!code) return res.Error(404, "the country of this address is not known");
  res.Send(200, *code, kText);
}

void Image(const ServerConfig& config, const Request& req, Response& res) {
  const std::string& name = req.rest;
  // The name is checked before it becomes part of a path, and before the directory setting, so a
  // bad name gets 400 even when no directory is set.
  if (!ValidImageName(name)) return res.Error(400, "the image name is not acceptable");
  if (config.imagesDir.empty()) return res.Error(404, "no such image");
  std::string path = config.imagesDir + "/" + name;
  struct stat st {};
  if (stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return res.Error(404, "no such image");

  // Made from the size and modification time alone, so no content is read for it: 4096 bytes
  // changed at 1700000000 give "1000-6553f100".
  std::ostringstream tag;
  tag << '"' << std::hex << st.st_size << '-' << st.st_mtime << '"';
  res.SetHeader("ETag", tag.str());
  res.SetHeader("Last-Modified", HttpDate(st.st_mtime));
  res.SetHeader("Cache-Control", "public, max-age=86400");
  res.SetHeader("X-Content-Type-Options", "nosniff");
  // One tag, equal character for character, gives 304; a list, * or a W/ tag falls through to the
  // full answer. The headers are set above, so the 304 carries them too.
  if (const std::string* match = req.Header("If-None-Match"); match && Trim(*match) == tag.str()) {
    res.status = 304;
    return;
  }
  std::ifstream in(path, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // A file that went away after the stat, or can't be opened, ends here: a failed open sets
  // failbit but not eofbit.
  if (!in.good() && !in.eof()) return res.Error(500, "the image cannot be read");
  res.Send(200, std::move(bytes), std::string(ImageContentType(name)));
}

}  // namespace

// The lambdas hold a reference to the config, so it must outlive the router.
void AddCoreRoutes(Router& router, RouteContext& context) {
  const ServerConfig& config = context.config;
  router.Add("GET", "/get_time", [](const Request&, Response& res) {
    res.SetHeader("Cache-Control", "no-store");
    res.Send(200, std::to_string(static_cast<long long>(std::time(nullptr))), kText);
  }, Runs::OnNetworkThread);
  router.Add("GET", "/ping", [](const Request&, Response& res) {
    res.SetHeader("Cache-Control", "no-store");
    res.Send(200, "ok", kText);
  }, Runs::OnNetworkThread);
  auto country = [&config](const Request& req, Response& res) { Country(config, req, res); };
  router.Add("GET", "/country", country, Runs::OnNetworkThread);
  router.Add("GET", "/country/", country, Runs::OnNetworkThread);
  // Runs::OnNetworkThread is left out here because this handler reads the disk, which can block.
  router.Add("GET", "/images/*", [&config](const Request& req, Response& res) { Image(config, req, res); });
}

}  // namespace server
