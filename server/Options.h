// The command line of zintora-server:
//   zintora-server serve [--port P] [--bind HOST] [--data-dir DIR] [--images-dir DIR]
//                        [--store sqlite|redis] [--redis URL] [--redis-volatile]
//                        [--country-key K] [--admin-token T] [--public-base URL] [--web-base URL]
//                        [--default-country CC] [--push-sender S] [--events-key K] [--events-retention-days D]
//                        [--country-ranges FILE] [--threads N] [--io-threads N] [--max-connections N]
//                        [--max-connections-per-address N] [--header-timeout S] [--idle-timeout S]
//                        [--max-body BYTES] [--no-access-log]
//                        [--trusted-proxy CIDR[,CIDR...]] [--drain-timeout S] [--metrics-bind HOST:PORT]
//                        [--test-trust-x-country] [--redis-wait-replicas N] [--redis-wait-ms MS]
//   zintora-server seed --content DIR [--data-dir DIR] [--store sqlite|redis] [--redis URL]
// Options take "--name value" or "--name=value"; --config FILE reads them from a file. The keys, the token, the push sender and the
// Redis address may come from the environment instead (ZINTORA_COUNTRY_KEY, ZINTORA_ADMIN_TOKEN,
// ZINTORA_EVENTS_KEY, ZINTORA_PUSH_SENDER, ZINTORA_REDIS_URL), which keeps them out of the process list.
#pragma once
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "server/ServerConfig.h"
#include "server/Store.h"

namespace server {

struct CommandLine {
  std::string command;  // "serve", "seed" or "help"
  ServerConfig serve;
  std::string countryRangesFile;  // empty: <data-dir>/country_ranges.txt when it exists
  StoreConfig store;
  std::string contentDir;         // seed
};

// Parses the arguments after the program name. On failure `error` is a sentence for the user
// (the caller prints it with the usage and exits with status 2).
bool ParseCommandLine(const std::vector<std::string>& args, CommandLine& out, std::string& error);

std::string Usage();

// Reads "--name value" and "--name=value" from args[first...] into the named strings. False,
// with `error` a sentence for the user, on an unknown option or a missing value.
bool ReadOptions(const std::vector<std::string>& args, size_t first,
                 const std::map<std::string, std::string*>& options, std::string& error);

// Replaces "--config FILE" in args[first...] with the options of that file that `takes` accepts
// (put before the rest, which overrides them), and "--NAME-file PATH" of a secret option with
// "--NAME=<the file's first line>". False, with `error` a sentence for the user, on an unreadable
// file or a setting no command knows.
bool ExpandArguments(std::vector<std::string>& args, size_t first, const std::function<bool(const std::string&)>& takes,
                     std::string& error);
// The push sender when no option names one: ZINTORA_PUSH_SENDER, else the game's own default.
std::string DefaultPushSender();
// 1 to 128 printable ASCII characters.
bool ValidPushSender(std::string_view sender);

}  // namespace server
