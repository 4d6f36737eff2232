#!/usr/bin/env bash
# Installs the game's and the server's packages, plays the installed game offscreen, serves with
# the installed server on a free loopback port, removes both and checks that only the player's
# files are left. As root with neither package installed, it uses dpkg on this machine (and
# purges both whatever happens); otherwise it unpacks them into a throwaway root and plays out
# the maintainer scripts' part there (ZINTORA_INSTALL_TEST_UNPACK=1 chooses that as root too).
#
#   tests/e2e/install_packages.sh SOURCE_DIR BUILD SHOTS
set -euo pipefail
src=$1 build=$2 shots=$3
work=$(mktemp -d)
server_pid=""
mode=unpack
if [ "$(id -u)" -eq 0 ] && [ -z "${ZINTORA_INSTALL_TEST_UNPACK:-}" ] && ! dpkg-query -W -f='${Status}\n' zintora zintora-server 2>/dev/null | grep -q 'installed'; then
  mode=dpkg
fi
cleanup() {
  if [ -n "$server_pid" ]; then
    kill "$server_pid" 2>/dev/null || true
    wait "$server_pid" 2>/dev/null || true
  fi
  if [ "$mode" = dpkg ]; then
    dpkg --purge zintora zintora-server >/dev/null 2>&1 || true
  fi
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "FAIL: $*" >&2
  exit 1
}

mapfile -t debs < <("$src/tools/package.sh" "$build")
[ ${#debs[@]} -eq 2 ] || fail "expected two packages, got: ${debs[*]}"
game_deb=$(printf '%s\n' "${debs[@]}" | grep '/zintora_')
server_deb=$(printf '%s\n' "${debs[@]}" | grep '/zintora-server_')

# What the packages ship, and what their scripts make, are gone after a purge.
shipped=$(for deb in "${debs[@]}"; do dpkg-deb -c "$deb"; done | awk '{print $6}' | sed 's#^\./#/#; s#/$##' |
          grep -vxE '/|/etc|/lib|/lib/systemd|/lib/systemd/system|/usr|/usr/bin|/usr/games|/usr/share|/usr/share/applications|/usr/share/doc|/usr/share/icons|/usr/share/icons/hicolor(/[^/]+(/apps)?)?|/usr/share/metainfo')
made="/etc/zintora-server/country.key /etc/zintora-server/admin.token /var/lib/zintora-server"

if [ "$mode" = dpkg ]; then
  root=""
  getent passwd zintora-server >/dev/null && fail "a zintora-server user exists before the install"
  dpkg -i "$game_deb" "$server_deb" >"$work/dpkg.log" 2>&1 || { cat "$work/dpkg.log" >&2; fail "dpkg -i"; }
  getent passwd zintora-server >/dev/null || fail "the server package made no zintora-server user"
  for secret in country.key admin.token; do
    [ "$(stat -c '%a %U %G' /etc/zintora-server/$secret)" = "640 root zintora-server" ] ||
      fail "/etc/zintora-server/$secret: $(stat -c '%a %U %G' /etc/zintora-server/$secret)"
  done
  # setpriv execs the server itself, so that the signals below reach it.
  as_server=(setpriv --reuid=zintora-server --regid=zintora-server --init-groups)
else
  root=$work/root
  for deb in "${debs[@]}"; do dpkg-deb -x "$deb" "$root"; done
  # What postinst makes, and the config pointed into the throwaway root.
  cp "$root/usr/share/zintora-server/country.key" "$root/etc/zintora-server/country.key"
  (umask 077 && echo "install-test-token" >"$root/etc/zintora-server/admin.token")
  sed -i "s#= /etc/#= $root/etc/#; s#= /usr/#= $root/usr/#; s#= /var/#= $root/var/#" "$root/etc/zintora-server/zintora-server.conf"
  as_server=()
fi
config=$root/etc/zintora-server/zintora-server.conf

# The game finds its content from where it is installed, and keeps the player's files under
# XDG_DATA_HOME.
game=$root/usr/games/zintora
"$game" --help | grep -qF "packaged resources (default $root/usr/share/zintora/assets)" ||
  fail "the installed game does not look for its content in $root/usr/share/zintora/assets: $("$game" --help | grep assets-dir)"
mkdir -p "$shots" "$work/home" "$work/xdg"
sed "s#SHOTS#$shots#g" "$src/tests/e2e/installed.script" >"$work/installed.script"
HOME=$work/home XDG_DATA_HOME=$work/xdg SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy \
  timeout 120 "$game" --script "$work/installed.script" --server http://127.0.0.1:9 >"$work/game.log" 2>&1 ||
  { cat "$work/game.log" >&2; fail "the installed game's script"; }
for shot in 01_terms 02_levels 03_questions 04_question; do
  [ -s "$shots/$shot.png" ] || fail "no screenshot $shot"
done
[ -s "$work/xdg/zintora/persistent/SaveFiles/game_data.json" ] || fail "the player's files are not under XDG_DATA_HOME"
[ -e "$work/home/.local/share/zintora" ] && fail "the game wrote under ~/.local/share despite XDG_DATA_HOME"

# The installed server: seeded from its packaged content, on a free loopback port, with the
# service's own config file (and user).
state=$work/state
mkdir -p "$state"
[ "$mode" = dpkg ] && chown zintora-server:zintora-server "$state" && chmod 755 "$work"
"${as_server[@]}" "$root/usr/bin/zintora-server" seed --config "$config" --data-dir "$state" >"$work/seed.log" 2>&1 ||
  { cat "$work/seed.log" >&2; fail "seeding from the packaged content"; }
"${as_server[@]}" "$root/usr/bin/zintora-server" serve --config "$config" --data-dir "$state" --port 0 \
  >"$work/server.out" 2>"$work/server.log" </dev/null &
server_pid=$!
for _ in $(seq 100); do
  grep -q '^listening on ' "$work/server.out" 2>/dev/null && break
  kill -0 "$server_pid" 2>/dev/null || break
  sleep 0.1
done
address=$(sed -n 's/^listening on //p' "$work/server.out" | head -n 1)
[ -n "$address" ] || { cat "$work/server.log" >&2; fail "the installed server did not start"; }
case "$address" in 127.0.0.1:*) ;; *) fail "the installed server listens on $address, not on loopback" ;; esac
[ "$(curl -fsS --max-time 5 "http://$address/ping")" != "" ] || fail "/ping gave nothing"
curl -fsS --max-time 5 -o /dev/null "http://$address/ready" || fail "/ready"
kill "$server_pid"
wait "$server_pid" || fail "the server did not drain and exit 0 on SIGTERM"
server_pid=""

# Removed, nothing of the packages is left; the player's files are.
if [ "$mode" = dpkg ]; then
  dpkg --purge zintora zintora-server >"$work/dpkg.log" 2>&1 || { cat "$work/dpkg.log" >&2; fail "dpkg --purge"; }
  getent passwd zintora-server >/dev/null && fail "the zintora-server user is left after the purge"
  getent group zintora-server >/dev/null && fail "the zintora-server group is left after the purge"
else
  for path in $made; do rm -rf "$root$path"; done
  while IFS= read -r path; do [ -d "$root$path" ] || rm -f "$root$path"; done <<<"$shipped"
  find "$root" -depth -type d -empty -delete
fi
left=""
for path in $shipped $made; do
  [ -e "$root$path" ] || [ -L "$root$path" ] && left+=" $path"
done
[ -z "$left" ] || fail "left after removal:$left"
[ -s "$work/xdg/zintora/persistent/SaveFiles/game_data.json" ] || fail "the player's files went with the packages"
echo "installed ($mode), played, served, removed: only the player's files are left"
