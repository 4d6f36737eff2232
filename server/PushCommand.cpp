/*
 * Sends one push message from the command line. It reads the options, checks them, opens the store
 * and hands the message to SendPush, the same function the send route uses. Nothing touches the
 * store until the options have passed. The exit status is 2 for wrong usage, 1 when sending fails
 * and 0 once the message is stored.
 */
#include "server/PushCommand.h"

#include <iostream>
#include <map>

#include "engine/Json.h"
#include "server/Options.h"
#include "server/Push.h"
#include "server/PushStore.h"
#include "server/ServerClock.h"
#include "server/Store.h"

namespace server {
namespace {

int Usage(const std::string& error) {
  std::cerr << "zintora-server: " << error << "\n"
            << "usage:\n"
               "  zintora-server push --token T --type coins|hints --data AMOUNT [--push-sender S] [store options]\n"
               "store options: --data-dir DIR --store sqlite|redis --redis URL\n";
  return 2;
}

}  // namespace

std::optional<int> RunPushCommand(const std::vector<std::string>& args) {
  if (args.empty() || args[0] != "push") return std::nullopt;
  StoreConfig store;
  // The default sender is set first, so --push-sender or a config file can replace it.
  std::string token, type, data, clockFile, sender = DefaultPushSender();
  std::map<std::string, std::string*> options = {
      {"--data-dir", &store.dataDir}, {"--store", &store.kind},        {"--redis", &store.redisUrl},
      {"--token", &token},            {"--type", &type},               {"--data", &data},
      {"--push-sender", &sender},     {"--test-clock-file", &clockFile}};
  std::string error;
  if (!ReadOptions(args, 1, options, error)) return Usage(error);
  if (token.empty() || type.empty() || data.empty()) return Usage("push needs --token, --type and --data");
  if (!ValidPushSender(sender)) return Usage("--push-sender must be 1 to 128 printable characters");
  // The same limit bounds a value in the body of a send request.
  if (type.size() > kPushDataValueLength || data.size() > kPushDataValueLength) return Usage("--type or --data is too long");

  engine::json::Writer w;
  // "--type coins --data 50" gives {"type":"coins","data":"50"}: the amount stays text, as the
  // message format wants.
  w.StartObject().Key("type").String(type).Key("data").String(data).EndObject();
  try {
    auto opened = OpenStore(store);
    std::optional<std::string> id;
    // A token of the wrong shape never reaches the store, and ends in the same message as one no
    // device holds.
    if (ValidPushToken(token)) id = SendPush(opened->Push(), token, sender, w.Take(), MakeServerClock(clockFile)());
    if (!id) {
      std::cerr << "zintora-server: push: no device holds this push token\n";
      return 1;
    }
    std::cout << "sent message " << *id << std::endl;
    return 0;
  } catch (const std::exception& e) {
    std::cerr << "zintora-server: push: " << e.what() << "\n";
    return 1;
  }
}

}  // namespace server
