#!/usr/bin/env bash
# Runs the real client under a virtual X server, signs in, opens the lobby's first table with a
# double click and watches it: a picture of the screen taken after two hands at that table
# differs from the first one in the felt's area (the seats, their stacks, cards and turns).
# Usage: watch_table.sh /path/to/zarvo
set -euo pipefail

client="$1"
here="$(cd "$(dirname "$0")" && pwd)"
# shellcheck source=client.sh
source "$here/client.sh"
e2e_inside_xvfb "$0" "$@"
password="${ZARVO_DEMO_PASSWORD:-demo1234}"
# Long enough for two hands of the room's bots (each acts within a few seconds).
hands_wait="${ZARVO_E2E_TWO_HANDS:-60}"
e2e_start_client "$client"

click() {
  local at
  at="$(centre_of "$1")"
  [[ -n "$at" ]] || fail "$1 is not in the dump"
  # shellcheck disable=SC2086
  xdotool mousemove --window "$wid" $at click 1
  sleep 0.2
}

wid="$(e2e_window '^Zarvo Poker$')" || fail "no main window appeared"
[[ -n "$wid" ]] || fail "no window id"
request_dump
click login.user
xdotool type --window "$wid" --delay 20 "demo"
click login.password
xdotool type --window "$wid" --delay 20 "$password"
click login.button
for _ in $(seq 1 50); do
  request_dump
  grep -q 'frame #lobby.tables ' "$dump" && break
  sleep 0.2
done
grep -q 'frame #lobby.tables ' "$dump" || fail "the lobby's tables did not appear"
sleep 1  # the rows arrive with the lobby's first delta

# The first row, opened with a double click.
row="$(awk '$1 == "frame" && $2 == "#lobby.tables" { printf "%d %d", $3 + $5 / 2, $4 + 22; exit }' "$dump")"
# shellcheck disable=SC2086
xdotool mousemove --window "$wid" $row click --repeat 2 --delay 80 1

tid=""
for _ in $(seq 1 50); do
  for w in $(xdotool search --onlyvisible --name '.' 2>/dev/null); do
    [[ "$w" != "$wid" ]] && [[ -n "$(xdotool getwindowname "$w" 2>/dev/null)" ]] && tid="$w"
  done
  [[ -n "$tid" ]] && break
  sleep 0.2
done
[[ -n "$tid" ]] || fail "no table window opened"

# The felt's area on the screen: its frame in the table window plus the window's place.
felt_area() {
  request_dump
  local frame x y
  frame="$(awk '$1 == "frame" && $2 == "#table.felt" { print $3, $4, $5, $6; exit }' "$dump")"
  [[ -n "$frame" ]] || fail "the table window shows no felt"
  eval "$(xdotool getwindowgeometry --shell "$tid")"
  read -r x y w h <<<"$frame"
  echo "$((X + ${x%.*})) $((Y + ${y%.*})) ${w%.*} ${h%.*}"
}

shot() {  # the felt's pixels, as a checksum of the cropped screen
  local area out="$1"
  area="$(felt_area)"
  convert "$dump.screen.png" ppm:- | python3 -c '
import sys
x, y, w, h = (int(v) for v in sys.argv[1:5])
data = sys.stdin.buffer.read()
# P6 header: magic, width, height, maxval, each followed by white space.
parts, at = [], 0
while len(parts) < 4:
    while data[at:at + 1].isspace(): at += 1
    start = at
    while not data[at:at + 1].isspace(): at += 1
    parts.append(data[start:at])
at += 1
width, height = int(parts[1]), int(parts[2])
pixels = data[at:]
rows = []
for r in range(max(0, y), min(height, y + h)):
    base = (r * width + max(0, x)) * 3
    rows.append(pixels[base:base + (min(width, x + w) - max(0, x)) * 3])
sys.stdout.buffer.write(b"".join(rows))
' $area >"$out"
  [[ -s "$out" ]] || fail "the felt's area is empty on the screen"
}

sleep 3  # joined and loaded
shot "$work/first.raw"
sleep "$hands_wait"
shot "$work/later.raw"
if cmp -s "$work/first.raw" "$work/later.raw"; then
  fail "the felt looks the same after two hands: the table is not live"
fi
echo "ok: the table window follows its table"
