/*
 * Turns an event's parameters into JSON text and back, as an array of pairs so that order and
 * repeated names survive.
 */
#include "server/EventStore.h"

#include "engine/Json.h"

namespace server {

std::string EventParamsText(const StoredEvent& e) {
  engine::json::Writer w;
  w.StartArray();
  for (const auto& [n, v] : e.params) w.StartArray().String(n).String(v).EndArray();
  w.EndArray();
  return w.Take();
}

void ReadEventParams(const std::string& text, StoredEvent& e) {
  auto doc = engine::json::Parse(text);
  // On such text `e.params` stays as it was; pairs are otherwise appended to it.
  if (!doc || !doc->IsArray()) return;
  for (const auto& p : doc->GetArray())
    if (p.IsArray() && p.Size() == 2 && p[0].IsString() && p[1].IsString())
      e.params.emplace_back(p[0].GetString(), p[1].GetString());
}

}  // namespace server
