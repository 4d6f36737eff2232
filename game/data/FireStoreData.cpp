/*
 * Turns a settings document into typed values and builds the default addresses. ApplyGeneralData
 * walks the CloudFields() table; each member's type picks a Convert overload, which checks the
 * JSON kind, applies the unit and writes its output only on success. The server base and country
 * key live in a part of the session, so the constructor and ResolveAddress use whatever was set
 * last, while addresses already built keep the old base.
 */
#include "game/data/FireStoreData.h"

#include <cmath>
#include <limits>

#include "game/data/FieldCodec.h"
#include "game/data/GameSession.h"

namespace zintora {
namespace {
// Settings of the run: a new session starts from the built-in values.
struct Addresses {
  std::string serverBase{FireStoreDefaults::kServerBase};
  std::string countryKey{FireStoreDefaults::kCountryServiceKey};
};
// The reference points into the session's part, so it must not be kept beyond that session.
std::string& ServerBaseSetting() { return Session().Part<Addresses>().serverBase; }
std::string& CountryKeySetting() { return Session().Part<Addresses>().countryKey; }

// Compares counts only, now 29 against 28: a setting added to one list alone stops the build, but
// the keys themselves are not matched.
static_assert(std::tuple_size_v<decltype(FireStoreData::SaveFields())> ==
                  std::tuple_size_v<decltype(FireStoreData::CloudFields())> + 1,
              "every saved setting but generalDBVersion comes from the settings document");

}  // namespace

// As the cloud platform's own conversions do it.
std::optional<int32_t> FireStoreData::DocumentInt32(const engine::json::Value& v) {
  double d = 0;
  if (v.IsInt64()) {
    const int64_t i = v.GetInt64();
    // Checked while still 64 bits wide, as the narrowing cast would change the number.
    if (i < std::numeric_limits<int32_t>::min() || i > std::numeric_limits<int32_t>::max()) return std::nullopt;
    return static_cast<int32_t>(i);
  }
  if (v.IsNumber()) {
    d = v.GetDouble();
  } else if (auto n = fields::ToDouble(v)) {
    d = *n;
  } else {
    return std::nullopt;
  }
  d = std::nearbyint(d);  // default rounding mode: halves to even
  // Written as a negated range so that NaN, which fails both comparisons, is refused too. It
  // follows the rounding: 2147483647.4 becomes the upper limit and passes.
  if (!(d >= std::numeric_limits<int32_t>::min() && d <= std::numeric_limits<int32_t>::max())) return std::nullopt;
  return static_cast<int32_t>(d);
}

namespace {
std::optional<int32_t> DocInt32(const engine::json::Value& v) { return FireStoreData::DocumentInt32(v); }

std::optional<std::string> DocString(const engine::json::Value& v) {
  if (v.IsString()) return std::string(v.GetString(), v.GetStringLength());
  // A numeric value is accepted as its text, so 1234 gives "1234".
  if (v.IsNumber()) return JsonAny::FromValue(v).AsString();
  return std::nullopt;
}

bool Convert(const engine::json::Value& v, FireStoreData::Unit unit, int32_t& out) {
  auto n = DocInt32(v);
  if (!n) return false;
  // Widened so the unit's multiplication cannot overflow before the range check: 600000 hours make
  // 2160000000 seconds, which is refused.
  int64_t seconds = *n;
  switch (unit) {
    case FireStoreData::Unit::AsIs:
    case FireStoreData::Unit::Address: break;
    case FireStoreData::Unit::Hours: seconds *= 3600; break;
    case FireStoreData::Unit::Minutes: seconds *= 60; break;
    // 60 minutes become 3599 seconds, the same as the built-in minToHeartsRefill.
    case FireStoreData::Unit::MinutesLessOneSecond: seconds = seconds * 60 - 1; break;
  }
  if (seconds < std::numeric_limits<int32_t>::min() || seconds > std::numeric_limits<int32_t>::max()) return false;
  out = static_cast<int32_t>(seconds);
  return true;
}

bool Convert(const engine::json::Value& v, FireStoreData::Unit, float& out) {
  std::optional<double> d = fields::ToDouble(v);
  // Checked before the cast, since converting a finite double outside float's range is undefined.
  if (!d || std::fabs(*d) > std::numeric_limits<float>::max()) return false;
  out = static_cast<float>(*d);
  return true;
}

bool Convert(const engine::json::Value& v, FireStoreData::Unit, bool& out) {
  if (!v.IsBool()) return false;
  out = v.GetBool();
  return true;
}

bool Convert(const engine::json::Value& v, FireStoreData::Unit unit, std::string& out) {
  auto s = DocString(v);
  if (!s) return false;
  out = unit == FireStoreData::Unit::Address ? FireStoreData::ResolveAddress(std::move(*s)) : std::move(*s);
  return true;
}

bool Convert(const engine::json::Value& v, FireStoreData::Unit, OrderedMap<int32_t>& out) {
  if (!v.IsObject()) return false;
  // Filled aside and moved out at the end, so a bad entry halfway leaves the current map whole.
  OrderedMap<int32_t> map;
  for (const auto& m : v.GetObject()) {
    auto n = DocInt32(m.value);
    if (!n) return false;
    map.Set(std::string_view(m.name.GetString(), m.name.GetStringLength()), *n);
  }
  out = std::move(map);
  return true;
}

// Hands the unit on to each value, so every social link is resolved against the server base by
// itself.
bool Convert(const engine::json::Value& v, FireStoreData::Unit unit, OrderedMap<std::string>& out) {
  if (!v.IsObject()) return false;
  OrderedMap<std::string> map;
  for (const auto& m : v.GetObject()) {
    std::string value;
    if (!Convert(m.value, unit, value)) return false;
    map.Set(std::string_view(m.name.GetString(), m.name.GetStringLength()), std::move(value));
  }
  out = std::move(map);
  return true;
}

// Checks only the shape, an array of objects; the values inside keep their own JSON kind. An empty
// array is valid and clears the list.
bool Convert(const engine::json::Value& v, FireStoreData::Unit, std::vector<FireStoreData::DbInfoEntry>& out) {
  if (!v.IsArray()) return false;
  std::vector<FireStoreData::DbInfoEntry> list;
  for (const auto& e : v.GetArray()) {
    if (!e.IsObject()) return false;
    FireStoreData::DbInfoEntry entry;
    for (const auto& m : e.GetObject())
      entry.Set(std::string_view(m.name.GetString(), m.name.GetStringLength()), JsonAny::FromValue(m.value));
    list.push_back(std::move(entry));
  }
  out = std::move(list);
  return true;
}
}  // namespace

void FireStoreData::SetServerBase(std::string base) {
  while (!base.empty() && base.back() == '/') base.pop_back();
  ServerBaseSetting() = std::move(base);
}
const std::string& FireStoreData::ServerBase() { return ServerBaseSetting(); }

// A lone "/" counts as a path; empty text and full addresses come back unchanged.
std::string FireStoreData::ResolveAddress(std::string address) {
  // "//host/..." names another host; only a path is taken as the server's.
  if (address.size() >= 1 && address[0] == '/' && (address.size() == 1 || address[1] != '/'))
    return ServerBaseSetting() + address;
  return address;
}
void FireStoreData::SetCountryServiceKey(std::string key) { CountryKeySetting() = std::move(key); }

FireStoreData::FireStoreData() {
  const std::string& base = ServerBaseSetting();
  ipLink = base + "/country/?key=" + CountryKeySetting();
  timerURL = base + "/get_time";
  iosDeveloperPage = base + "/pages/developer/ios";
  androidDeveloperPage = base + "/pages/developer/android";
  share_link = base + "/l/store";
  imageBaseUrl = base + "/images/";
  socialLinks = {{"facebook", base + "/pages/social/facebook"},
                 {"instagram", base + "/pages/social/instagram"},
                 {"tiktok", base + "/pages/social/tiktok"},
                 {"youtube", base + "/pages/social/youtube"}};
}

bool FireStoreData::ApplyGeneralData(const engine::json::Value& document, std::string& failedKey) {
  bool ok = true;
  std::apply(
      [&](const auto&... f) {
        // && stops at the first field that fails, leaving the later ones untouched.
        ok = ([&] {
          // A missing key fails just like a bad value. Without hintCost, the nine fields before it
          // are already replaced and levelCompleteReward onwards keep their old values.
          const auto* v = engine::json::Member(document, f.key);
          if (v && Convert(*v, f.unit, this->*(f.member))) return true;
          failedKey = std::string(f.key);
          return false;
        }() && ...);
      },
      CloudFields());
  return ok;
}

}  // namespace zintora
