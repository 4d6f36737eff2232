/*
 * Runs real programs as children of the test process and talks to them over loopback. ChildProcess
 * does the fork, the pipe for standard output and the reaping; the server and Redis wrappers each
 * own one, and the cluster owns a row of Redis wrappers. A constructor returns only when its
 * program is ready: the server prints its port as its first line, Redis is pinged until it
 * answers, and the cluster is polled until its nodes agree. Redis commands and raw HTTP requests
 * go through Exchange, which opens a new connection for each.
 */
#include "Processes.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

namespace testing_server {
namespace {

using Clock = std::chrono::steady_clock;

// Follows the shell's convention: a child killed by SIGKILL gives 128 + 9 = 137, which can't be
// mistaken for the -1 that Wait returns when it has no status.
int ExitStatus(int status) {
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return -1;
}

// Returns -1 when nothing listens on the port; otherwise the caller owns the descriptor and must
// close it.
int Connect(int port) {
  int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_port = htons(static_cast<uint16_t>(port));
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
    close(fd);
    return -1;
  }
  // Limits each recv to five seconds, so a peer that stays silent ends the read instead of hanging
  // the test.
  timeval tv{5, 0};
  setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
  return fd;
}

// Sends `request` and reads until the peer closes or `enough` says the answer is complete.
std::string Exchange(int port, const std::string& request, bool (*enough)(const std::string&)) {
  int fd = Connect(port);
  if (fd < 0) return "";
  // MSG_NOSIGNAL turns a write to a closed connection into an error; without it SIGPIPE would end
  // the whole test process.
  if (send(fd, request.data(), request.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(request.size())) {
    close(fd);
    return "";
  }
  std::string answer;
  char buf[4096];
  // The check runs before the first recv too, so it must cope with an empty string. A close, an
  // error or a timeout ends the loop, and whatever has arrived by then is returned.
  while (!enough(answer)) {
    ssize_t n = recv(fd, buf, sizeof buf, 0);
    if (n <= 0) break;
    answer.append(buf, static_cast<size_t>(n));
  }
  close(fd);
  return answer;
}

// Whether `s` from `at` holds one whole RESP reply; moves `at` past it.
bool WholeReply(const std::string& s, size_t& at) {
  auto eol = s.find("\r\n", at);
  if (eol == std::string::npos) return false;
  const char type = s[at];
  // Only '$' and '*' carry a count; for the other types the first line is the whole reply.
  // "$3\r\nabc\r\n" has its body at 4 and needs 4 + 3 + 2 = 9 bytes. A null reply, "$-1", has no
  // body and ends with its line.
  const long long n = type == '$' || type == '*' ? std::atoll(s.c_str() + at + 1) : 0;
  at = eol + 2;
  if (type == '$' && n >= 0) {
    if (s.size() < at + static_cast<size_t>(n) + 2) return false;
    at += static_cast<size_t>(n) + 2;
  } else if (type == '*') {
    // An array's elements are replies themselves, perhaps nested. Each call moves the shared
    // position on to the next element.
    for (long long i = 0; i < n; ++i)
      if (!WholeReply(s, at)) return false;
  }
  return true;
}

}  // namespace

// Sends the command in Redis's inline form, words parted by spaces. The reply comes back raw, with
// its type mark and line ends, and is empty when the node can't be reached.
std::string RedisCommand(int port, const std::string& command) {
  return Exchange(port, command + "\r\n", [](const std::string& s) {
    size_t at = 0;
    return WholeReply(s, at);
  });
}

// Builds the cluster in an order Redis insists on: slots are assigned, the nodes meet, and only
// when they all know each other are the replicas attached. Nodes 0 to masters - 1 begin as masters
// and the rest as replicas; a later failover can change the roles but not the indexes.
RedisCluster::RedisCluster(int masters, int replicasEach) {
  const int total = masters * (1 + replicasEach);
  for (int i = 0; i < total; ++i) {
    // Each process runs in a folder of its own, so the shared file name nodes.conf doesn't clash.
    // The short node timeout, in milliseconds, makes the others notice a dead node quickly.
    nodes_.push_back(std::make_unique<RedisProcess>(
        RedisProcess::Persistence::AppendOnly,
        std::vector<std::string>{"--cluster-enabled", "yes", "--cluster-config-file", "nodes.conf",
                                 "--cluster-node-timeout", "1000", "--cluster-replica-validity-factor", "0"}));
    alive_.push_back(true);
  }
  for (int m = 0; m < masters; ++m) {
    // Multiplying before dividing leaves no gap and no overlap. Three masters get 0-5460,
    // 5461-10921 and 10922-16383.
    const int first = m * 16384 / masters, last = (m + 1) * 16384 / masters - 1;
    if (Command(m, "CLUSTER ADDSLOTSRANGE " + std::to_string(first) + " " + std::to_string(last)).rfind("+OK", 0) != 0)
      throw std::runtime_error("CLUSTER ADDSLOTSRANGE failed");
  }
  // Node 0 is introduced to each of the others; they learn of one another through the cluster's
  // own gossip.
  for (int i = 1; i < total; ++i) Command(0, "CLUSTER MEET 127.0.0.1 " + std::to_string(port(i)));
  // One deadline covers all the waits below together, not each of them.
  const auto deadline = Clock::now() + std::chrono::seconds(20);
  auto everyone = [&](const std::function<bool(int)>& holds) {
    while (Clock::now() < deadline) {
      bool all = true;
      for (int i = 0; i < total && all; ++i) all = holds(i);
      if (all) return;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    throw std::runtime_error("the test cluster did not come together");
  };
  // The line end belongs to the search text: without it a count of 6 would also match 60.
  const std::string known = "cluster_known_nodes:" + std::to_string(total) + "\r\n";
  everyone([&](int i) { return Command(i, "CLUSTER INFO").find(known) != std::string::npos; });
  for (int i = masters; i < total; ++i) {
    // Replicas are dealt out in turn: with three masters, nodes 3, 4 and 5 follow 0, 1 and 2, and
    // node 6 would follow 0 again.
    const std::string master = IdOf((i - masters) % masters);
    // Asked again until accepted. The lambda ignores its index, so one round sends the same
    // command to node i several times, and each must be answered with +OK.
    everyone([&](int) { return Command(i, "CLUSTER REPLICATE " + master).rfind("+OK", 0) == 0; });
  }
  // A healthy cluster state isn't enough for a replica: its link to the master must be up as well,
  // or it wouldn't yet receive what a test writes.
  everyone([&](int i) {
    return Command(i, "CLUSTER INFO").find("cluster_state:ok") != std::string::npos &&
           (i < masters || Command(i, "INFO replication").find("master_link_status:up") != std::string::npos);
  });
}

std::string RedisCluster::url() const {
  // Names nodes 0 and 1, so it needs a cluster of at least two.
  return "redis-cluster://127.0.0.1:" + std::to_string(port(0)) + ",127.0.0.1:" + std::to_string(port(1));
}

std::string RedisCluster::IdOf(int node) const {
  std::string reply = Command(node, "CLUSTER MYID");  // "$40\r\n<id>\r\n"
  auto eol = reply.find("\r\n");
  return eol == std::string::npos ? "" : reply.substr(eol + 2, 40);
}

// Answers from the view of the node asked, which may lag behind the others after a failover.
// Returns the index of the owning node, or -1 when no healthy master lists the slot.
int RedisCluster::OwnerOf(int slot, int asking) const {
  // CLUSTER NODES: "<id> <host:port@bus> <flags> <master> <ping> <pong> <epoch> <link> <slots...>"
  std::istringstream lines(Command(asking, "CLUSTER NODES"));
  for (std::string line; std::getline(lines, line);) {
    std::istringstream words(line);
    std::vector<std::string> w;
    for (std::string word; words >> word;) w.push_back(word);
    // Slots start at the ninth word, so a shorter line belongs to a node without any. The flags
    // are searched, not compared, because they come combined, as in "myself,master"; "fail" also
    // matches the merely suspected "fail?".
    if (w.size() < 9 || w[2].find("master") == std::string::npos || w[2].find("fail") != std::string::npos) continue;
    const int nodePort = std::atoi(w[1].c_str() + w[1].find(':') + 1);
    for (size_t i = 8; i < w.size(); ++i) {
      if (w[i][0] == '[') continue;  // a slot on its way
      // The same trick reads a range: "5461-10921" gives 5461 here and 10921 after the dash. A
      // lone "77" is both first and last.
      const int first = std::atoi(w[i].c_str());
      const auto dash = w[i].find('-');
      const int last = dash == std::string::npos ? first : std::atoi(w[i].c_str() + dash + 1);
      if (slot < first || slot > last) continue;
      for (int n = 0; n < size(); ++n)
        if (port(n) == nodePort) return n;
    }
  }
  return -1;
}

void RedisCluster::Kill(int node) {
  nodes_[static_cast<size_t>(node)]->Kill();
  // Flush and WaitUntilOk skip nodes marked dead; without the mark, WaitUntilOk would wait for an
  // answer that can't come.
  alive_[static_cast<size_t>(node)] = false;
}

void RedisCluster::Restart(int node) {
  nodes_[static_cast<size_t>(node)]->Restart();
  alive_[static_cast<size_t>(node)] = true;
}

// Replicas refuse writes and are emptied through replication, so only masters are flushed. The
// role is asked each time, since after a failover the index no longer tells it.
void RedisCluster::Flush() {
  for (int i = 0; i < size(); ++i)
    if (alive_[static_cast<size_t>(i)] && Command(i, "ROLE").find("master") != std::string::npos) Command(i, "FLUSHALL");
}

// Only living nodes have to report a good state. With a timeout of zero it returns false without
// asking.
bool RedisCluster::WaitUntilOk(std::chrono::milliseconds timeout) const {
  for (auto until = Clock::now() + timeout; Clock::now() < until;
       std::this_thread::sleep_for(std::chrono::milliseconds(50))) {
    bool ok = true;
    for (int i = 0; i < size() && ok; ++i)
      ok = !alive_[static_cast<size_t>(i)] || Command(i, "CLUSTER INFO").find("cluster_state:ok") != std::string::npos;
    if (ok) return true;
  }
  return false;
}

TempDir::TempDir() {
  // mkdtemp writes the final name over the X's, so it needs this writable string, which then holds
  // the real path.
  std::string pattern = (std::filesystem::temp_directory_path() / "zintora-server-test-XXXXXX").string();
  if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot create a temporary folder");
  path_ = pattern;
}

TempDir::~TempDir() {
  // Taking the error code keeps remove_all from throwing on a file system error, which in a
  // destructor would end the test run.
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

// argv[0] must be a path, since execv doesn't search PATH. Standard output goes to the pipe that
// ReadLine reads, standard error to the file or to nowhere. A program that can't be started shows
// up only later, as exit status 127.
ChildProcess::ChildProcess(const std::vector<std::string>& argv, const std::map<std::string, std::string>& env,
                           const std::string& stderrFile) {
  int pipeFds[2];
  // Close-on-exec keeps the pipe out of children started later; one of them holding the write end
  // would hide this child's end of output. The copy dup2 makes lacks the flag, so the child's own
  // output survives execv.
  if (pipe2(pipeFds, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
  pid_t parent = getpid();
  pid_ = fork();
  if (pid_ < 0) throw std::runtime_error("fork failed");
  if (pid_ == 0) {
    // The child dies with the test process, however that ends.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    // If the parent died between fork and prctl, the death signal would not come. A changed parent
    // id reveals that.
    if (getppid() != parent) _exit(127);
    dup2(pipeFds[1], STDOUT_FILENO);
    // Appending lets a restarted program add to the log of its earlier run.
    int err = open(stderrFile.empty() ? "/dev/null" : stderrFile.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
    if (err >= 0) dup2(err, STDERR_FILENO);
    int devnull = open("/dev/null", O_RDONLY);
    if (devnull >= 0) dup2(devnull, STDIN_FILENO);
    for (const auto& [k, v] : env) setenv(k.c_str(), v.c_str(), 1);
    std::vector<char*> args;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    execv(args[0], args.data());
    // Reached only when execv fails. _exit skips the exit handlers and buffered output inherited
    // from the test process.
    _exit(127);
  }
  // While the parent held a write end itself, read would not report the end of output after the
  // child is gone.
  close(pipeFds[1]);
  out_ = pipeFds[0];
}

ChildProcess::~ChildProcess() {
  // Kills and reaps the child, so no zombie stays behind; does nothing if it was reaped before.
  Stop(SIGKILL, std::chrono::seconds(5));
  if (out_ >= 0) close(out_);
}

// Returns one line without its newline and keeps the rest in buffer_ for the next call. An empty
// string stands for a timeout, the end of output and an empty line alike.
std::string ChildProcess::ReadLine(std::chrono::milliseconds timeout) {
  auto deadline = Clock::now() + timeout;
  while (true) {
    if (auto nl = buffer_.find('\n'); nl != std::string::npos) {
      std::string line = buffer_.substr(0, nl);
      buffer_.erase(0, nl + 1);
      return line;
    }
    // Worked out anew on each pass, so a line that arrives in pieces still has to fit into one
    // timeout.
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (left <= 0 || out_ < 0) return "";
    pollfd p{out_, POLLIN, 0};
    if (poll(&p, 1, static_cast<int>(left)) <= 0) return "";
    char buf[512];
    ssize_t n = read(out_, buf, sizeof buf);
    if (n <= 0) return "";
    buffer_.append(buf, static_cast<size_t>(n));
  }
}

// Returns -1 when the child is still running and also when there is none left to wait for; pid_
// tells the two apart. It is cleared once the child is reaped, because the system may give that
// number to another process.
int ChildProcess::Wait(std::chrono::milliseconds timeout) {
  if (pid_ <= 0) return -1;
  auto deadline = Clock::now() + timeout;
  while (true) {
    int status = 0;
    pid_t r = waitpid(pid_, &status, WNOHANG);
    if (r == pid_) {
      pid_ = -1;
      return ExitStatus(status);
    }
    if (r < 0) {
      pid_ = -1;
      return -1;
    }
    // Checked after waitpid, so even a zero timeout looks once.
    if (Clock::now() >= deadline) return -1;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

int ChildProcess::Stop(int signal, std::chrono::milliseconds timeout) {
  if (pid_ <= 0) return -1;
  kill(pid_, signal);
  pid_t pid = pid_;
  int status = Wait(timeout);
  // A -1 with pid_ still set means the child outlived the timeout. It is then killed outright, and
  // the caller sees 137.
  if (status == -1 && pid_ > 0) {
    kill(pid, SIGKILL);
    status = Wait(std::chrono::seconds(5));
  }
  return status;
}

std::string ServerBinary() { return ZINTORA_SERVER_BIN; }

// The output holds all of standard output first, then standard error, not in the order they were
// written. Standard error goes through a file, so the child can't block on a second pipe that
// nobody reads.
int RunServerCommand(const std::vector<std::string>& args, std::string& output,
                     const std::map<std::string, std::string>& env) {
  TempDir dir;
  std::string errFile = dir.path() + "/stderr";
  std::vector<std::string> argv{ServerBinary()};
  argv.insert(argv.end(), args.begin(), args.end());
  ChildProcess child(argv, env, errFile);
  output.clear();
  for (std::string line; !(line = child.ReadLine(std::chrono::seconds(20))).empty();) output += line + "\n";
  int status = child.Wait(std::chrono::seconds(20));
  if (status == -1) status = child.Stop(SIGKILL);
  std::ifstream err(errFile);
  output += std::string((std::istreambuf_iterator<char>(err)), std::istreambuf_iterator<char>());
  return status;
}

// Port 0 lets the system choose a port, and the first line printed names it, which also shows that
// the server is listening. If another line or none comes within 20 seconds, the exception carries
// the log.
ServerProcess::ServerProcess(std::vector<std::string> args, std::map<std::string, std::string> env)
    : logFile_(logDir_.path() + "/server.log") {
  std::vector<std::string> argv{ServerBinary(), "serve", "--port", "0"};
  argv.insert(argv.end(), args.begin(), args.end());
  process_ = std::make_unique<ChildProcess>(argv, env, logFile_);
  std::string line = process_->ReadLine(std::chrono::seconds(20));
  const std::string prefix = "listening on 127.0.0.1:";
  if (line.rfind(prefix, 0) != 0)
    throw std::runtime_error("zintora-server did not start (\"" + line + "\"): " + Log());
  port_ = std::stoi(line.substr(prefix.size()));
}

ServerProcess::~ServerProcess() = default;

std::string ServerProcess::Log() const {
  std::ifstream in(logFile_);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Polls for up to five seconds. After that it returns the log as it stands, so the caller still
// has to check for the text.
std::string ServerProcess::LogOnceItHas(std::string_view text) const {
  std::string log = Log();
  for (auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
       log.find(text) == std::string::npos && std::chrono::steady_clock::now() < until; log = Log())
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  return log;
}

int ServerProcess::Stop() { return process_->Stop(SIGTERM); }

void ServerProcess::Signal(int signal) {
  // The pid is -1 once the child is reaped, and kill with -1 would signal every process this user
  // may signal.
  if (process_->pid() > 0) kill(process_->pid(), signal);
}

int ServerProcess::Wait(std::chrono::milliseconds timeout) { return process_->Wait(timeout); }

void ServerProcess::Kill() { process_->Stop(SIGKILL); }

// The port is free only at the moment of asking; another process may take it after the close.
// RedisProcess therefore tries up to five.
int FreePort() {
  int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
  socklen_t len = sizeof addr;
  getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
  close(fd);
  return ntohs(addr.sin_port);
}

RedisProcess::RedisProcess(Persistence persistence, std::vector<std::string> extraArgs)
    : persistence_(persistence), extraArgs_(std::move(extraArgs)) {
  const char* binary = "/usr/bin/redis-server";
  if (access(binary, X_OK) != 0)
    throw std::runtime_error("redis-server is not installed (apt-get install redis-server); the Redis store cannot be tested");
  for (int attempt = 0; attempt < 5; ++attempt) {
    port_ = FreePort();
    if (Launch()) return;
  }
  throw std::runtime_error("redis-server did not start; see " + dir_.path() + "/redis.log");
}

bool RedisProcess::Launch() {
  // An empty --save turns snapshots off, so only the append-only file can carry data over a
  // restart. Staying in the foreground keeps Redis the direct child, whose pid the signals go to.
  std::vector<std::string> argv{"/usr/bin/redis-server", "--port", std::to_string(port_), "--bind", "127.0.0.1",
                                "--save", "", "--dir", dir_.path(), "--daemonize", "no"};
  if (persistence_ == Persistence::AppendOnly) argv.insert(argv.end(), {"--appendonly", "yes", "--appendfsync", "everysec"});
  else argv.insert(argv.end(), {"--appendonly", "no"});
  argv.insert(argv.end(), extraArgs_.begin(), extraArgs_.end());
  process_ = std::make_unique<ChildProcess>(argv, std::map<std::string, std::string>{}, dir_.path() + "/redis.log");
  auto deadline = Clock::now() + std::chrono::seconds(10);
  while (Clock::now() < deadline) {
    std::string pong = Exchange(port_, "PING\r\n", [](const std::string& s) { return s.find("\r\n") != std::string::npos; });
    // While Redis loads its data it answers PING with an error, so +PONG means that it is ready
    // for commands.
    if (pong.rfind("+PONG", 0) == 0) return true;
    // Also serves as the pause between two pings.
    if (process_->Wait(std::chrono::milliseconds(20)) != -1) return false;  // exited: port taken, try another
  }
  return false;
}

void RedisProcess::Kill() { process_->Stop(SIGKILL); }

// Launches again with the same port and folder, so addresses handed out earlier stay valid and the
// append-only file is found.
void RedisProcess::Restart() {
  // Loading the append-only file may take a moment; the port is ours already.
  for (int attempt = 0; attempt < 3; ++attempt)
    if (Launch()) return;
  throw std::runtime_error("redis-server did not restart; see " + dir_.path() + "/redis.log");
}

// Ends Redis before the members are destroyed, so it no longer writes to the folder when that is
// removed.
RedisProcess::~RedisProcess() { process_.reset(); }

void RedisProcess::Flush() {
  std::string ok = Exchange(port_, "FLUSHALL\r\n", [](const std::string& s) { return s.find("\r\n") != std::string::npos; });
  if (ok.rfind("+OK", 0) != 0) throw std::runtime_error("FLUSHALL failed");
}

// The request is sent exactly as given, so it must bring its own line ends. Returns 0 when no
// HTTP/1 status line comes back.
int RawRequestStatus(int port, const std::string& request) {
  std::string answer = Exchange(port, request, [](const std::string& s) { return s.find("\r\n") != std::string::npos; });
  // "HTTP/1.1 404 Not Found"
  if (answer.size() < 12 || answer.rfind("HTTP/1.", 0) != 0) return 0;
  // "HTTP/1.1 " takes 9 characters and the code 3 more, hence the minimum of 12 above.
  return std::atoi(answer.c_str() + 9);
}

}  // namespace testing_server
