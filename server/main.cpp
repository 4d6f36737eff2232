// zintora-server: parses the command line, opens the store and serves or seeds.
// Exit status: 0 done, 1 a runtime failure (store, socket), 2 a bad command line.
#include <pthread.h>
#include <signal.h>
#include <sys/resource.h>

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <thread>

#include "engine/Console.h"
#include "server/HttpServer.h"
#include "server/EventReport.h"
#include "server/LeaderboardCommands.h"
#include "server/Options.h"
#include "server/PushCommand.h"
#include "server/Seed.h"

namespace {

// Every connection is a descriptor; the soft limit is often far below what the system allows.
void RaiseFileLimit() {
  // The soft limit can be raised up to the hard one without special rights, so a soft limit of
  // 1024 under a hard limit of 4096 becomes 4096. A failure of either call is ignored, and the
  // server then runs with the limit it already had.
  rlimit rl{};
  if (getrlimit(RLIMIT_NOFILE, &rl) == 0 && rl.rlim_cur < rl.rlim_max) {
    rl.rlim_cur = rl.rlim_max;
    setrlimit(RLIMIT_NOFILE, &rl);
  }
}

// Runs the server until a signal or a socket failure ends it and returns the exit status. The
// order matters: signals are blocked before the store and the HTTP server are built, and the store
// is declared before the server that refers to it, so it is destroyed after it.
int Serve(server::CommandLine& cl) {
  // A file named on the command line wins. Otherwise country_ranges.txt in the data folder is used
  // when it exists, and having neither is not an error.
  std::string rangesFile = cl.countryRangesFile;
  if (rangesFile.empty() && !cl.store.dataDir.empty()) {
    auto candidate = std::filesystem::path(cl.store.dataDir) / "country_ranges.txt";
    if (std::filesystem::exists(candidate)) rangesFile = candidate.string();
  }
  if (!rangesFile.empty()) {
    std::string error;
    if (!cl.serve.countries.Load(rangesFile, error)) {
      std::cerr << "zintora-server: " << error << "\n";
      // A ranges file that was found but does not load stops the start with the status of a bad
      // command line, even when it was picked up from the data folder.
      return 2;
    }
  }
  if (cl.serve.countryKey.empty())
    engine::Console::Warning("no country key is set: every country lookup will be refused");
  if (cl.serve.eventsKey.empty())
    engine::Console::Warning("no events key is set: analytics events will be refused");

  // SIGINT and SIGTERM are taken by one thread that stops the server; blocked everywhere else,
  // so the worker threads created from here on inherit the mask.
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGINT);
  sigaddset(&stopSignals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

  std::unique_ptr<server::Store> store;
  try {
    store = server::OpenStore(cl.store);
  } catch (const std::exception& e) {
    std::cerr << "zintora-server: " << e.what() << "\n";
    return 1;
  }
  std::string description = store->Describe();
  server::DurabilityReport durability;
  try {
    durability = store->Durability();
  } catch (const std::exception& e) {
    std::cerr << "zintora-server: " << e.what() << "\n";
    return 1;
  }
  // Checked before the port is opened, so no client can get a write acknowledged by a store that
  // would forget it.
  if (durability.keepsNothing && !cl.store.redisVolatile) {
    std::cerr << "zintora-server: " << description
              << " keeps nothing on disk (appendonly no and no save points): every acknowledged write would be "
                 "lost when Redis stops. Start it with appendonly yes and appendfsync everysec, or give "
                 "--redis-volatile to serve anyway.\n";
    return 1;
  }
  if (durability.keepsNothing)
    engine::Console::Warning(description + " keeps nothing on disk (--redis-volatile): a restart of Redis loses every document");
  for (const auto& note : durability.notes) engine::Console::Warning(note);

  RaiseFileLimit();
  // Copied now because cl.serve is moved into the server below, and the address is still needed
  // for the "listening on" line.
  std::string bind = cl.serve.bind;
  // The Redis store loads its write script for the network threads here.
  std::unique_ptr<server::HttpServer> front;
  try {
    front = std::make_unique<server::HttpServer>(std::move(cl.serve), *store);
  } catch (const std::exception& e) {
    std::cerr << "zintora-server: " << e.what() << "\n";
    return 1;
  }
  server::HttpServer& http = *front;
  std::string bindError;
  // A negative result means failure, with the reason in bindError. Otherwise it is the port that
  // gets printed.
  int port = http.Bind(bindError);
  if (port < 0) {
    std::cerr << "zintora-server: " << bindError << "\n";
    return 1;
  }
  std::cout << "listening on " << bind << ":" << port << std::endl;
  engine::Console::Log("serving documents from " + description);

  // Written by the waiter thread and read by this one, hence atomic.
  std::atomic<bool> signalled{false};
  std::thread waiter([&] {
    int signal = 0;
    // sigwait takes a pending signal without running a handler, which works only because both
    // signals were blocked above.
    sigwait(&stopSignals, &signal);
    // Set before Stop, so that when Stop makes Run return, this thread sees that the waiter
    // already has its signal and sends no second one.
    signalled = true;
    engine::Console::Log(signal == SIGINT ? "interrupted: stopping" : "terminated: stopping");
    http.Stop();
  });
  bool ok = http.Run();
  // Run also ends when the socket fails; then wake the waiter so it can be joined.
  if (!signalled) pthread_kill(waiter.native_handle(), SIGTERM);
  // The waiter uses stopSignals, signalled and http by reference, so it has to end before they go
  // out of scope. Destroying a thread that was not joined would also terminate the process.
  waiter.join();
  engine::Console::Log("stopped");
  return ok || signalled ? 0 : 1;
}

// Writes the content folder into the store and exits, without the durability check that Serve
// makes. An error result and an exception both end in status 1.
int Seed(const server::CommandLine& cl) {
  try {
    auto store = server::OpenStore(cl.store);
    server::SeedResult result = server::SeedContent(*store, cl.contentDir);
    if (!result.ok) {
      std::cerr << "zintora-server: seed: " << result.error << "\n";
      return 1;
    }
    std::cout << "seeded " << result.written << " documents (" << result.unchanged << " unchanged)" << std::endl;
    return 0;
  } catch (const std::exception& e) {
    std::cerr << "zintora-server: seed: " << e.what() << "\n";
    return 1;
  }
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  // Each of these three looks at the raw arguments first. A returned status ends the program, and
  // an empty one passes the arguments on, at last to ParseCommandLine.
  if (auto status = server::RunEventsCommand(args)) return *status;
  if (auto status = server::RunLeaderboardCommand(args)) return *status;
  if (auto status = server::RunPushCommand(args)) return *status;
  server::CommandLine cl;
  std::string error;
  if (!server::ParseCommandLine(args, cl, error)) {
    std::cerr << "zintora-server: " << error << "\n" << server::Usage();
    return 2;
  }
  if (cl.command == "help") {
    std::cout << server::Usage();
    return 0;
  }
  if (cl.command == "seed") return Seed(cl);
  return Serve(cl);
}
