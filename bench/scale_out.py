#!/usr/bin/env python3
"""zintora-server beyond one machine, on loopback: a Redis Cluster, several servers, HAProxy.

Run through bench/scale_out.sh (which checks the tools). Two parts:

1. Throughput (skipped with --quick): wrk drives a mixed load through HAProxy (document GET and
   PATCH over many devices with their secrets, score batches of one update and one list read,
   push inbox reads) for 1, 2 and 3 servers on a cluster of 3 masters, and for 3 servers on a
   cluster of 1 master; every write waits for one replica (--redis-wait-replicas 1).
2. Failover: Python clients write through HAProxy (documents, scores, links, push send, inbox
   and ack) while one server and one Redis master are killed (the master comes back after a
   while, as a supervisor would restart it, and rejoins as a replica). Afterwards every
   acknowledged write is checked: document contents and versions, leaderboard amounts and places
   against an oracle computed from what was sent, every accepted push message delivered and none
   again after its ack, every link resolving on every server (the killed one restarted).

Prints the figures and exits 1 when an acknowledged write is missing or wrong.
"""
import argparse
import hashlib
import http.client
import json
import os
import random
import shutil
import signal
import socket
import subprocess
import sys
import tempfile
import threading
import time

ADMIN = "scale-" + "".join(random.choice("abcdefghijkmnopqrstuvwxyz23456789") for _ in range(40))
COUNTRIES = ["FR", "DE", "IT", "ES", "JP", "BR"]
PROCS = []


def log(*a):
    print(*a, flush=True)


def secret_of(device):
    # Deterministic, so wrk's script and this one agree: 64 lower-case hex digits.
    return ("%016x" % int(device[3:])) * 4


def free_port(bus=False):
    while True:
        p = random.randint(20000, 50000)
        ok = True
        for q in ([p, p + 10000] if bus else [p]):
            s = socket.socket()
            try:
                s.bind(("127.0.0.1", q))
            except OSError:
                ok = False
            finally:
                s.close()
        if ok:
            return p


def pinned(cpus, i):
    """taskset's prefix for the i-th process of a group given `cpus` (a list of CPU lists), else nothing."""
    if not cpus:
        return []
    return ["taskset", "-c", cpus[i % len(cpus)]]


def start(args, out, env=None):
    f = open(out, "ab")
    p = subprocess.Popen(args, stdout=f, stderr=subprocess.STDOUT, stdin=subprocess.DEVNULL, env=env)
    PROCS.append(p)
    return p


def stop(p, sig=signal.SIGTERM):
    if p.poll() is None:
        p.send_signal(sig)
        try:
            p.wait(15)
        except subprocess.TimeoutExpired:
            p.kill()
            p.wait()


def cli(port, *args):
    r = subprocess.run(["redis-cli", "-p", str(port)] + list(args), capture_output=True, text=True, timeout=30)
    return r.stdout


def wait_for(what, check, seconds=30):
    until = time.time() + seconds
    while time.time() < until:
        try:
            if check():
                return
        except Exception:
            pass
        time.sleep(0.05)
    raise SystemExit("scale_out: " + what + " did not happen in %d s" % seconds)


class Cluster:
    """masters, each with `replicas` replicas, in WORK/name; plain redis-server processes."""

    def __init__(self, work, name, masters, replicas=1, pins=None):
        self.dir = os.path.join(work, name)
        self.ports, self.procs = [], []
        for i in range((1 + replicas) * masters):
            port = free_port(bus=True)
            d = os.path.join(self.dir, str(port))
            os.makedirs(d)
            self.ports.append(port)
            self.procs.append(self._start(port))
        for port in self.ports:
            wait_for("redis on %d" % port, lambda: cli(port, "PING").strip() == "PONG")
        if masters >= 3:
            r = subprocess.run(["redis-cli", "--cluster", "create"] + ["127.0.0.1:%d" % p for p in self.ports] +
                               ["--cluster-replicas", str(replicas), "--cluster-yes"], capture_output=True, text=True,
                               timeout=60)
            if r.returncode != 0:
                raise SystemExit("scale_out: redis-cli --cluster create failed:\n" + r.stdout + r.stderr)
        else:
            # redis-cli makes clusters of three masters or more; one master is set up by hand.
            cli(self.ports[0], "CLUSTER", "ADDSLOTSRANGE", "0", "16383")
            master = cli(self.ports[0], "CLUSTER", "MYID").strip()
            for q in self.ports[1:]:
                cli(self.ports[0], "CLUSTER", "MEET", "127.0.0.1", str(q))
            for q in self.ports[1:]:
                wait_for("a replica meeting its master", lambda: "cluster_known_nodes:%d" % len(self.ports) in
                         cli(q, "CLUSTER", "INFO"))
                wait_for("a replica", lambda: cli(q, "CLUSTER", "REPLICATE", master).strip() == "OK")
        for port in self.ports:
            wait_for("cluster state ok on %d" % port, lambda: "cluster_state:ok" in cli(port, "CLUSTER", "INFO"))
        wait_for("replicas in step", lambda: all(
            "master_link_status:up" in cli(p, "INFO", "replication") for p in self.ports if self.role(p) == "slave"))
        if pins:
            # Each master on a CPU of its own, the replicas together on theirs.
            k = 0
            for port, proc in zip(self.ports, self.procs):
                master = self.role(port) == "master"
                cpus = pins["masters"][k % len(pins["masters"])] if master else pins["replicas"][0]
                k += master
                subprocess.run(["taskset", "-a", "-p", "-c", cpus, str(proc.pid)], capture_output=True, check=True)

    def _start(self, port):
        d = os.path.join(self.dir, str(port))
        return start(["redis-server", "--port", str(port), "--bind", "127.0.0.1", "--dir", d, "--cluster-enabled", "yes",
                      "--cluster-config-file", "nodes.conf", "--cluster-node-timeout", "1000",
                      "--cluster-replica-validity-factor", "0", "--appendonly", "yes", "--appendfsync", "everysec",
                      "--save", ""], os.path.join(d, "redis.log"))

    def role(self, port):
        out = cli(port, "ROLE").split("\n")
        return out[0].strip() if out else ""

    def url(self):
        return "redis-cluster://" + ",".join("127.0.0.1:%d" % p for p in self.ports[:3])

    def masters(self):
        return [p for p in self.ports if self.role(p) == "master"]

    def master_of(self, slot, asking=None):
        for line in cli(asking or self.ports[0], "CLUSTER", "NODES").splitlines():
            w = line.split()
            if len(w) < 9 or "master" not in w[2] or "fail" in w[2]:
                continue
            for r in w[8:]:
                if r.startswith("["):
                    continue
                a, _, b = r.partition("-")
                if int(a) <= slot <= int(b or a):
                    return int(w[1].split(":")[1].split("@")[0])
        return None

    def flush(self):
        for p in self.ports:
            if self.role(p) == "master":
                cli(p, "FLUSHALL")

    def kill(self, port):
        i = self.ports.index(port)
        stop(self.procs[i], signal.SIGKILL)

    def restart(self, port):
        i = self.ports.index(port)
        self.procs[i] = self._start(port)

    def close(self):
        for p in self.procs:
            stop(p, signal.SIGKILL)


class Servers:
    """n zintora-servers on a cluster behind one HAProxy."""

    def __init__(self, work, build, cluster, n, tag, pins=None, binary=None, wait=1):
        self.work, self.build, self.cluster, self.tag = work, build, cluster, tag
        self.pins, self.wait = pins or {}, wait
        self.binary = binary or os.path.join(build, "bin", "zintora-server")
        self.front = free_port()
        self.base = "http://127.0.0.1:%d" % self.front
        self.ports, self.procs = [None] * n, [None] * n
        for i in range(n):
            self.start(i)
        self.cfg = os.path.join(work, "haproxy-%s.cfg" % tag)
        lines = ["global", "    maxconn 4000", "defaults", "    mode http", "    timeout connect 2s",
                 "    timeout client 30s", "    timeout server 30s", "    retries 1", "    option redispatch",
                 "frontend zintora", "    bind 127.0.0.1:%d" % self.front, "    maxconn 4000",
                 "    http-request del-header X-Country", "    default_backend servers",
                 "backend servers", "    balance roundrobin", "    option httpchk GET /ready",
                 "    http-check expect status 200",
                 "    default-server check inter 300ms fall 2 rise 2 send-proxy-v2 maxconn 2000"]
        lines += ["    server s%d 127.0.0.1:%d" % (i, p) for i, p in enumerate(self.ports)]
        with open(self.cfg, "w") as f:
            f.write("\n".join(lines) + "\n")
        self.haproxy = start(pinned(self.pins.get("haproxy"), 0) + ["haproxy", "-db", "-f", self.cfg],
                             os.path.join(work, "haproxy-%s.log" % tag))
        wait_for("HAProxy", lambda: request(self.base, "GET", "/ready")[0] == 200)

    def start(self, i):
        env = dict(os.environ, ZINTORA_ADMIN_TOKEN=ADMIN)
        out = os.path.join(self.work, "server-%s-%d.out" % (self.tag, i))
        data = os.path.join(self.work, "data-%s-%d" % (self.tag, i))
        os.makedirs(data, exist_ok=True)
        port = self.ports[i] or 0
        open(out, "w").close()
        self.procs[i] = start(pinned(self.pins.get("servers"), i) + [
                               self.binary, "serve", "--port", str(port),
                               "--data-dir", data, "--store", "redis", "--redis", self.cluster.url(),
                               "--redis-wait-replicas", str(self.wait), "--trusted-proxy", "127.0.0.1", "--no-access-log",
                               "--leaderboard-max-amount", "2000000",
                               "--public-base", "http://127.0.0.1:%d" % self.front], out, env)

        def listening():
            for line in open(out):
                if line.startswith("listening on 127.0.0.1:"):
                    self.ports[i] = int(line.strip().rsplit(":", 1)[1])
                    return True
            if self.procs[i].poll() is not None:
                raise SystemExit("scale_out: a server did not start:\n" + open(out).read()[-2000:])
            return False
        wait_for("a server listening", listening)

    def close(self):
        stop(self.haproxy)
        for p in self.procs:
            stop(p)


def connect(port, client=1, timeout=10):
    # A client of its own loopback address: HAProxy names it to the servers (PROXY protocol),
    # whose limits per client address then hold each client apart.
    return http.client.HTTPConnection("127.0.0.1", port, timeout=timeout, source_address=("127.0.%d.%d" % (
        1 + client // 250, 2 + client % 250), 0))


def request(base, method, path, body=None, headers=None, conn=None, timeout=10, client=0):
    """(status, headers, body); status 0 when the connection failed."""
    host, port = base.split("//")[1].split(":")
    own = conn is None
    c = conn or connect(int(port), client, timeout)
    try:
        data = None if body is None else (body if isinstance(body, (bytes, str)) else json.dumps(body))
        h = dict(headers or {})
        if data is not None:
            h.setdefault("Content-Type", "application/json")
        c.request(method, path, body=data, headers=h)
        r = c.getresponse()
        text = r.read()
        return r.status, dict(r.getheaders()), text
    except (OSError, http.client.HTTPException):
        c.close()
        return 0, {}, b""
    finally:
        if own:
            c.close()


def public_id(player):
    # How the lists show another player than the one asking.
    return player[:1] + "~" + hashlib.sha256(("zintora leaderboard row\n" + player).encode()).hexdigest()[:30]


def device_headers(device):
    return {"X-Device-Id": device, "X-Device-Secret": secret_of(device)}


def envelope(player, requests):
    return {"packageName": "ANDROID_com.zintora.game", "version": "1.0.0", "playerId": player, "userType": "regular",
            "countryCode": "FR", "requests": requests}


def week_id(base):
    s, _, b = request(base, "POST", "/leaderboard", envelope("anyone", [
        {"requestType": "getLeaderboardIdService", "type": "5", "leaderboardId": "0", "id": "0"}]))
    if s != 200:
        raise SystemExit("scale_out: no leaderboard id (%d)" % s)
    return json.loads(b)[0]["data"]["leaderboardId"]


def register(base, device):
    for _ in range(50):
        s, _, b = request(base, "POST", "/v1/push/register", {}, device_headers(device))
        if s == 200:
            return json.loads(b)["token"]
        time.sleep(0.1)
    raise SystemExit("scale_out: push registration failed (%d)" % s)


# ---------------------------------------------------------------- throughput

WRK_MIX = r"""
local devices, week, tokens = %(devices)d, "%(week)s", {%(tokens)s}
local count = 0
setup = function(thread)
  count = count + 1
  thread:set("seed", count)
end
-- Each thread its own devices: wrk's threads start from one random state.
init = function() math.randomseed(seed * 7919 + os.time()) end
local function dev(i) return string.format("dev%%05d", i) end
local function secret(i) return string.rep(string.format("%%016x", i), 4) end
request = function()
  local i = math.random(1, devices)
  local d, s = dev(i), secret(i)
  local h = {["X-Device-Id"] = d, ["X-Device-Secret"] = s, ["Content-Type"] = "application/json"}
  local r = math.random(1, 100)
  if %(patch_heavy)s then r = r <= 10 and 1 or 41 end
  if r <= 40 then
    return wrk.format("GET", "/v1/documents/inviteUsers/" .. d, h)
  elseif r <= 70 then
    return wrk.format("PATCH", "/v1/documents/inviteUsers/" .. d, h, '{"n":' .. math.random(1, 1000000) .. '}')
  elseif r <= 90 then
    local body = '{"packageName":"b","version":"1","playerId":"' .. d .. '","userType":"regular","countryCode":"FR","requests":[' ..
      '{"requestType":"updateLeaderboardQuiz","type":"5","userId":"' .. d .. '","amount":"' .. math.random(0, 5000) ..
      '","seconderyAmount":"1","country":"' .. ({"FR","DE","IT","ES","JP","BR"})[i %% 6 + 1] ..
      '","metadata":"{}","leaderboardId":"' .. week .. '","id":"0"},' ..
      '{"requestType":"getLeaderboardQuiz","type":"5","userId":"' .. d .. '","id":"1"}]}'
    return wrk.format("POST", "/leaderboard", h, body)
  else
    local t = tokens[math.random(1, #tokens)]
    return wrk.format("GET", "/v1/push/inbox", {["X-Push-Token"] = t})
  end
end
"""


def throughput(args, work, cluster, n, tag):
    servers = Servers(work, args.build, cluster, n, tag, args.pins)
    try:
        if not getattr(cluster, "filled", False):
            # Every device's document exists, so the reads find one.
            def fill(first):
                conn = connect(servers.front, first)
                for i in range(first, args.devices + 1, 8):
                    d = "dev%05d" % i
                    request(servers.base, "PATCH", "/v1/documents/inviteUsers/" + d, {"n": 0}, device_headers(d), conn)
            fillers = [threading.Thread(target=fill, args=(f,)) for f in range(1, 9)]
            for t in fillers:
                t.start()
            for t in fillers:
                t.join()
            cluster.filled = True
        week = week_id(servers.base)
        tokens = [register(servers.base, "dev%05d" % i) for i in range(1, 51)]
        script = os.path.join(work, "mix-%s.lua" % tag)
        with open(script, "w") as f:
            f.write(WRK_MIX % {"devices": args.devices, "week": week, "tokens": ",".join('"%s"' % t for t in tokens),
                               "patch_heavy": "true" if args.mix == "patch" else "false"})
        masters = cluster.masters()
        cpu0, _, _ = redis_figures(masters)
        r = subprocess.run(pinned(args.pins.get("wrk"), 0) + ["wrk", "-t", str(args.wrk_threads), "-c", str(args.connections), "-d", "%ds" % args.seconds,
                            "-s", script, servers.base + "/"], capture_output=True, text=True)
        cpu1, _, _ = redis_figures(masters)
        rate, bad = 0.0, 0
        for line in r.stdout.splitlines():
            if line.startswith("Requests/sec:"):
                rate = float(line.split()[1])
            if "Non-2xx or 3xx responses:" in line:
                bad = int(line.split()[-1])
        # The busiest a master can be is 100% of one core (its commands run on one thread).
        return rate, bad, (cpu1 - cpu0) / args.seconds / max(len(masters), 1)
    finally:
        servers.close()


# ---------------------------------------------------------------- leaderboard batches

WRK_BATCH = r"""
local first, players, week, month, all = %(first)d, %(players)d, "%(week)s", "%(month)s", "%(all)s"
local countries = {"FR","DE","IT","ES","JP","BR","US","GB"}
bad = 0
local threads = {}
setup = function(thread)
  table.insert(threads, thread)
  thread:set("seed", #threads)
end
-- Each thread its own players and amounts: wrk's threads start from one random state.
init = function() math.randomseed(seed * 7919 + os.time()) end
request = function()
  local i = first + math.random(0, players - 1)
  local p = string.format("dev%%05d", i)
  local h = {["X-Device-Id"] = p, ["X-Device-Secret"] = string.rep(string.format("%%016x", i), 4),
             ["Content-Type"] = "application/json"}
  local c = countries[i %% #countries + 1]
  local function update(t, id, k)
    return '{"requestType":"updateLeaderboardQuiz","type":"' .. t .. '","userId":"' .. p .. '","amount":"' ..
      math.random(0, 5000) .. '","seconderyAmount":"1","country":"' .. c .. '","metadata":"{}","leaderboardId":"' ..
      id .. '","id":"' .. k .. '"}'
  end
  local body = '{"packageName":"b","version":"1","playerId":"' .. p .. '","userType":"regular","countryCode":"' .. c ..
    '","requests":[' .. update("5", week, 0) .. ',' .. update("6", month, 1) .. ',' .. update("4", all, 2) ..
    ',{"requestType":"getLeaderboardQuiz","type":"5","userId":"' .. p .. '","id":"3"}]}'
  return wrk.format("POST", "/leaderboard", h, body)
end
response = function(status, headers, body)
  if status ~= 200 or body:find("errorId", 1, true) or not body:find('"ok"', 1, true) then bad = bad + 1 end
end
done = function(summary, latency, requests)
  local n = 0
  for _, t in ipairs(threads) do n = n + t:get("bad") end
  io.write("refused: " .. n .. "\n")
end
"""


class Single:
    """One Redis node, durable as a production one."""

    def __init__(self, work, cpus=None):
        self.port = free_port()
        d = os.path.join(work, "single-%d" % self.port)
        os.makedirs(d)
        self.proc = start(pinned(cpus, 0) + ["redis-server", "--port", str(self.port), "--bind", "127.0.0.1", "--dir", d,
                                             "--appendonly", "yes", "--appendfsync", "everysec", "--save", ""],
                          os.path.join(d, "redis.log"))
        self.ports = [self.port]
        wait_for("redis on %d" % self.port, lambda: cli(self.port, "PING").strip() == "PONG")

    def url(self):
        return "redis://127.0.0.1:%d" % self.port

    def masters(self):
        return self.ports

    def close(self):
        stop(self.proc, signal.SIGKILL)


def period_ids(base):
    s, _, b = request(base, "POST", "/leaderboard", envelope("anyone", [
        {"requestType": "getLeaderboardIdService", "type": t, "leaderboardId": "0", "id": t} for t in ("5", "6", "4")]))
    if s != 200:
        raise SystemExit("scale_out: no leaderboard ids (%d)" % s)
    ids = {a["id"]: a["data"]["leaderboardId"] for a in json.loads(b)}
    return ids["5"], ids["6"], ids["4"]


def redis_figures(ports):
    """(CPU seconds, {command: calls}, microseconds in commands) summed over the nodes."""
    cpu, calls, usec = 0.0, {}, 0
    for p in ports:
        for line in cli(p, "INFO", "cpu").splitlines():
            k, _, v = line.strip().partition(":")
            if k in ("used_cpu_sys", "used_cpu_user"):
                cpu += float(v)
        for line in cli(p, "INFO", "commandstats").splitlines():
            if line.startswith("cmdstat_"):
                name, _, rest = line[8:].partition(":")
                f = dict(x.split("=") for x in rest.strip().split(","))
                calls[name] = calls.get(name, 0) + int(f["calls"])
                usec += int(f["usec"])
    return cpu, calls, usec


def batch_round(args, work, target, binary, tag, wait):
    """Leaderboard batches (3 updates and the week's list) straight to one server on `target`."""
    servers = Servers(work, args.build, target, 1, tag, args.pins, binary, wait)
    try:
        base = "http://127.0.0.1:%d" % servers.ports[0]
        week, month, all_time = period_ids(base)
        first, players = 20001, args.batch_players
        if not getattr(target, "bound", False):
            # Each player binds its secret once, as an install's first request does.
            def bind(k):
                conn = connect(servers.ports[0], k)
                for i in range(first + k, first + players, 8):
                    d = "dev%05d" % i
                    request(base, "GET", "/v1/documents/inviteUsers/" + d, None, device_headers(d), conn)
            binders = [threading.Thread(target=bind, args=(k,)) for k in range(8)]
            for t in binders:
                t.start()
            for t in binders:
                t.join()
            target.bound = True
        script = os.path.join(work, "batch-%s.lua" % tag)
        with open(script, "w") as f:
            f.write(WRK_BATCH % {"first": first, "players": players, "week": week, "month": month, "all": all_time})

        def run(seconds):
            r = subprocess.run(pinned(args.pins.get("wrk"), 0) + [
                "wrk", "-t", str(args.wrk_threads), "-c", str(args.connections), "-d", "%ds" % seconds, "-s", script,
                base + "/"], capture_output=True, text=True)
            rate, refused = 0.0, -1
            for line in r.stdout.splitlines():
                if line.startswith("Requests/sec:"):
                    rate = float(line.split()[1])
                if line.startswith("refused:"):
                    refused = int(line.split()[1])
            return rate, refused
        run(2)  # every period split, the caches warm
        masters = target.masters()
        for p in masters:
            cli(p, "CONFIG", "RESETSTAT")
        cpu0, _, _ = redis_figures(masters)
        rate, refused = run(args.seconds)
        cpu1, calls, usec = redis_figures(masters)
        batches = max(rate * args.seconds, 1)
        busy = cpu1 - cpu0
        return {"rate": rate, "refused": refused, "cpu_us": 1e6 * busy / batches,
                "per_cpu_second": batches / busy if busy > 0 else 0.0, "busy": busy / args.seconds,
                "commands": sum(calls.values()) / batches, "usec": usec / batches,
                "get": calls.get("get", 0) / batches,
                "calls": {k: v / batches for k, v in sorted(calls.items(), key=lambda kv: -kv[1])[:9]}}
    finally:
        servers.close()


def batches(args, work, three):
    single = Single(work, args.pins.get("masters"))
    try:
        builds = [("current", None)]
        if args.reference:
            builds.insert(0, ("reference", os.path.abspath(args.reference)))
        out = []
        for name, target, wait in (("one node", single, 0), ("3 masters", three, 1)):
            for build, binary in builds:
                r = batch_round(args, work, target, binary, "batch-%s-%s" % (name.replace(" ", ""), build), wait)
                out.append((name, build, r))
                log("scale_out: batches, %s, %s: %.0f/s (%d refused), Redis CPU %.1f us a batch, %.0f batches per "
                    "Redis CPU second (Redis busy %.0f%%), %.1f commands (GET %.2f) and %.1f us of commands a batch: %s" %
                    (name, build, r["rate"], r["refused"], r["cpu_us"], r["per_cpu_second"], 100 * r["busy"],
                     r["commands"], r["get"], r["usec"], " ".join("%s %.2f" % kv for kv in r["calls"].items())))
        return out
    finally:
        single.close()


# ---------------------------------------------------------------- failover


class Recorder:
    def __init__(self):
        self.lock = threading.Lock()
        self.events = []  # (time, ok)

    def note(self, ok, what=""):
        with self.lock:
            self.events.append((time.time(), ok, what))


def failover(args, work, cluster, n):
    cluster.flush()  # the throughput runs' players out of the lists
    servers = Servers(work, args.build, cluster, n, "failover")
    base = servers.base
    week = week_id(base)
    rec = Recorder()
    stop_at = [time.time() + 1e9]
    state = {"docs": {}, "scores": {}, "links": [], "sent": {}, "seen": {}, "acked": set(), "again": 0}
    lock = threading.Lock()
    players = ["dev%05d" % (90000 + i) for i in range(args.players)]
    # Distinct amounts for every write: the oracle ranks without ties.
    amount_seq = iter(range(1, 10 ** 9))

    def doc_writer(w):
        conn = None
        mine = ["dev%05d" % (w * 1000 + k) for k in range(1, args.docs_each + 1)]
        k = 0
        while time.time() < stop_at[0]:
            d = mine[k % len(mine)]
            k += 1
            with lock:
                t = state["docs"].setdefault(d, {"acked": -1, "version": 0, "tried": -1})
                t["tried"] = k
            if conn is None:
                conn = connect(servers.front, w)
            s, h, b = request(base, "PATCH", "/v1/documents/inviteUsers/" + d, {"n": k}, device_headers(d), conn)
            if s == 0:
                conn = None
            ok = s in (200, 201)
            rec.note(ok, "document write %d" % s)
            if ok:
                with lock:
                    t["acked"], t["version"] = k, max(t["version"], int(h.get("X-Version", "0")))
            if s == 200 and k % 5 == 0:
                s2, _, _ = request(base, "GET", "/v1/documents/inviteUsers/" + d, None, device_headers(d), conn)
                rec.note(s2 == 200, "document read %d" % s2)
                if s2 == 0:
                    conn = None

    def score_writer(w):
        conn = None
        mine = players[w::args.score_writers]
        k = 0
        while time.time() < stop_at[0] and mine:
            p = mine[k % len(mine)]
            k += 1
            with lock:
                amount = next(amount_seq)
                t = state["scores"].setdefault(p, {"acked": None, "tried": [], "country": COUNTRIES[players.index(p) % 6]})
                t["tried"].append(amount)
            if conn is None:
                conn = connect(servers.front, 100 + w)
            s, _, b = request(base, "POST", "/leaderboard", envelope(p, [{
                "requestType": "updateLeaderboardQuiz", "type": "5", "userId": p, "amount": str(amount),
                "seconderyAmount": "1", "country": t["country"], "metadata": "{}", "leaderboardId": week, "id": "0"}]),
                device_headers(p), conn)
            if s == 0:
                conn = None
            ok = s == 200 and b'"message":"ok"' in b
            rec.note(ok, "score %d" % s)
            if ok:
                with lock:
                    t["acked"] = amount

    def links_writer():
        k = 0
        while time.time() < stop_at[0]:
            k += 1
            d = "dev%05d" % (80000 + k // 5)  # five links a device, under the hourly limit
            long = base + "/invite/%d" % k
            # Under the hourly allowance of a device and of a client address.
            s, _, b = request(base, "POST", "/v1/links", {"long": long, "suffix": "SHORT" if k % 2 else "UNGUESSABLE"},
                              device_headers(d), client=200 + k // 20)
            rec.note(s == 201, "link %d" % s)
            if s == 201:
                with lock:
                    state["links"].append((json.loads(b)["short"].rsplit("/l/", 1)[1], long))
            time.sleep(0.01)

    push_devices = ["dev%05d" % (70000 + i) for i in range(args.push_devices)]
    tokens = {d: register(base, d) for d in push_devices}

    def push_sender():
        k = 0
        while time.time() < stop_at[0]:
            k += 1
            token = tokens[push_devices[k % len(push_devices)]]
            value = "m%d" % k
            s, _, _ = request(base, "POST", "/v1/push/send", {"token": token, "data": {"type": "coins", "data": value}},
                              {"Authorization": "Bearer " + ADMIN})
            rec.note(s == 202, "push send %d" % s)
            if s == 202:
                with lock:
                    state["sent"][value] = token
            time.sleep(0.005)

    def read_inbox(token):
        s, _, b = request(base, "GET", "/v1/push/inbox", None, {"X-Push-Token": token})
        if s != 200:
            return None
        return json.loads(b)["messages"]

    def push_reader(draining=False):
        while draining or time.time() < stop_at[0]:
            for d in push_devices:
                token = tokens[d]
                messages = read_inbox(token)
                rec.note(messages is not None, "inbox")
                if not messages:
                    continue
                ids = []
                with lock:
                    for m in messages:
                        if m["id"] in state["acked"]:
                            state["again"] += 1  # delivered again after its ack was answered
                        value = m["data"].get("data") if isinstance(m["data"], dict) else str(m["data"])
                        state["seen"].setdefault(value, m["id"])
                        ids.append(m["id"])
                s, _, _ = request(base, "POST", "/v1/push/ack", {"ids": ids}, {"X-Push-Token": token})
                rec.note(s == 200, "ack %d" % s)
                if s == 200:
                    with lock:
                        state["acked"].update(ids)
            if draining:
                return
            time.sleep(0.02)

    threads = [threading.Thread(target=doc_writer, args=(w,)) for w in range(1, args.doc_writers + 1)]
    threads += [threading.Thread(target=score_writer, args=(w,)) for w in range(args.score_writers)]
    threads += [threading.Thread(target=links_writer), threading.Thread(target=push_sender),
                threading.Thread(target=push_reader)]
    began = time.time()
    stop_at[0] = began + args.failover_seconds
    for t in threads:
        t.start()

    killed_server_at = None
    if n >= 2:
        time.sleep(args.failover_seconds * 0.25)
        killed_server_at = time.time()
        stop(servers.procs[1], signal.SIGKILL)
    time.sleep(max(0.0, began + args.failover_seconds * 0.4 - time.time()))
    # The master of the week's world board goes down; once its replica has taken over, a
    # supervisor restarts it and it rejoins as the new master's replica.
    slot = slot_of("zt:lb:{%s}:all" % week)
    master = cluster.master_of(slot)
    killed_master_at = time.time()
    cluster.kill(master)
    other = next(p for p in cluster.ports if p != master)
    wait_for("a replica taking over", lambda: cluster.master_of(slot, other) not in (None, master), 30)
    took_over = time.time() - killed_master_at
    cluster.restart(master)
    restarted = time.time() - killed_master_at
    # The load goes on a while after the old master is back, so every player writes again.
    stop_at[0] = max(stop_at[0], time.time() + args.failover_seconds * 0.4)
    for t in threads:
        t.join()
    log("scale_out: load done after %.1f s; checking" % (time.time() - began))
    wait_for("the cluster whole again", lambda: all("cluster_state:ok" in cli(p, "CLUSTER", "INFO") for p in cluster.ports), 60)
    wait_for("replicas in step", lambda: all(
        "master_link_status:up" in cli(p, "INFO", "replication") for p in cluster.ports if cluster.role(p) == "slave"), 60)
    if n >= 2:
        servers.start(1)  # the killed server, back, for the link check on every server
    time.sleep(1.2)  # longer than the servers keep the season and the top lists
    push_reader(draining=True)

    lost, wrong = 0, []
    # Documents: the content and version of the last acknowledged write, or of a later one tried.
    for d, t in state["docs"].items():
        if t["acked"] < 0:
            continue
        s, h, b = request(base, "GET", "/v1/documents/inviteUsers/" + d, None, device_headers(d))
        n_now = json.loads(b).get("n", -1) if s == 200 else -1
        if s != 200 or n_now < t["acked"] or n_now > t["tried"] or int(h.get("X-Version", "0")) < t["version"]:
            lost += 1
            wrong.append("document %s: %d n=%d acked=%d version=%s>=%d" % (d, s, n_now, t["acked"], h.get("X-Version"),
                                                                             t["version"]))
    # Leaderboard: each player's amount is the last acknowledged one, or one sent after it; the
    # places follow from the amounts (all distinct), in the world list and in each country's.
    named = {public_id(p): p for p in state["scores"]}

    def lists():
        s, _, b = request(base, "POST", "/leaderboard", envelope("anyone", [
            {"requestType": "getLeaderboardQuiz", "type": "5", "userId": "anyone", "id": "0"}] + [
            {"requestType": "getLocalLeaderboardQuiz", "type": "5", "userId": "anyone", "country": c, "id": c}
            for c in COUNTRIES]))
        found = {a["id"]: a["data"]["result"] for a in json.loads(b)} if s == 200 else {}
        for rows in found.values():
            for r in rows:
                r["userId"] = named.get(r["userId"], r["userId"])
        return found

    answers = lists()
    world = {r["userId"]: r["amount"] for r in answers.get("0", [])}
    oracle = {}
    for p, t in state["scores"].items():
        if t["acked"] is None:
            continue
        got = world.get(p)
        later = t["tried"][t["tried"].index(t["acked"]):]
        if got is None or got not in later:
            lost += 1
            wrong.append("score %s: %s, acknowledged %d" % (p, got, t["acked"]))
        oracle[p] = got if got in later else t["acked"]
    # A score write that failed half-way on a cluster (the period's script ran, the country sets'
    # commands did not) leaves that country's list a step behind until the player's next write.
    # With the losses counted, every player writes once more and the places are checked on that.
    for p in oracle:
        t = state["scores"][p]
        for _ in range(20):
            amount = next(amount_seq)
            s, _, b = request(base, "POST", "/leaderboard", envelope(p, [{
                "requestType": "updateLeaderboardQuiz", "type": "5", "userId": p, "amount": str(amount),
                "seconderyAmount": "1", "country": t["country"], "metadata": "{}", "leaderboardId": week, "id": "0"}]),
                device_headers(p))
            if s == 200 and b'"message":"ok"' in b:
                oracle[p] = amount
                break
            time.sleep(0.1)
    time.sleep(1.2)  # longer than the servers keep the top lists
    answers = lists()
    world = {r["userId"]: r["amount"] for r in answers.get("0", [])}
    ranked = sorted(oracle, key=lambda p: -oracle[p])
    listed = [r["userId"] for r in answers.get("0", []) if r["userId"] in oracle]
    misplaced = int(listed != ranked)
    for c in COUNTRIES:
        mine = [p for p in ranked if state["scores"][p]["country"] == c]
        got = [r["userId"] for r in answers.get(c, []) if r["userId"] in oracle]
        if got != mine:
            misplaced += 1
            wrong.append("country list %s: %s, expected %s" % (c, [(p, oracle[p]) for p in got][:8], [(p, oracle[p]) for p in mine][:8]))
    for i, p in enumerate(ranked[:20]):
        s, _, b = request(base, "POST", "/leaderboard", envelope(p, [
            {"requestType": "getLeaderboardQuiz", "type": "5", "userId": p, "id": "0"}]))
        place = json.loads(b)[0]["data"]["userResult"] if s == 200 else None
        # A player whose only writes were answered with a failure may still hold one of them.
        others = sum(1 for q in world if q not in oracle and world[q] > oracle[p])
        if place != i + others:
            misplaced += 1
            wrong.append("place of %s: %s, expected %d" % (p, place, i + others))
    # Push: every accepted message was delivered; none came again after its ack was answered.
    undelivered = [v for v in state["sent"] if v not in state["seen"]]
    lost += len(undelivered) + state["again"]
    # Links: every link made resolves on every server.
    broken = 0
    for code, long in state["links"]:
        for port in servers.ports:
            s, _, b = request("http://127.0.0.1:%d" % port, "GET", "/l/" + code)
            if s != 200 or long.encode() not in b:
                broken += 1
    lost += broken

    # The outage: from the master's kill to the last failed request after it.
    after = [t for t, ok, _ in rec.events if t >= killed_master_at and not ok]
    outage = (max(after) - killed_master_at) if after else 0.0
    timeline = [0] * 20
    for t in after:
        timeline[min(19, int(t - killed_master_at))] += 1
    log("scale_out: failed requests in each second after the master was killed: %s" % timeline)
    late = {}
    for t, ok, what in rec.events:
        if not ok and t >= killed_master_at + 3:
            late.setdefault(what, []).append("%.1f" % (t - killed_master_at))
    if late:
        log("scale_out: failed 3 s or more after the kill (the old master restarted at %.1f s): %s" % (restarted, "; ".join(
            "%s at %s s" % (what, ", ".join(ts[:5])) for what, ts in late.items())))
    failed_server = 0
    if killed_server_at:
        failed_server = sum(1 for t, ok, _ in rec.events if killed_server_at <= t < killed_master_at and not ok)
    total = len(rec.events)
    servers.close()
    return {
        "requests": total, "failed": sum(1 for _, ok, _ in rec.events if not ok),
        "docs": sum(1 for t in state["docs"].values() if t["acked"] >= 0),
        "scores": len(oracle), "links": len(state["links"]), "push": len(state["sent"]),
        "outage": outage, "took_over": took_over, "failed_server": failed_server, "lost": lost, "misplaced": misplaced,
        "undelivered": len(undelivered), "again": state["again"], "broken": broken, "wrong": wrong,
    }


def crc16(data):
    crc = 0
    for b in data:
        crc ^= b << 8
        for _ in range(8):
            crc = ((crc << 1) ^ 0x1021) if crc & 0x8000 else crc << 1
            crc &= 0xFFFF
    return crc


def slot_of(key):
    k = key.encode()
    s = k.find(b"{")
    if s >= 0:
        e = k.find(b"}", s + 1)
        if e > s + 1:
            k = k[s + 1:e]
    return crc16(k) % 16384


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("build")
    ap.add_argument("--quick", action="store_true", help="the small version: 3 masters, 2 servers, a few seconds")
    ap.add_argument("--seconds", type=int, default=10, help="each throughput run")
    ap.add_argument("--failover-seconds", type=float, default=30)
    ap.add_argument("--connections", type=int, default=64)
    ap.add_argument("--wrk-threads", type=int, default=4)
    ap.add_argument("--devices", type=int, default=2000)
    ap.add_argument("--mix", choices=("mixed", "patch"), default="mixed",
                    help="the throughput runs' load: the mixed one, or document writes (90%%) and reads")
    ap.add_argument("--replicas", type=int, default=2, help="replicas of each of the 3 masters")
    ap.add_argument("--pin", action="store_true",
                    help="each Redis master, the servers, HAProxy and wrk on CPUs of their own (taskset)")
    ap.add_argument("--batches", action="store_true",
                    help="only leaderboard batches per Redis CPU second, on one Redis node and on 3 masters")
    ap.add_argument("--batch-players", type=int, default=20000)
    ap.add_argument("--failover-only", action="store_true", help="the full failover run without the throughput runs")
    ap.add_argument("--reference", help="another build's zintora-server, measured beside this one (--batches)")
    a = ap.parse_args()
    a.build = os.path.abspath(a.build)
    a.players, a.doc_writers, a.docs_each, a.score_writers, a.push_devices = 90, 8, 20, 4, 10
    if a.quick:
        a.failover_seconds, a.doc_writers, a.score_writers, a.players = 7, 3, 2, 30
        if (os.cpu_count() or 1) <= 2:
            a.doc_writers, a.score_writers = 2, 1
    a.pins = {}
    if a.pin:
        cpus = sorted(os.sched_getaffinity(0))
        if len(cpus) < 13:
            raise SystemExit("scale_out: --pin needs 13 CPUs, this process may use %d" % len(cpus))
        c = [str(x) for x in cpus]
        a.pins = {"masters": c[0:3], "replicas": [",".join(c[3:5])], "haproxy": [c[11]],
                  "servers": [",".join(c[5:7]), ",".join(c[7:9]), ",".join(c[9:11])], "wrk": [",".join(c[12:])]}
    work = tempfile.mkdtemp(prefix="scale_out.")
    clusters = []
    try:
        three = Cluster(work, "three", 3, a.replicas, a.pins)
        clusters.append(three)
        if a.batches:
            figures = batches(a, work, three)
            print()
            print("leaderboard batches (3 updates and a list read) straight to one server, %d connections, %d s each" %
                  (a.connections, a.seconds))
            for name, build, r in figures:
                print("  %-9s %-9s %7.0f batches/s, %5.1f us of Redis CPU a batch, %6.0f batches per Redis CPU second, "
                      "%4.1f commands a batch, %d refused" % (name, build, r["rate"], r["cpu_us"], r["per_cpu_second"],
                                                             r["commands"], r["refused"]))
            print("  load average: %.1f %.1f %.1f" % os.getloadavg())
            return 1 if any(r["refused"] != 0 for _, _, r in figures) else 0
        measure = not a.quick and not a.failover_only
        if measure:
            one = Cluster(work, "one", 1, a.replicas, a.pins)
            clusters.append(one)
            rates = {}
            for shards, cluster in ((3, three), (1, one)):
                for n in (1, 2, 3):
                    rates[shards, n] = throughput(a, work, cluster, n, "%d-%d" % (shards, n))
                    log("scale_out: %d master(s), %d server(s): %.0f requests/s (%d answered 4xx/5xx), each master "
                        "%.0f%% busy, load average %.1f" % (shards, n, rates[shards, n][0], rates[shards, n][1],
                                                          100 * rates[shards, n][2], os.getloadavg()[0]))
            one.close()
        r = failover(a, work, three, 2 if a.quick else 3)
    finally:
        for c in clusters:
            c.close()
        for p in PROCS:
            stop(p, signal.SIGKILL)
    print()
    print("%s load through HAProxy, --redis-wait-replicas 1, %d replicas a master, %d connections, %d s each%s" %
          (a.mix, a.replicas, a.connections, a.seconds, ", pinned to CPUs" if a.pin else "")
          if measure else "3 masters with %d replicas each, %d servers" % (a.replicas, 2 if a.quick else 3))
    if measure:
        print("  servers:            1         2         3")
        for shards in (3, 1):
            print("  %d master(s): %9.0f %9.0f %9.0f requests/s" % ((shards,) + tuple(rates[shards, n][0] for n in (1, 2, 3))))
        print("  3 masters over 1 at 3 servers: %.2fx" % (rates[3, 3][0] / max(rates[1, 3][0], 1)))
    print("failover run: %d requests (%d failed): %d documents, %d players, %d links, %d push messages acknowledged" %
          (r["requests"], r["failed"], r["docs"], r["scores"], r["links"], r["push"]))
    if not a.quick:
        print("  a server killed: %d requests failed before the master was killed" % r["failed_server"])
    print("  a Redis master killed: its replica took over after %.1f s; requests failed for %.1f s" %
          (r["took_over"], r["outage"]))
    print("  lost: %d (undelivered push %d, delivered again after ack %d, broken links %d); misplaced: %d" %
          (r["lost"], r["undelivered"], r["again"], r["broken"], r["misplaced"]))
    for w in r["wrong"][:20]:
        print("  " + w)
    print("  load average: %.1f %.1f %.1f" % os.getloadavg())
    shutil.rmtree(work, ignore_errors=True)
    return 1 if r["lost"] or r["misplaced"] or not r["docs"] or not r["scores"] else 0


if __name__ == "__main__":
    sys.exit(main())
