#!/usr/bin/env bash
# Runs the real client under a virtual X server, signs in, opens the lobby's first table with a
# double click on its row and watches it: a picture of the screen taken two hands later differs
# from the first one in the felt's area (the seats, their stacks, cards and turns).
# Usage: watch_table.sh /path/to/zarvo
set -euo pipefail

client="$1"
here="$(cd "$(dirname "$0")" && pwd)"
# shellcheck source=client.sh
source "$here/client.sh"
e2e_inside_xvfb "$0" "$@"
e2e_start_client "$client"

wid="$(e2e_window '^Zarvo Poker$')" || fail "no main window appeared"
[[ -n "$wid" ]] || fail "no window id"
e2e_login
e2e_open_first_table

# The felt's area on the screen: its frame in the table window plus the window's place.
felt_area() {
  local frame x y w h
  frame="$(awk '$1 == "frame" && $2 == "#table.felt" { print $3, $4, $5, $6; exit }' "$dump")"
  [[ -n "$frame" ]] || fail "the table window shows no felt"
  eval "$(xdotool getwindowgeometry --shell "$tid")"
  read -r x y w h <<<"$frame"
  echo "$((X + ${x%.*})) $((Y + ${y%.*})) ${w%.*} ${h%.*}"
}

# The felt's pixels on the screen (the dump's picture of the display), cropped to its area.
shot() {
  local out="$1" area x y w h
  area="$(felt_area)"
  read -r x y w h <<<"$area"
  # convert's PNG to PPM, then the rows of the area out of the P6 pixels.
  convert "$dump.screen.png" ppm:- | python3 -c '
import sys
x, y, w, h = (int(v) for v in sys.argv[1:5])
data = sys.stdin.buffer.read()
parts, at = [], 0
while len(parts) < 4:  # magic, width, height, maxval, each followed by white space
    while data[at:at + 1].isspace(): at += 1
    start = at
    while not data[at:at + 1].isspace(): at += 1
    parts.append(data[start:at])
at += 1
width, height = int(parts[1]), int(parts[2])
pixels = data[at:]
x0, x1 = max(0, x), min(width, x + w)
rows = [pixels[(r * width + x0) * 3:(r * width + x1) * 3] for r in range(max(0, y), min(height, y + h))]
sys.stdout.buffer.write(b"".join(rows))
' "$x" "$y" "$w" "$h" >"$out" || fail "could not crop the screen picture"
  [[ -s "$out" ]] || fail "the felt's area is empty on the screen"
}

# Waits (bounded: the room's bots play a hand in well under a minute) for a hand number.
wait_hand() {
  local want="$1" n
  for _ in $(seq 1 300); do
    request_dump
    n="$(shown_hand_number)"
    if [[ -n "$n" ]] && { [[ -z "$want" ]] || ((n >= want)); }; then
      echo "$n"
      return 0
    fi
    sleep 0.5
  done
  fail "the table did not reach hand ${want:-one}"
}

first="$(wait_hand "")"
# The window's first frames reach the display a moment after it maps.
sleep 2
request_dump
[[ -n "${ZARVO_E2E_KEEP:-}" ]] && mkdir -p "$ZARVO_E2E_KEEP" && cp "$dump.screen.png" "$ZARVO_E2E_KEEP/first.png"
shot "$work/first.raw"
wait_hand $((first + 2)) >/dev/null
shot "$work/later.raw"
if cmp -s "$work/first.raw" "$work/later.raw"; then
  fail "the felt looks the same two hands later: the table is not live"
fi
echo "ok: the table window follows its table (hand $first, then two hands later)"
