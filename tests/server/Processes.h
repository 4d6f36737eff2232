// Real processes for the server tests: a temporary folder, a child process that dies with the
// test (even when the test crashes), zintora-server on a free loopback port, and a private
// redis-server. Every wait is bounded.
#pragma once
#include <sys/types.h>

#include <chrono>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace testing_server {

class TempDir {
 public:
  TempDir();
  ~TempDir();
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

class ChildProcess {
 public:
  // Starts `argv` with extra environment entries; stdout is a pipe, stderr goes to `stderrFile`.
  ChildProcess(const std::vector<std::string>& argv, const std::map<std::string, std::string>& env,
               const std::string& stderrFile);
  ~ChildProcess();
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  // The next line of stdout, or "" when none came in time or the process closed it.
  std::string ReadLine(std::chrono::milliseconds timeout);
  // Sends `signal` and waits; SIGKILL after the timeout. Returns the exit status (128+n for a
  // signal), or -1 when it had already been reaped.
  int Stop(int signal, std::chrono::milliseconds timeout = std::chrono::seconds(10));
  // Waits for the process to end on its own; -1 on time-out.
  int Wait(std::chrono::milliseconds timeout);
  pid_t pid() const { return pid_; }

 private:
  pid_t pid_ = -1;
  int out_ = -1;
  std::string buffer_;
};

// The built zintora-server binary.
std::string ServerBinary();

// Runs the binary to its end (a short command such as seed); returns the exit status and
// fills `output` with stdout and stderr.
int RunServerCommand(const std::vector<std::string>& args, std::string& output,
                     const std::map<std::string, std::string>& env = {});

class ServerProcess {
 public:
  // `args` follow "serve --port 0"; throws std::runtime_error when the server does not come up.
  explicit ServerProcess(std::vector<std::string> args, std::map<std::string, std::string> env = {});
  ~ServerProcess();

  int port() const { return port_; }
  // Everything the server wrote to stderr so far (the access log).
  std::string Log() const;
  // The log once it holds `text`, or after 5 s: access-log lines follow their answers by a moment.
  std::string LogOnceItHas(std::string_view text) const;
  // SIGTERM and the exit status.
  int Stop();
  // Sends `signal` without waiting; Wait then waits for the end (-1 on time-out).
  void Signal(int signal);
  int Wait(std::chrono::milliseconds timeout);
  // SIGKILL, as a crash would: nothing of the server's own shutdown runs.
  void Kill();

 private:
  TempDir logDir_;
  std::string logFile_;
  std::unique_ptr<ChildProcess> process_;
  int port_ = 0;
};

// A redis-server of its own on a free loopback port, in a temporary folder: durable as a server
// should run it (appendonly yes, appendfsync everysec), or keeping nothing on disk.
// Throws std::runtime_error (the test fails) when redis-server is missing or does not start.
class RedisProcess {
 public:
  enum class Persistence { AppendOnly, Nothing };
  explicit RedisProcess(Persistence persistence = Persistence::AppendOnly, std::vector<std::string> extraArgs = {});
  ~RedisProcess();
  int port() const { return port_; }
  std::string url() const { return "redis://127.0.0.1:" + std::to_string(port_); }
  // Empties the database between tests.
  void Flush();
  // SIGKILL, as a crash would; Restart starts it again on the same port and folder.
  void Kill();
  void Restart();

 private:
  bool Launch();
  Persistence persistence_;
  std::vector<std::string> extraArgs_;
  TempDir dir_;
  std::unique_ptr<ChildProcess> process_;
  int port_ = 0;
};

// One command (inline, words separated by spaces) to the Redis at 127.0.0.1:port; the raw reply,
// "" when none came.
std::string RedisCommand(int port, const std::string& command);

// A Redis Cluster of its own: `masters` nodes sharing the slots evenly, each with
// `replicasEach` replicas, on free loopback ports (append-only files, a node timeout of one
// second so a replica takes over quickly). Nodes 0..masters-1 are the masters, in slot order.
class RedisCluster {
 public:
  explicit RedisCluster(int masters = 3, int replicasEach = 0);
  std::string url() const;  // redis-cluster:// with two of the masters as seeds
  int size() const { return static_cast<int>(nodes_.size()); }
  int port(int node) const { return nodes_[static_cast<size_t>(node)]->port(); }
  std::string Command(int node, const std::string& command) const { return RedisCommand(port(node), command); }
  // The node serving `slot` as node `asking` sees it; -1 when none.
  int OwnerOf(int slot, int asking = 0) const;
  std::string IdOf(int node) const;
  void Kill(int node);
  // Starts a killed node again on its files: it rejoins, as a replica once another took over.
  void Restart(int node);
  void Flush();  // every master
  // Until every live node says the cluster is ok; false after `timeout`.
  bool WaitUntilOk(std::chrono::milliseconds timeout = std::chrono::seconds(20)) const;

 private:
  std::vector<std::unique_ptr<RedisProcess>> nodes_;
  std::vector<bool> alive_;
};

// A free TCP port on 127.0.0.1 at the moment of the call.
int FreePort();

// Sends raw bytes to 127.0.0.1:port and returns the status code of the answer (0 on failure).
int RawRequestStatus(int port, const std::string& request);

}  // namespace testing_server
