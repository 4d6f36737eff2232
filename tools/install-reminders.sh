#!/usr/bin/env bash
# Shows the game's reminders while it is closed: installs a systemd user timer that runs
# `zintora --deliver-reminders` every 5 minutes on the player's data folder (the running game
# shows its own and the timer's run then leaves them to it).
#
#   tools/install-reminders.sh [--binary PATH] [--data-dir DIR]   install and start the timer
#   tools/install-reminders.sh --uninstall                         stop and remove it
#
# PATH defaults to build/zintora of this checkout, DIR to the folder `./zintora.sh play` uses
# ($ZINTORA_DATA_DIR or ~/.local/share/zintora, then game/). ZINTORA_SYSTEMD_USER_DIR overrides
# where the units go (default ~/.config/systemd/user).
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
UNITS=${ZINTORA_SYSTEMD_USER_DIR:-${XDG_CONFIG_HOME:-$HOME/.config}/systemd/user}
NAME=zintora-reminders
BINARY=$ROOT/build/zintora
DATA=${ZINTORA_DATA_DIR:-${XDG_DATA_HOME:-$HOME/.local/share}/zintora}/game
UNINSTALL=0

while [ $# -gt 0 ]; do
  case $1 in
    --binary) BINARY=${2:?--binary needs a path}; shift 2 ;;
    --data-dir) DATA=${2:?--data-dir needs a folder}; shift 2 ;;
    --uninstall) UNINSTALL=1; shift ;;
    -h|--help) sed -n '2,12p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) echo "install-reminders: unknown argument '$1' (see --help)" >&2; exit 2 ;;
  esac
done

have_user_systemd() { command -v systemctl >/dev/null && systemctl --user show-environment >/dev/null 2>&1; }

if [ "$UNINSTALL" = 1 ]; then
  if have_user_systemd; then systemctl --user disable --now "$NAME.timer" >/dev/null 2>&1 || true; fi
  rm -f "$UNITS/$NAME.service" "$UNITS/$NAME.timer"
  if have_user_systemd; then systemctl --user daemon-reload; fi
  echo "install-reminders: the reminder timer is removed."
  exit 0
fi

[ -x "$BINARY" ] || { echo "install-reminders: no game at $BINARY (build it first, or pass --binary)" >&2; exit 1; }
BINARY=$(cd "$(dirname "$BINARY")" && pwd)/$(basename "$BINARY")
mkdir -p "$DATA"
DATA=$(cd "$DATA" && pwd)
# The paths go into the unit quoted; characters that would end or bend the quoting are refused.
for p in "$BINARY" "$DATA"; do
  case $p in
    *'"'*|*'\'*|*'$'*|*'%'*|*$'\n'*) echo "install-reminders: cannot use the path '$p' in a unit file" >&2; exit 2 ;;
  esac
done

mkdir -p "$UNITS"
cat > "$UNITS/$NAME.service" <<UNIT
[Unit]
Description=Zintora: show the reminders that fell due while the game was closed

[Service]
Type=oneshot
ExecStart="$BINARY" --deliver-reminders --data-dir "$DATA"
UNIT
cat > "$UNITS/$NAME.timer" <<UNIT
[Unit]
Description=Zintora: look for due reminders every 5 minutes

[Timer]
OnBootSec=2min
OnUnitActiveSec=5min
AccuracySec=30s

[Install]
WantedBy=timers.target
UNIT

if have_user_systemd; then
  systemctl --user daemon-reload
  systemctl --user enable --now "$NAME.timer" >/dev/null
  echo "install-reminders: the timer runs every 5 minutes ($UNITS/$NAME.timer); remove it with --uninstall."
else
  echo "install-reminders: the units are in $UNITS, but this session has no systemd user manager;"
  echo "  enable them in a desktop session with: systemctl --user enable --now $NAME.timer"
fi
