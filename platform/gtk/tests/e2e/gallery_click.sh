#!/usr/bin/env bash
# Runs the real client under a virtual X server, presses the gallery's button with a real
# pointer click, and checks in the client's own dump that the status label changed.
# Usage: gallery_click.sh /path/to/zarvo
set -euo pipefail

client="$1"
here="$(cd "$(dirname "$0")" && pwd)"
# shellcheck source=client.sh
source "$here/client.sh"
e2e_inside_xvfb "$0" "$@"
e2e_start_client "$client" --gallery

wid="$(e2e_window '^Zarvo$')" || fail "no window appeared"
[[ -n "$wid" ]] || fail "no window id"

request_dump
at="$(centre_of gallery.press)"
[[ -n "$at" ]] || fail "the press button is not in the dump"
grep -q 'text="Pressed 1 time"' "$dump" && fail "the label shows a press before the click"
# shellcheck disable=SC2086
xdotool mousemove --window "$wid" $at click 1

# The click and the dump request travel separately; poll until the label shows it.
for _ in $(seq 1 100); do
  request_dump
  if grep -q 'text="Pressed 1 time"' "$dump"; then
    echo "ok: the label shows the press"
    exit 0
  fi
  sleep 0.1
done
fail "the label did not change after the click"
