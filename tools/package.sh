#!/usr/bin/env bash
# Makes the Debian packages of a finished build: BUILD/packages/zintora_<version>_amd64.deb and
# zintora-server_<version>_amd64.deb (CPack's DEB generator over the build's own binaries and
# content), after checking the desktop entry and the AppStream data, then lintian on both.
#
#   tools/package.sh BUILD
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD=$(cd "${1:?usage: tools/package.sh BUILD}" && pwd)

desktop-file-validate "$ROOT/packaging/com.zintora.game.desktop"
appstreamcli validate --no-net --pedantic --no-color "$BUILD/packaging/com.zintora.game.metainfo.xml" >/dev/null ||
  appstreamcli validate --no-net --pedantic --no-color "$BUILD/packaging/com.zintora.game.metainfo.xml"

rm -f "$BUILD"/packages/*.deb
# Stale staging trees would end up in the packages.
rm -rf "$BUILD/packages/_CPack_Packages"
if ! (cd "$BUILD" && cpack -G DEB >"$BUILD/packages.log" 2>&1); then
  echo "zintora: making the packages failed; the last lines of $BUILD/packages.log:" >&2
  tail -n 20 "$BUILD/packages.log" >&2
  exit 1
fi
debs=("$BUILD"/packages/*.deb)
# lintian's own word about running as root is left out; an error in a package fails the run.
status=0
lintian --fail-on error "${debs[@]}" >"$BUILD/lintian.log" 2>&1 || status=$?
grep -v 'running with root privileges' "$BUILD/lintian.log" >&2 || true
if [ "$status" -ne 0 ]; then
  echo "zintora: lintian found errors in the packages (status $status)" >&2
  exit 1
fi
rm -rf "$BUILD/packages/_CPack_Packages"
printf '%s\n' "${debs[@]}"
