#!/usr/bin/env bash
# Runs the real client under a virtual X server and signs in through its main window with real
# pointer clicks and key presses: the login screen is the main window's first screen, and after
# the demo account's name and password the lobby's title bar is in the client's own dump.
# Usage: login.sh /path/to/zarvo
set -euo pipefail

client="$1"
here="$(cd "$(dirname "$0")" && pwd)"
# shellcheck source=client.sh
source "$here/client.sh"
e2e_inside_xvfb "$0" "$@"
password="${ZARVO_DEMO_PASSWORD:-demo1234}"
e2e_start_client "$client"

# The main window is titled with the skin's name.
wid="$(e2e_window '^Zarvo Poker$')" || fail "no main window appeared"
[[ -n "$wid" ]] || fail "no window id"

request_dump
grep -q 'frame #login.user ' "$dump" || fail "the login screen is not the first screen"

type_into login.user demo
type_into login.password "$password"
click_view login.button

# Signing in loads the lobby's whole list: give a loaded machine half a minute.
for _ in $(seq 1 150); do
  request_dump
  if grep -q 'frame #lobby.titleBar ' "$dump"; then
    echo "ok: signed in, the lobby is shown"
    exit 0
  fi
  sleep 0.2
done
fail "the lobby did not appear after signing in"
