#!/usr/bin/env bash
# Runs the real client under a virtual X server and signs in with the keyboard alone: Tab moves
# the focus to the name field, the password field and the login button in turn, and Space
# presses the button; the lobby's title bar then is in the client's own dump.
# Usage: keyboard_login.sh /path/to/zarvo
set -euo pipefail

client="$1"
here="$(cd "$(dirname "$0")" && pwd)"
# shellcheck source=client.sh
source "$here/client.sh"
e2e_inside_xvfb "$0" "$@"
password="${ZARVO_DEMO_PASSWORD:-demo1234}"
e2e_start_client "$client"

wid="$(e2e_window '^Zarvo Poker$')" || fail "no main window appeared"
[[ -n "$wid" ]] || fail "no window id"

# Presses Tab until the dump line of the view with this identifier shows the state.
tab_to() {
  local id="$1" state="$2"
  for _ in $(seq 1 12); do
    xdotool key --window "$wid" Tab
    sleep 0.2
    request_dump
    if grep -E "#$1 .* $state( |\$)" "$dump" >/dev/null; then return 0; fi
  done
  fail "Tab never reached $id"
}

request_dump
grep -q 'frame #login.user ' "$dump" || fail "the login screen is not the first screen"

tab_to login.user editing
xdotool type --window "$wid" --delay 20 "demo"
tab_to login.password editing
xdotool type --window "$wid" --delay 20 "$password"
tab_to login.button focused
xdotool key --window "$wid" space

# Signing in loads the lobby's whole list: give a loaded machine half a minute.
for _ in $(seq 1 150); do
  request_dump
  if grep -q 'frame #lobby.titleBar ' "$dump"; then
    echo "ok: signed in with the keyboard, the lobby is shown"
    exit 0
  fi
  sleep 0.2
done
fail "the lobby did not appear after pressing the login button with Space"
