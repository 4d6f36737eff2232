// GET /legal/terms-of-use and /legal/privacy-policy: two short pages of our own. An operator
// replaces either with a file of the same name plus ".html" in <data-dir>/legal/, read on each
// request, so an edit needs no restart.
#include <fstream>
#include <sstream>

#include "server/Routes.h"

namespace server {
namespace {

// Operator files go out under this type as well, so a replacement page has to be saved as UTF-8.
constexpr const char* kHtml = "text/html; charset=utf-8";

// Only the built-in pages carry this style, because Page() puts it inline. An operator's file is
// sent byte for byte and brings its own.
const char kStyle[] =
    "<style>body{font-family:sans-serif;max-width:40em;margin:2em auto;padding:0 1em;line-height:1.5;color:#222}"
    "h1{color:#3562cc}</style>";

// Title and body are inserted as HTML without escaping, so callers pass finished markup. The title
// appears twice, in the browser tab and as the heading.
std::string Page(const std::string& title, const std::string& body) {
  return "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\">"
         "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\"><title>" +
         title + "</title>" + kStyle + "</head><body><h1>" + title + "</h1>\n" + body + "</body></html>\n";
}

// The page is built on the first call and then kept. Initialising a function-local static is
// thread-safe in C++, and the returned reference stays valid until the program ends.
const std::string& TermsOfUse() {
  static const std::string page = Page("Zintora: terms of use",
      "<p>Zintora is a free logo quiz made as a hobby. You may play it for your own enjoyment.</p>\n"
      "<p>The brands, logos and names in the game are invented for the game. Any likeness to real ones is "
      "by chance.</p>\n"
      "<p>The game and this server are offered as they are, without any promise that they will always be "
      "available or free of faults. Progress, coins and rewards have no money value and cannot be exchanged.</p>\n"
      "<p>Please do not try to break, overload or misuse the server, and do not use it to harm other players.</p>\n"
      "<p>These terms may change with a new version of the game; the current text is always on this page.</p>\n"
      "<p>Questions: write to the person who runs this server.</p>\n");
  return page;
}

const std::string& PrivacyPolicy() {
  static const std::string page = Page("Zintora: privacy policy",
      "<p><strong>On your device</strong> the game keeps your progress (levels, coins, hints, settings and "
      "language) in its data folder. It stays there until you remove the game or its data.</p>\n"
      "<p><strong>The device id.</strong> The game makes a random id for your device. It is not linked to your "
      "name, e-mail or phone number. The game sends it to this server with invitations, the leaderboard and "
      "messages, so that they reach the right player.</p>\n"
      "<p><strong>On the server</strong> we keep what those features need: your invitation document (who "
      "you invited and who invited you), your leaderboard name and scores, and anonymous counts of how the "
      "game is used. The server's log notes the address, the page asked for and the answer for each request; "
      "it does not note your device id. The country lookup uses your network address and keeps nothing.</p>\n"
      "<p><strong>We do not sell your data</strong>, and we do not share it with advertisers or anyone else.</p>\n"
      "<p>To have your data removed, or to ask about it, write to the person who runs this server.</p>\n");
  return page;
}

// Both headers are set before the source is chosen, so they hold for either page. A file that is
// absent or cannot be opened falls back to builtIn. Browsers may keep a copy for 3600 seconds, so
// a reader can see an edit up to an hour late.
void Legal(const std::string& dataDir, const std::string& name, const std::string& builtIn, Response& res) {
  res.SetHeader("Cache-Control", "public, max-age=3600");
  res.SetHeader("X-Content-Type-Options", "nosniff");
  // With an empty dataDir the path would start at "/legal/" in the root of the file system, so the
  // lookup is skipped.
  if (!dataDir.empty()) {
    // The name is one of the two literals in AddLegalRoutes, not text from the request. Binary
    // mode keeps line endings as they are in the file.
    std::ifstream in(dataDir + "/legal/" + name + ".html", std::ios::binary);
    // Opening is the whole test: an empty file still counts as a replacement and gives an empty
    // page.
    if (in) {
      std::ostringstream text;
      text << in.rdbuf();
      return res.Send(200, text.str(), kHtml);
    }
  }
  res.Send(200, builtIn, kHtml);
}

}  // namespace

void AddLegalRoutes(Router& router, RouteContext& context) {
  // The handlers capture a reference to the configured string, not a copy, so the config behind
  // context must outlive the router.
  const std::string& dataDir = context.config.dataDir;
  router.Add("GET", "/legal/terms-of-use", [&dataDir](const Request&, Response& res) {
    Legal(dataDir, "terms-of-use", TermsOfUse(), res);
  });
  router.Add("GET", "/legal/privacy-policy", [&dataDir](const Request&, Response& res) {
    Legal(dataDir, "privacy-policy", PrivacyPolicy(), res);
  });
}

}  // namespace server
