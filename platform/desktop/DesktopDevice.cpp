/*
 * Answers questions about the device from the environment, a small id file and callbacks for the
 * window. The language is settled once at construction, while the id is read or made at first use
 * and then cached. Server credentials are handed out only for addresses below the base given with
 * them.
 */
#include "platform/desktop/DesktopDevice.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <locale>
#include <set>
#include <random>
#include <sstream>

#include "engine/Files.h"

namespace desktop {

DesktopDevice::DesktopDevice(std::string idFile, std::string language, std::function<engine::Vec2()> screen,
                             std::function<engine::SafeArea()> safeArea)
    : idFile_(std::move(idFile)), screen_(std::move(screen)), safeArea_(std::move(safeArea)) {
  if (language.empty()) {
    // This is the order in which POSIX ranks the variables for messages; one that is set but empty
    // counts as unset.
    for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"})
      if (const char* v = std::getenv(var); v && *v) {
        language = v;
        break;
      }
  }
  language_ = LanguageName(language.empty() ? "en" : language);
}

std::string DesktopDevice::LanguageName(const std::string& in) {
  // Cuts region, encoding and modifier: "pt_BR.UTF-8" becomes "pt". Without a separator the whole
  // text is kept, so names pass as well.
  std::string code = in.substr(0, in.find_first_of("_.-@"));
  std::transform(code.begin(), code.end(), code.begin(), [](unsigned char c) { return std::tolower(c); });
  static const std::pair<const char*, const char*> names[] = {
      {"en", "English"}, {"he", "Hebrew"}, {"iw", "Hebrew"}, {"ar", "Arabic"}, {"ja", "Japanese"},
      {"jp", "Japanese"}, {"fr", "French"}, {"de", "German"}, {"es", "Spanish"}, {"it", "Italian"},
      {"pt", "Portuguese"}, {"ru", "Russian"}, {"pl", "Polish"}, {"zh", "Chinese"}, {"ko", "Korean"},
      {"nl", "Dutch"}, {"tr", "Turkish"}, {"uk", "Ukrainian"}, {"c", "English"}, {"posix", "English"}};
  // Either column may match: "Hebrew" is lowered to "hebrew" and found by name, "he" and the older
  // code "iw" by code. "C.UTF-8" is cut to "c" and gives English.
  for (auto& [c, n] : names) {
    std::string lowerName = n;
    std::transform(lowerName.begin(), lowerName.end(), lowerName.begin(), [](unsigned char ch) { return std::tolower(ch); });
    if (code == c || code == lowerName) return n;
  }
  return "Unknown";
}

std::string DesktopDevice::DeviceId() {
  // The cached id keeps the answer the same for the whole run, whatever happens to the file.
  if (!id_.empty()) return id_;
  auto& fs = engine::Files::Get();
  // A file shorter than 16 bytes is taken as damaged and gets a new id. Only the first line
  // counts, because the id is saved with a line end.
  if (auto saved = fs.ReadFile(idFile_); saved && saved->size() >= 16) {
    id_ = saved->substr(0, saved->find_first_of("\r\n"));
    return id_;
  }
  std::random_device rd;
  std::ostringstream hex;
  // One hex digit per round, so a new id has 16 characters, just enough for the size check above.
  for (int i = 0; i < 16; ++i) hex << "0123456789abcdef"[rd() % 16];
  id_ = hex.str();
  fs.WriteFile(idFile_, id_ + "\n", true);
  return id_;
}

void DesktopDevice::SetCredentials(std::string serverBase, DeviceCredentials credentials) {
  while (!serverBase.empty() && serverBase.back() == '/') serverBase.pop_back();
  // Stored without its trailing slash, because CredentialsFor looks for the slash right after the
  // base.
  serverBase_ = std::move(serverBase);
  credentials_ = std::move(credentials);
}

// Gives no headers until SetCredentials has been called. The base is compared byte by byte, so the
// same host in other letter case does not match.
std::map<std::string, std::string> DesktopDevice::CredentialsFor(const std::string& url) {
  // The base and then a path, a query or nothing: "http://host:80" must not match "http://host:8080".
  if (!credentials_ || serverBase_.empty() || url.compare(0, serverBase_.size(), serverBase_) != 0) return {};
  if (url.size() > serverBase_.size() && url[serverBase_.size()] != '/' && url[serverBase_.size()] != '?') return {};
  return credentials_->Headers();
}

std::string DesktopDevice::DecimalSeparatorOf(const std::string& localeName) {
  if (localeName.empty() || localeName == "C" || localeName == "POSIX" || localeName.rfind("C.", 0) == 0) return ".";
  // std::locale throws for a name the system does not have; the catch then judges by language
  // alone. There "de_DE.UTF-8" becomes "de" and gives a comma, while "en_US" is not in the set and
  // gives a point.
  try {
    std::locale loc(localeName);
    return std::string(1, std::use_facet<std::numpunct<char>>(loc).decimal_point());
  } catch (const std::exception&) {
    // Not installed here: languages whose numbers use a decimal comma.
    static const std::set<std::string> comma = {"az", "be", "bg", "ca", "cs", "da", "de", "el", "es", "et",
                                                "eu", "fi", "fr", "gl", "hr", "hu", "id", "is", "it", "ka", "kk",
                                                "lt", "lv", "mk", "nb", "nl", "nn", "no", "pl", "pt", "ro", "ru",
                                                "sk", "sl", "sq", "sr", "sv", "tr", "uk", "uz", "vi"};
    std::string lang = localeName.substr(0, localeName.find_first_of("_.@"));
    std::transform(lang.begin(), lang.end(), lang.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return comma.count(lang) ? "," : ".";
  }
}

std::string DesktopDevice::DecimalSeparator() {
  // Reads LC_NUMERIC where the language uses LC_MESSAGES, so the separator and the language may
  // come from different locales.
  for (const char* name : {"LC_ALL", "LC_NUMERIC", "LANG"})
    if (const char* value = std::getenv(name); value && *value) return DecimalSeparatorOf(value);
  return ".";
}

}  // namespace desktop
