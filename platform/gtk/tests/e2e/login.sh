#!/usr/bin/env bash
# Runs the real client under a virtual X server and signs in through its main window with real
# pointer clicks and key presses: the login screen is the main window's first screen, and after
# the demo account's name and password the lobby's title bar is in the client's own dump.
# Usage: login.sh /path/to/zarvo
set -euo pipefail

client="$1"
if [[ "${2:-}" != "--inside" ]]; then
  exec xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$client" --inside
fi

work="$(mktemp -d)"
dump="$work/dump.txt"
# A fresh preferences folder: no stored credentials, no windows from an earlier run.
export ZARVO_CONFIG_DIR="$work/config"
password="${ZARVO_DEMO_PASSWORD:-demo1234}"
"$client" --debug-dump "$dump" >"$work/client.log" 2>&1 &
pid=$!
cleanup() {
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*" >&2
  [[ -f "$dump" ]] && head -60 "$dump" >&2
  cat "$work/client.log" >&2 || true
  exit 1
}

request_dump() {
  rm -f "$dump"
  kill -USR1 "$pid"
  for _ in $(seq 1 50); do
    [[ -f "$dump" ]] && return 0
    kill -0 "$pid" 2>/dev/null || fail "client exited"
    sleep 0.1
  done
  fail "no dump written"
}

# The centre of a view in the dump, by its identifier.
centre_of() {
  awk -v id="#$1" '$1 == "frame" && $2 == id { printf "%d %d", $3 + $5 / 2, $4 + $6 / 2; exit }' "$dump"
}

click() {
  local at
  at="$(centre_of "$1")"
  [[ -n "$at" ]] || fail "$1 is not in the dump"
  # shellcheck disable=SC2086
  xdotool mousemove --window "$wid" $at click 1
  sleep 0.2
}

# The main window is titled with the skin's name.
wid="$(timeout 10 xdotool search --sync --onlyvisible --name '^Zarvo Poker$' | head -1)" || fail "no main window appeared"
[[ -n "$wid" ]] || fail "no window id"

request_dump
grep -q 'frame #login.user ' "$dump" || fail "the login screen is not the first screen"

click login.user
xdotool type --window "$wid" --delay 20 "demo"
click login.password
xdotool type --window "$wid" --delay 20 "$password"
click login.button

for _ in $(seq 1 50); do
  request_dump
  if grep -q 'frame #lobby.titleBar ' "$dump"; then
    echo "ok: signed in, the lobby is shown"
    exit 0
  fi
  sleep 0.2
done
fail "the lobby did not appear after signing in"
