#include "platform/web/WebServices.h"

#include <emscripten.h>

namespace web {
namespace {

EM_JS(void, zintora_web_copy, (const char* text), {
  const value = UTF8ToString(text);
  if (navigator.clipboard && navigator.clipboard.writeText) navigator.clipboard.writeText(value).catch(() => {});
});

// Returns 1 when the browser's share sheet was asked.
EM_JS(int, zintora_web_share, (const char* text, const char* url), {
  if (!navigator.share) return 0;
  navigator.share({text: UTF8ToString(text), url: UTF8ToString(url)}).catch(() => {});
  return 1;
});

EM_JS(void, zintora_web_open, (const char* url), {
  const target = UTF8ToString(url);
  // Only web addresses: a javascript: or data: address would run in the page.
  if (target.startsWith('http:' + '/' + '/') || target.startsWith('https:' + '/' + '/')) window.open(target, '_blank', 'noopener');
});

}  // namespace

void WebClipboard::SetText(const std::string& text) {
  text_ = text;
  zintora_web_copy(text.c_str());
}

void WebShareSheet::Share(const std::string& text, const std::string& url, const std::string&, const std::string&) {
  if (zintora_web_share(text.c_str(), url.c_str())) return;
  clipboard_->SetText(url.empty() ? text : text + " " + url);
  if (shared_) shared_();
}

void WebOpener::OpenUrl(const std::string& url) { zintora_web_open(url.c_str()); }

}  // namespace web

// The desktop services' small file and randomness helpers, for the browser's file system: the
// reminders' file, where the desktop keeps them, is not part of this build.
#include <unistd.h>

#include <cstdio>
#include <fstream>

namespace desktop {

bool WriteFileAtomically(const std::string& path, const std::string& bytes) {
  const std::string temp = path + ".tmp";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), std::streamsize(bytes.size()));
    out.flush();
    if (!out) {
      std::remove(temp.c_str());
      return false;
    }
  }
  if (std::rename(temp.c_str(), path.c_str()) != 0) {
    std::remove(temp.c_str());
    return false;
  }
  return true;
}

}  // namespace desktop

// The browser's crypto.getRandomValues, through getentropy (at most 256 bytes a call).
extern "C" ssize_t getrandom(void* buffer, size_t length, unsigned int) {
  size_t done = 0;
  while (done < length) {
    const size_t part = length - done < 256 ? length - done : 256;
    if (getentropy(static_cast<char*>(buffer) + done, part) != 0) return done ? ssize_t(done) : -1;
    done += part;
  }
  return ssize_t(length);
}
