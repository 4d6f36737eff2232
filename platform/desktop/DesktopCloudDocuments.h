// Desktop cloud documents: engine::ICloudDocuments over zintora-server's document API.
//   GetDocument           GET   /v1/documents/{collection}/{document}   404 = does not exist
//   SetDocument           PUT (whole) or PATCH (merge of top-level fields)
//   SetDocumentIfVersion  the same with If-Match: "N", or If-None-Match: * for version 0;
//                         412 (or 409) is a lost race, reported as `conflict`
// Every request names the device (X-Device-Id, with its secret: DeviceKey.h), which the
// server's access rules use.
// Requests go through the engine's HTTP client, so callbacks run on the main thread. A request
// without an answer, or with an error status, is reported as faulted with the reason; nothing
// is ever cancelled. Callbacks hold no pointer to this object, so it may go away first.
#pragma once
#include <memory>
#include <string>

#include "engine/Http.h"
#include "engine/Services.h"
#include "platform/desktop/DeviceKey.h"

namespace desktop {

// A read document larger than this fails as faulted (settings and content are far smaller).
constexpr size_t kMaxDocumentBytes = 4 * engine::kMiB;
// Characters of a server's error text kept in a failure's sentence.
constexpr size_t kShownErrorCharacters = 80;

class DesktopCloudDocuments final : public engine::ICloudDocuments {
 public:
  // `baseUrl` is the server's root ("http://127.0.0.1:8080"); `http` null means Http::Client().
  DesktopCloudDocuments(std::string baseUrl, DeviceCredentials device, std::shared_ptr<engine::IHttp> http = nullptr,
                        double timeoutSeconds = 10);

  void GetDocument(const std::string& collection, const std::string& document,
                   engine::DocumentCallback callback) override;
  void SetDocument(const std::string& collection, const std::string& document, const std::string& json, bool merge,
                   engine::WriteCallback callback) override;
  void SetDocumentIfVersion(const std::string& collection, const std::string& document, const std::string& json,
                            bool merge, int64_t expectedVersion, ConditionalCallback callback) override;

  std::string DocumentUrl(const std::string& collection, const std::string& document) const;

 private:
  engine::IHttp& Client() const;
  engine::HttpRequest Request(std::string method, const std::string& collection, const std::string& document) const;

  std::string baseUrl_;
  DeviceCredentials device_;
  std::shared_ptr<engine::IHttp> http_;
  double timeoutSeconds_;
};

}  // namespace desktop
