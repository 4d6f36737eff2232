/*
 * Turns the arguments of a command, and the config and secret files they name, into checked
 * settings. ExpandArguments runs first and rewrites the list so that file contents become ordinary
 * arguments; ReadOptions and ParseCommandLine then walk that list from left to right and store
 * each value through a map from option name to string. A later value replaces an earlier one,
 * which is what lets the command line override a config file, and a config file override the
 * environment. ParseCommandLine checks ranges and combinations only after the whole walk, so a
 * value that was overridden is never judged. Failures come back as false with a sentence in
 * `error`.
 */
#include "server/Options.h"

#include <charconv>
#include <utility>
#include <cstdlib>
#include <fstream>
#include <map>
#include <set>

// The build's setting (CMakeLists.txt), which the game is built with too.
#ifndef ZINTORA_PUSH_SENDER_DEFAULT
#define ZINTORA_PUSH_SENDER_DEFAULT "zintora-push"
#endif

namespace server {
namespace {

// Accepts a whole decimal number and nothing around it: from_chars skips no blanks and takes no
// plus sign, and `end` must reach the end of the text, so "80x" and " 80" both fail. A number too
// large for long long fails through `ec`. `out` is written before the range is tested, so after a
// false result it may hold the rejected number and must not be used.
bool ParseNumber(const std::string& text, long long min, long long max, long long& out) {
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return !text.empty() && ec == std::errc() && end == text.data() + text.size() && out >= min && out <= max;
}

// An unset variable and one set to nothing look the same to callers. The null test is needed
// because a std::string must not be built from a null pointer.
std::string FromEnvironment(const char* name) {
  const char* v = std::getenv(name);
  return v ? v : "";
}

std::string Trim(const std::string& text) {
  // Only a text with a character to keep gets past the npos test, so the search from the end finds
  // one too. For " a b\r" the first is at 1 and the last at 3, giving 3 - 1 + 1 = 3 characters, "a
  // b". Dropping "\r" lets files with Windows line ends work.
  const size_t a = text.find_first_not_of(" \t\r");
  if (a == std::string::npos) return "";
  return text.substr(a, text.find_last_not_of(" \t\r") - a + 1);
}

// Every option some command takes: a config file shared by the service and the operator
// commands holds options of all of them, and each command skips those it does not take.
const std::set<std::string>& AllOptions() {
  // Built on the first call and shared from then on. Switches stand in the same set as options
  // with values, because a config file names both in the same way.
  static const std::set<std::string> all = {
      "--data-dir", "--store", "--redis", "--redis-volatile", "--bind", "--port", "--images-dir", "--country-key",
      "--admin-token", "--default-country", "--country-ranges", "--public-base", "--web-base", "--push-sender",
      "--test-clock-file", "--threads", "--max-body", "--io-threads", "--max-connections",
      "--max-connections-per-address", "--header-timeout", "--idle-timeout", "--leaderboard-max-amount",
      "--redis-wait-replicas", "--redis-wait-ms", "--trusted-proxy", "--metrics-bind", "--drain-timeout",
      "--no-access-log", "--test-trust-x-country", "--events-key", "--events-retention-days", "--content", "--period", "--country", "--token", "--type", "--data"};
  return all;
}

// Options whose value may be read from a file ("--NAME-file PATH"), so it stays out of the
// process list and out of a config file that others may read.
bool IsSecret(const std::string& name) {
  // Expects the option's name with "-file" already cut off, as both callers pass it. An option
  // whose own name ends in "-file" is told apart here: "--test-clock-file" gives "--test-clock",
  // which is no secret, so it stays an ordinary option.
  return name == "--country-key" || name == "--admin-token" || name == "--events-key" || name == "--redis";
}

bool ReadSecretFile(const std::string& option, const std::string& path, std::string& value, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  // Only the first line counts. A file of no bytes fails here as unreadable, while one that starts
  // with a blank line is reported as empty below.
  if (!in || !std::getline(in, value)) {
    error = "cannot read " + option + " from " + path;
    return false;
  }
  // Blanks or a carriage return left by an editor would otherwise become part of the key or
  // password.
  value = Trim(value);
  if (value.empty()) {
    error = "the file " + path + " of " + option + " is empty";
    return false;
  }
  return true;
}

// Reads "name = value" lines (the option without its dashes; "#" starts a comment; a switch
// takes "true" or "false") into "--name=value" arguments for the options `takes` accepts.
bool ReadConfigFile(const std::string& path, const std::function<bool(const std::string&)>& takes,
                    std::vector<std::string>& out, std::string& error) {
  // Appends to `out` and does not clear it, so several config files add up in the order they are
  // named. Any bad line ends the reading with an error that gives the path and the line number.
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = "cannot read the config file " + path;
    return false;
  }
  std::string line;
  for (int number = 1; std::getline(in, line); ++number) {
    line = Trim(line);
    // "#" starts a comment only as the first character of a trimmed line. Later in a line it
    // belongs to the value, so a password may contain it.
    if (line.empty() || line[0] == '#') continue;
    // The first "=" divides the line, so the value may hold more of them: "admin-token = a=b"
    // gives the name "admin-token" and the value "a=b".
    const size_t eq = line.find('=');
    const std::string where = path + " line " + std::to_string(number);
    if (eq == std::string::npos) {
      error = where + ": expected name = value";
      return false;
    }
    std::string name = "--" + Trim(line.substr(0, eq)), value = Trim(line.substr(eq + 1));
    bool fromFile = false;
    // The size test comes first because size() - 5 would wrap around for a shorter name.
    // "country-key-file" becomes "--country-key-file" and then "--country-key", with `value` still
    // holding a path at this point.
    if (name.size() > 5 && name.compare(name.size() - 5, 5, "-file") == 0 && IsSecret(name.substr(0, name.size() - 5))) {
      name.resize(name.size() - 5);
      fromFile = true;
    }
    // This runs before `takes` is asked, so a misspelt name stops every command, while an option
    // of another command passes here and is skipped below. A config file cannot name a further
    // config file.
    if (!AllOptions().count(name) || name == "--config") {
      error = where + ": unknown setting \"" + name.substr(2) + "\"";
      return false;
    }
    // Skipping comes before the secret file is opened, so a command does not fail over a key file
    // that it has no use for and perhaps no right to read.
    if (!takes(name)) continue;
    if (fromFile && !ReadSecretFile(name, value, value, error)) return false;
    // Switches carry no value on the command line, so "true" becomes the bare name and "false"
    // adds nothing. A switch turned on here cannot be turned off by a later argument, since there
    // is no form for that.
    if (name == "--no-access-log" || name == "--redis-volatile" || name == "--test-trust-x-country") {
      if (value != "true" && value != "false") {
        error = where + ": " + name.substr(2) + " must be true or false";
        return false;
      }
      if (value == "true") out.push_back(name);
      continue;
    }
    // The joined form keeps the name and value in one argument, so a value that is empty or starts
    // with "--" cannot be mistaken for another option.
    out.push_back(name + "=" + value);
  }
  return true;
}

}  // namespace

bool ExpandArguments(std::vector<std::string>& args, size_t first, const std::function<bool(const std::string&)>& takes,
                     std::string& error) {
  // Both lists are built beside `args`, which changes only once everything has been read; on
  // failure the caller's list is as it was.
  std::vector<std::string> fromConfig, given;
  for (size_t i = first; i < args.size(); ++i) {
    std::string name = args[i], value;
    const size_t eq = name.find('=');
    // Only an argument starting with "--" is split at "=", so a separate value such as "a=b" stays
    // whole.
    const bool inlineValue = name.rfind("--", 0) == 0 && eq != std::string::npos;
    if (inlineValue) {
      value = name.substr(eq + 1);
      name = name.substr(0, eq);
    }
    // True for "--redis-file" but not for "--test-clock-file", because what is left after cutting
    // the ending must be a secret option.
    const bool secretFile = name.size() > 5 && name.compare(name.size() - 5, 5, "-file") == 0 &&
                            IsSecret(name.substr(0, name.size() - 5));
    // Anything else is copied as it stands, a separate value included, since that value comes
    // round as the next argument. Unknown names also pass; the parser that follows refuses them.
    if (name != "--config" && !secretFile) {
      given.push_back(args[i]);
      continue;
    }
    if (!inlineValue) {
      if (i + 1 >= args.size()) {
        error = "the option " + name + " needs a value";
        return false;
      }
      value = args[++i];
    }
    if (name == "--config") {
      if (!ReadConfigFile(value, takes, fromConfig, error)) return false;
      continue;
    }
    const std::string option = name.substr(0, name.size() - 5);
    std::string secret;
    if (!ReadSecretFile(option, value, secret, error)) return false;
    // The secret takes the place of its file option in the order of the arguments, so it still
    // overrides what came before it and yields to what comes after.
    given.push_back(option + "=" + secret);
  }
  // The config file first, so that an option on the command line overrides it.
  args.resize(first);
  // With "port = 80" in the file and "--port 8080" given, the list becomes "--port=80", "--port",
  // "8080", and the parser ends with 8080. This holds wherever --config stood on the command line.
  args.insert(args.end(), fromConfig.begin(), fromConfig.end());
  args.insert(args.end(), given.begin(), given.end());
  return true;
}

bool ReadOptions(const std::vector<std::string>& givenArgs, size_t first,
                 const std::map<std::string, std::string*>& options, std::string& error) {
  // A copy, because ExpandArguments rewrites the list in place and the caller's arguments are
  // const.
  std::vector<std::string> args = givenArgs;
  // Settings of a config file that are not in `options` are dropped here, whereas the same names
  // on the command line are refused below as unknown.
  if (!ExpandArguments(args, first, [&](const std::string& name) { return options.count(name) > 0; }, error))
    return false;
  // Every option here needs a value: without "=" the next argument is taken, whatever it looks
  // like. Switches therefore have no place in `options`. Strings already written keep their new
  // values if a later argument fails.
  for (size_t i = first; i < args.size(); ++i) {
    std::string name = args[i], value;
    if (auto eq = name.find('='); name.rfind("--", 0) == 0 && eq != std::string::npos) {
      value = name.substr(eq + 1);
      name = name.substr(0, eq);
    } else if (i + 1 < args.size()) {
      value = args[++i];
    } else {
      error = "the option " + name + " needs a value";
      return false;
    }
    auto it = options.find(name);
    if (it == options.end()) {
      error = "unknown option \"" + name + "\"";
      return false;
    }
    *it->second = value;
  }
  return true;
}

std::string DefaultPushSender() {
  std::string sender = FromEnvironment("ZINTORA_PUSH_SENDER");
  // The fallback is fixed when the server is built, and a variable set to nothing also leads to
  // it.
  return sender.empty() ? ZINTORA_PUSH_SENDER_DEFAULT : sender;
}

bool ValidPushSender(std::string_view sender) {
  if (sender.empty() || sender.size() > 128) return false;
  // The two bounds work whether char is signed or not: a byte from 0x80 up is either negative, and
  // so below 0x20, or at least 0x7f. Spaces are allowed; control characters and DEL are not.
  for (char ch : sender)
    if (ch < 0x20 || ch >= 0x7f) return false;
  return true;
}

std::string Usage() {
  return "usage:\n"
         "  zintora-server serve [--port P] [--bind HOST] [--data-dir DIR] [--images-dir DIR]\n"
         "                       [--store sqlite|redis] [--redis URL] [--redis-volatile]\n"
         "                       [--country-key K] [--admin-token T] [--public-base URL] [--web-base URL]\n"
         "                       [--web-root DIR]\n"
         "                       [--default-country CC] [--country-ranges FILE] [--threads N]\n"
         "                       [--io-threads N] [--max-connections N] [--max-connections-per-address N]\n"
         "                       [--header-timeout S] [--idle-timeout S] [--max-body BYTES] [--no-access-log]\n"
         "                       [--leaderboard-max-amount N] [--push-sender S]\n"
         "                       [--events-key K] [--events-retention-days D]\n"
         "                       [--trusted-proxy CIDR[,CIDR...]] [--drain-timeout S] [--metrics-bind HOST:PORT]\n"
         "                       [--redis-wait-replicas N] [--redis-wait-ms MS]\n"
         "  zintora-server seed --content DIR [--data-dir DIR] [--store sqlite|redis] [--redis URL]\n"
         "  zintora-server leaderboard top --period week|month|all [--country CC] [store options]\n"
         "  zintora-server leaderboard new-season [store options]\n"
         "  zintora-server stats [store options]\n"
         "  zintora-server stats events [--since YYYY-MM-DD] [--html FILE] [store options]\n"
         "  zintora-server push --token T --type coins|hints --data AMOUNT [--push-sender S] [store options]\n"
         "Every command takes --config FILE: \"name = value\" lines, one option each without its dashes\n"
         "(a switch takes true or false); options on the command line override it. The key, the token\n"
         "the events key and the Redis address may be read from a file: --country-key-file,\n"
         "--admin-token-file, --events-key-file and --redis-file on the command line, or country-key-file = PATH and so on in the config file.\n"
         "The keys, the token, the push sender and the Redis address may also be set in\n"
         "ZINTORA_COUNTRY_KEY, ZINTORA_ADMIN_TOKEN, ZINTORA_EVENTS_KEY, ZINTORA_PUSH_SENDER and\n"
         "ZINTORA_REDIS_URL. Without an events key the server takes no analytics events; events are\n"
         "kept --events-retention-days days (default 90).\n"
         "--redis-volatile serves from a Redis that keeps nothing on disk (acknowledged writes are\n"
         "lost when Redis stops); without it such a Redis is refused.\n"
         "Only peers in --trusted-proxy may name the client (PROXY protocol v1/v2, X-Forwarded-For) and\n"
         "pass X-Country. SIGTERM stops accepting and lets answers in progress finish for up to\n"
         "--drain-timeout seconds (default 10). /metrics answers on --metrics-bind, or with the admin token.\n"
         "--redis takes redis://[:PASSWORD@]HOST:PORT[/DB] for one node,\n"
         "redis-cluster://[:PASSWORD@]HOST:PORT,HOST:PORT,... for a Redis Cluster (any of its nodes) and\n"
         "redis-sentinel://[:PASSWORD@]HOST:PORT,HOST:PORT,.../MASTER[/DB] for the master Sentinel names.\n"
         "--redis-wait-replicas N acknowledges a write only once N replicas hold it (WAIT, up to\n"
         "--redis-wait-ms, default 1000); a write fewer replicas took in time is answered as failed.\n";
}

// Fills `out` on top of the defaults its structs already have. A false result can leave it half
// filled, so it must not be used then.
bool ParseCommandLine(const std::vector<std::string>& givenArgs, CommandLine& out, std::string& error) {
  std::vector<std::string> args = givenArgs;
  if (args.empty()) {
    error = "no command given";
    return false;
  }
  out.command = args[0];
  // Help returns before any setting is read or checked, so it works without a store or a valid
  // environment.
  if (out.command == "help" || out.command == "--help" || out.command == "-h") {
    out.command = "help";
    return true;
  }
  bool serve = out.command == "serve", seed = out.command == "seed";
  if (!serve && !seed) {
    error = "unknown command \"" + out.command + "\"";
    return false;
  }
  // The environment is read before the options, so that an option given later replaces it.
  out.serve.countryKey = FromEnvironment("ZINTORA_COUNTRY_KEY");
  out.serve.adminToken = FromEnvironment("ZINTORA_ADMIN_TOKEN");
  out.serve.eventsKey = FromEnvironment("ZINTORA_EVENTS_KEY");
  out.serve.pushSender = DefaultPushSender();
  // A Redis address may hold a password: the environment keeps it out of the process list.
  if (std::string url = FromEnvironment("ZINTORA_REDIS_URL"); !url.empty()) out.store.redisUrl = url;

  // Options of both commands, then those of one.
  std::map<std::string, std::string*> text = {
      {"--data-dir", &out.store.dataDir}, {"--store", &out.store.kind}, {"--redis", &out.store.redisUrl}};
  // The map decides what each command accepts: an option missing from it is refused on the command
  // line and skipped in a shared config file.
  if (serve) {
    text["--bind"] = &out.serve.bind;
    text["--images-dir"] = &out.serve.imagesDir;
    text["--web-root"] = &out.serve.webRoot;
    text["--country-key"] = &out.serve.countryKey;
    text["--admin-token"] = &out.serve.adminToken;
    text["--events-key"] = &out.serve.eventsKey;
    text["--default-country"] = &out.serve.defaultCountry;
    text["--country-ranges"] = &out.countryRangesFile;
    text["--public-base"] = &out.serve.publicBase;
    text["--web-base"] = &out.serve.webBase;
    text["--push-sender"] = &out.serve.pushSender;
    text["--test-clock-file"] = &out.serve.testClockFile;
  } else {
    text["--content"] = &out.contentDir;
  }
  // Numbers are kept as text until all arguments are read. A bad "port = abc" in a config file
  // does no harm when the command line gives "--port 8080", because only the last text is parsed.
  std::string port, threads, maxBody;
  // Whole numbers of the front: option, least, most, where it goes.
  struct Limit {
    const char* option;
    long long min, max;
    int* target;
    std::string text;
  };
  std::vector<Limit> limits;
  if (serve) {
    text["--port"] = &port;
    text["--threads"] = &threads;
    text["--max-body"] = &maxBody;
    // Both ends are included. The shifts come to 1048576 and 2097151, the numbers an error message
    // shows; every upper bound fits an int, which the later cast relies on.
    limits = {{"--io-threads", 1, 1024, &out.serve.ioThreads, {}},
              {"--max-connections", 1, 1 << 20, &out.serve.maxConnections, {}},
              {"--max-connections-per-address", 1, 1 << 20, &out.serve.maxConnectionsPerAddress, {}},
              {"--header-timeout", 1, 3600, &out.serve.headerTimeoutSeconds, {}},
              {"--idle-timeout", 1, 86400, &out.serve.idleTimeoutSeconds, {}},
              {"--leaderboard-max-amount", 0, (1 << 21) - 1, &out.serve.leaderboardMaxAmount, {}},
              {"--redis-wait-replicas", 0, 64, &out.store.waitReplicas, {}},
              {"--redis-wait-ms", 1, 60000, &out.store.waitMilliseconds, {}},
              {"--events-retention-days", 1, 3650, &out.serve.eventsRetentionDays, {}}};
    // The map keeps pointers into `limits`, so nothing may be added to the vector after this loop:
    // a reallocation would leave them dangling.
    for (auto& l : limits) text[l.option] = &l.text;
  }
  // Behind a load balancer.
  std::string trustedProxies, drainTimeout;
  if (serve) {
    text["--trusted-proxy"] = &trustedProxies;
    text["--metrics-bind"] = &out.serve.metricsBind;
    text["--drain-timeout"] = &drainTimeout;
  }

  // The switches are named apart because they have no string in `text` to receive a value.
  auto takes = [&](const std::string& name) {
    return text.count(name) > 0 ||
           (serve && (name == "--no-access-log" || name == "--test-trust-x-country" || name == "--redis-volatile"));
  };
  if (!ExpandArguments(args, 1, takes, error)) return false;
  // Starts at 1, past the command itself, as the expansion above does.
  for (size_t i = 1; i < args.size(); ++i) {
    std::string name = args[i], value;
    bool inlineValue = false;
    if (auto eq = name.find('='); name.rfind("--", 0) == 0 && eq != std::string::npos) {
      value = name.substr(eq + 1);
      name = name.substr(0, eq);
      inlineValue = true;
    }
    // A switch counts only in its bare form. "--no-access-log=true" on the command line falls
    // through to the lookup below and is refused as unknown, as is a switch given to seed.
    if (serve && name == "--no-access-log" && !inlineValue) {
      out.serve.accessLog = false;
      continue;
    }
    if (serve && name == "--test-trust-x-country" && !inlineValue) {
      out.serve.testTrustXCountry = true;
      continue;
    }
    if (serve && name == "--redis-volatile" && !inlineValue) {
      out.store.redisVolatile = true;
      continue;
    }
    // The name is looked up before its value is fetched, so an unknown option at the very end is
    // reported as unknown and not as lacking a value.
    auto it = text.find(name);
    if (it == text.end()) {
      error = "unknown option \"" + name + "\" for " + out.command;
      return false;
    }
    if (!inlineValue) {
      if (i + 1 >= args.size()) {
        error = "the option " + name + " needs a value";
        return false;
      }
      value = args[++i];
    }
    *it->second = value;
  }

  long long n = 0;
  for (const auto& l : limits) {
    // An option left out and one given as "--io-threads=" both leave the default in place.
    if (l.text.empty()) continue;
    if (!ParseNumber(l.text, l.min, l.max, n)) {
      error = std::string(l.option) + " must be a number from " + std::to_string(l.min) + " to " + std::to_string(l.max);
      return false;
    }
    *l.target = static_cast<int>(n);
  }
  if (!port.empty()) {
    // 0 is allowed; when a socket is bound, it asks the system to choose a free port.
    if (!ParseNumber(port, 0, 65535, n)) {
      error = "--port must be a number from 0 to 65535";
      return false;
    }
    out.serve.port = static_cast<int>(n);
  }
  if (!threads.empty()) {
    if (!ParseNumber(threads, 1, 1024, n)) {
      error = "--threads must be a number from 1 to 1024";
      return false;
    }
    out.serve.threads = static_cast<int>(n);
    // The store gets as many connections as there are worker threads; without --threads both keep
    // their own defaults.
    out.store.connections = static_cast<int>(n);
  }
  if (!maxBody.empty()) {
    // 64ll << 20 is 67108864, the number in the message.
    if (!ParseNumber(maxBody, 2, 64ll << 20, n)) {
      error = "--max-body must be a number of bytes from 2 to 67108864";
      return false;
    }
    out.serve.maxBodyBytes = static_cast<size_t>(n);
  }
  if (!trustedProxies.empty() && !out.serve.trustedProxies.Parse(trustedProxies)) {
    error = "--trusted-proxy must be addresses or CIDR ranges separated by commas, for example 10.0.0.0/8,::1";
    return false;
  }
  if (!drainTimeout.empty()) {
    if (!ParseNumber(drainTimeout, 0, 3600, n)) {
      error = "--drain-timeout must be a number of seconds from 0 to 3600";
      return false;
    }
    out.serve.drainSeconds = static_cast<int>(n);
  }
  if (!out.serve.metricsBind.empty() && out.serve.metricsBind.find(':') == std::string::npos) {
    error = "--metrics-bind must be HOST:PORT, for example 127.0.0.1:9100";
    return false;
  }
  // --data-dir is written to the store's settings only, so the copy has to wait until all
  // arguments are read.
  out.serve.dataDir = out.store.dataDir;
  for (auto [option, base] : {std::pair{"--public-base", &out.serve.publicBase}, std::pair{"--web-base", &out.serve.webBase}}) {
    while (!base->empty() && base->back() == '/') base->pop_back();
    if (serve && !base->empty() && base->rfind("http://", 0) != 0 && base->rfind("https://", 0) != 0) {
      error = std::string(option) + " must be an http:// or https:// address, for example https://play.example.org";
      return false;
    }
  }
  if (out.store.kind != "sqlite" && out.store.kind != "redis") {
    error = "--store must be sqlite or redis";
    return false;
  }
  // Checked for seed as well as serve, since both open the store. Redis needs no directory here.
  if (out.store.kind == "sqlite" && out.store.dataDir.empty()) {
    error = "the SQLite store needs --data-dir";
    return false;
  }
  if (serve && out.serve.bind.empty()) {
    error = "--bind needs an address";
    return false;
  }
  if (serve && !out.serve.defaultCountry.empty() && !ValidCountryCode(out.serve.defaultCountry)) {
    error = "--default-country must be two capital letters, for example FR";
    return false;
  }
  // Checks the final value wherever it came from, so a bad ZINTORA_PUSH_SENDER also stops the
  // server, with a message that names the option.
  if (serve && !ValidPushSender(out.serve.pushSender)) {
    error = "--push-sender must be 1 to 128 printable characters";
    return false;
  }
  if (seed && out.contentDir.empty()) {
    error = "seed needs --content DIR";
    return false;
  }
  return true;
}

}  // namespace server
