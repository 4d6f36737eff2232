/*
 * Checks what a short-link request asks for and builds the pages a short link answers with. A
 * creation request goes through ParseLinkRequest, which judges only its shape, and then
 * IsLinkUnder, which judges the address; the code of a visit passes ValidCode before any lookup.
 * Both pages are put together by Page, which inserts its arguments unescaped, so LinkPage has to
 * encode the stored link first. Nothing here keeps state between calls.
 */
#include "server/Links.h"

#include "server/Documents.h"
#include "server/RandomText.h"

namespace server {
namespace {

// Inline because the route's Content-Security-Policy lets in only inline styles; a linked
// stylesheet or a script would be blocked.
constexpr const char kStyle[] =
    "<style>body{font-family:sans-serif;max-width:32em;margin:2em auto;padding:0 1em;line-height:1.5;"
    "color:#222;text-align:center}h1{color:#3562cc}.open{display:inline-block;padding:.8em 1.6em;"
    "border-radius:.6em;background:#3562cc;color:#fff;font-weight:bold;text-decoration:none}"
    ".link{word-break:break-all;background:#f1f3f8;padding:.6em;border-radius:.4em;user-select:all}</style>";

std::string Page(std::string_view head, std::string_view body) {
  std::string page =
      "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\">"
      "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\"><title>Zintora</title>";
  page.append(head).append(kStyle).append("</head><body><h1>Zintora</h1>\n").append(body).append("</body></html>\n");
  return page;
}

}  // namespace

std::optional<LinkRequest> ParseLinkRequest(std::string_view body, std::string& error) {
  auto doc = ParseObject(body, error);
  if (!doc) return std::nullopt;
  LinkRequest request;
  const engine::json::Value* link = engine::json::Member(*doc, "long");
  if (!link || !link->IsString()) {
    error = "the body needs \"long\", the address to shorten";
    return std::nullopt;
  }
  request.longLink.assign(link->GetString(), link->GetStringLength());
  if (const engine::json::Value* suffix = engine::json::Member(*doc, "suffix")) {
    // A suffix that is not a string becomes an empty view, which matches neither word and so gets
    // the same error as an unknown one; a missing suffix keeps the Unguessable default.
    std::string_view text = suffix->IsString() ? std::string_view(suffix->GetString(), suffix->GetStringLength())
                                               : std::string_view();
    if (text == "SHORT") {
      request.kind = CodeKind::Short;
    } else if (text != "UNGUESSABLE") {
      error = "\"suffix\" must be \"UNGUESSABLE\" or \"SHORT\"";
      return std::nullopt;
    }
  }
  return request;
}

bool IsLinkUnder(std::string_view link, std::string_view base) {
  if (base.rfind("http://", 0) != 0 && base.rfind("https://", 0) != 0) return false;
  if (link.size() > kMaxLongLinkLength || link.rfind(base, 0) != 0) return false;
  // Where char is signed, bytes from 0x80 up are negative and fail the first test; where it is
  // unsigned they fail the second. Non-ASCII is refused either way.
  for (char ch : link)
    if (ch <= 0x20 || ch >= 0x7f || ch == '\\') return false;
  if (link.size() == base.size()) return true;
  char next = link[base.size()];
  // Anything else would extend the host ("https://game.example.org.elsewhere") or put the base
  // in front of another one as a user name ("https://game.example.org@elsewhere").
  return next == '/' || next == '?' || next == '#';
}

bool ValidCode(std::string_view code) { return !code.empty() && code.size() <= 64 && IsRandomAlphabet(code); }

std::string PercentEncode(std::string_view text) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size() * 3);
  for (unsigned char ch : text) {
    bool plain = (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z') || (ch >= '0' && ch <= '9') || ch == '-' ||
                 ch == '.' || ch == '_' || ch == '~';
    if (plain) {
      out.push_back(static_cast<char>(ch));
    } else {
      out.push_back('%');
      // The unsigned ch keeps both indexes within 0 to 15: '/' is 0x2F and becomes %2F.
      out.push_back(kHex[ch >> 4]);
      out.push_back(kHex[ch & 15]);
    }
  }
  return out;
}

std::string HtmlEscape(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char ch : text) {
    switch (ch) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&#39;"; break;
      default: out.push_back(ch);
    }
  }
  return out;
}

std::string LinkPage(std::string_view longLink, bool webPlay) {
  // Percent-encoding comes first so that the whole link stays one query value: "?a=1&b=2" becomes
  // "%3Fa%3D1%26b%3D2", whose '&' can no longer end it. Escaping then fits the result into the
  // attributes below.
  const std::string open = HtmlEscape("zintora://open?link=" + PercentEncode(longLink));
  const std::string shown = HtmlEscape(longLink);
  std::string head = "<meta http-equiv=\"refresh\" content=\"0; url=" + open + "\">";
  const std::string play =
      webPlay ? "<p><a class=\"open\" href=\"" + HtmlEscape("/play/?link=" + PercentEncode(longLink)) +
                    "\">Play in the browser</a></p>\n"
              : std::string();
  std::string body = "<p>You are invited to play Zintora, the logo quiz.</p>\n<p><a class=\"open\" href=\"" + open +
                     "\">Open in Zintora</a></p>\n" + play + "<p>If the game does not open, copy this link into it:</p>\n"
                     "<p class=\"link\"><code>" +
                     shown + "</code></p>\n";
  return Page(head, body);
}

std::string UnknownLinkPage() { return Page("", "<p>This link is not known. Ask your friend for a new one.</p>\n"); }

}  // namespace server
