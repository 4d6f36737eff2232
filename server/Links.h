// The rules of the short-link service that need no store: what a creation request must hold,
// which long links it may point at, how codes look, and the page a short link opens.
#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace server {

enum class CodeKind { Unguessable, Short };
inline constexpr size_t kUnguessableCodeLength = 16;
inline constexpr size_t kShortCodeLength = 6;
inline constexpr size_t kMaxLongLinkLength = 2048;

struct LinkRequest {
  std::string longLink;
  CodeKind kind = CodeKind::Unguessable;
};

// {"long": URL, "suffix": "UNGUESSABLE" | "SHORT"} (suffix optional). On failure `error` is a
// sentence for the client.
std::optional<LinkRequest> ParseLinkRequest(std::string_view body, std::string& error);

// True when `link` is an http(s) address at or below `base` ("https://host[:port][/path]", no
// trailing slash): the same scheme and host, and then the end, '/', '?' or '#'. Only printable
// ASCII without spaces or backslashes passes, so no browser can read another host into it.
bool IsLinkUnder(std::string_view link, std::string_view base);

// A code as this service makes them (letters, digits, '-', '_', 1 to 64 of them).
bool ValidCode(std::string_view code);

// Every byte but A-Z a-z 0-9 - . _ ~ as %XX.
std::string PercentEncode(std::string_view text);
// & < > " ' as entities, for text and attribute values alike.
std::string HtmlEscape(std::string_view text);

// The page of a short link: it opens the game ("zintora://open?link=" and the long link) and
// shows the long link to copy.
// `webPlay`: the server also serves the game for the browser, and the page offers it.
std::string LinkPage(std::string_view longLink, bool webPlay = false);
std::string UnknownLinkPage();

}  // namespace server
