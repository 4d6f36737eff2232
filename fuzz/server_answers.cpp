// Fuzz target of what the game takes from the server's answers: the server time, the country
// lookup, document answers (status, version header, body, error text) through the desktop
// documents client, and downloaded pictures up to the point of decoding. Nothing may crash; the
// country must be what the rules allow, a failure's sentence must stay one short printable line
// whatever the server wrote, and only pictures within the limits reach the decoder.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/MainThread.h"
#include "engine/PictureHeader.h"
#include "fuzz/FuzzSupport.h"
#include "game/content/Connectivity.h"
#include "game/content/ImageStore.h"
#include "game/data/GameData.h"
#include "game/data/SaveManager.h"
#include "platform/desktop/DesktopCloudDocuments.h"

namespace {

using namespace zintora;
using fuzz::Check;

// Answers every request at once with the answer the input describes.
class ScriptedHttp final : public engine::IHttp {
 public:
  engine::HttpResponse answer;
  void Send(engine::HttpRequest, engine::HttpCallback callback) override {
    if (callback) callback(answer);
  }
};

bool OneLine(const std::string& text) {
  for (unsigned char c : text)
    if (c < 0x20 || c == 0x7F) return false;
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = [] {
    fuzz::QuietWorld();
    SaveManager::Create(false);
    return true;
  }();
  (void)ready;
  if (size < 3) return 0;
  const int mode = data[0] % 4;
  const std::string input(reinterpret_cast<const char*>(data) + 3, size - 3);

  switch (mode) {
    case 0: {
      // Any signed 32-bit number is a time; the point is that nothing else gets through.
      if (auto t = Connectivity::ParseServerTime(input)) Check(std::to_string(*t).size() <= 11, "a 32-bit time");
      break;
    }
    case 1: {
      GameData game;
      const std::string before = game.countryCode;
      if (Connectivity::ApplyCountryAnswer(input, game)) {
        Check(game.countryCode.size() == 2, "a country code has two letters");
        for (char c : game.countryCode) Check(c >= 'A' && c <= 'Z', "a country code is capital letters");
      } else {
        Check(game.countryCode == before, "a refused answer changes nothing");
      }
      break;
    }
    case 2: {
      // Status from two bytes, an optional version header, the rest as the body.
      auto http = std::make_shared<ScriptedHttp>();
      http->answer.status = 100 + (data[1] | (data[2] << 8)) % 500;
      http->answer.networkError = data[1] & 1 && data[2] & 0x80;
      const size_t split = input.find('\n');
      if (split != std::string::npos) {
        http->answer.headers["x-version"] = input.substr(0, split);
        http->answer.body = input.substr(split + 1);
      } else {
        http->answer.body = input;
      }
      if (http->answer.networkError) http->answer.error = http->answer.body;
      desktop::DesktopCloudDocuments documents("http://127.0.0.1:9", "device", http);
      bool answered = false;
      documents.GetDocument("General", "generalData", [&](const engine::DocumentResult& r) {
        answered = true;
        if (r.faulted && !http->answer.networkError) {
          Check(OneLine(r.error), "a server's error text stays on one line");
          Check(r.error.size() <= 64 + 4 * desktop::kShownErrorCharacters, "a server's error text is cut");
        }
        if (r.exists) Check(r.json == http->answer.body, "a document is handed over as it came");
      });
      Check(answered, "every read is answered");
      break;
    }
    case 3: {
      const std::string why = ImageStore::RefusedPicture(input);
      if (why.empty()) {
        const auto declared = engine::ReadPictureSize(input);
        Check(declared && declared->width <= ImageStore::kMaxPictureSide &&
                  declared->height <= ImageStore::kMaxPictureSide,
              "only pictures within the limit are decoded");
      }
      break;
    }
  }
  return 0;
}
