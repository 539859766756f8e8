#!/usr/bin/env bash
# Runs the real client under a virtual X server, signs in, opens the lobby's first table, takes
# a free seat with a click, buys in through the popup and plays from the betting bar with real
# clicks (call or check whenever it is the user's turn) until a hand the user was dealt into has
# ended; then the stack the user's seat shows equals the room's (the client's dump carries the
# room's seats as "room.seat" lines).
# Usage: play_hand.sh /path/to/zarvo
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
name="$(xdotool getwindowname "$tid")"

# The room's id of the table the window shows, by its name.
table=""
for _ in $(seq 1 100); do
  request_dump
  table="$(awk -v n="$name" '$1 == "room.table" { id = $2; $1 = ""; $2 = ""; sub(/^ +/, ""); if ($0 == n) { print id; exit } }' "$dump")"
  [[ -n "$table" ]] && grep -q 'frame #table.seat.0 ' "$dump" && break
  sleep 0.2
done
[[ -n "$table" ]] || fail "the room deals no table named '$name'"

room_stack() {  # the user's stack as the room holds it, empty when not seated
  awk -v t="$table" '$1 == "room.seat" && $2 == t && $5 == "demo" { print $4; exit }' "$dump"
}
user_seat() {
  awk -v t="$table" '$1 == "room.seat" && $2 == t && $5 == "demo" { print $3; exit }' "$dump"
}
# The digits of the stack the user's seat shows: the first label under the seat with a number.
shown_stack() {
  awk -v id="#table.seat.$1" '
    $1 == "frame" || $1 ~ /^room\./ { next }
    index($0, id " ") { depth = match($0, /[^ ]/); inside = 1; next }
    inside {
      if (match($0, /[^ ]/) <= depth) exit
      if ($0 ~ /LabelText/ && match($0, /text="[^"]*[0-9][^"]*"/)) {
        t = substr($0, RSTART + 6, RLENGTH - 7); gsub(/[^0-9]/, "", t); print t; exit
      }
    }' "$dump"
}

# A free seat: one the felt shows that the room has nobody in. The room's bots take seats too,
# so a seat found free may be gone by the click: then the next one is tried.
free_seat() {
  local s
  for s in $(awk '$1 == "frame" && $2 ~ /^#table\.seat\./ { sub(/^#table\.seat\./, "", $2); print $2 }' "$dump" | sort -n); do
    if ! awk -v t="$table" -v s="$s" '$1 == "room.seat" && $2 == t && $3 == s { found = 1 } END { exit !found }' "$dump"; then
      echo "$s"
      return 0
    fi
  done
}
popup=""
for _ in $(seq 1 5); do
  request_dump
  free="$(free_seat)"
  [[ -n "$free" ]] || fail "no free seat at table $table"
  click_view "table.seat.$free" "$tid"
  # The buy-in popup, at its proposed amount.
  for _ in $(seq 1 50); do
    request_dump
    grep -q 'frame #buyChips.confirm ' "$dump" && popup=1 && break
    sleep 0.2
  done
  [[ -n "$popup" ]] && break
done
[[ -n "$popup" ]] || fail "no buy-in popup after a click on a free seat"
click_view buyChips.confirm "$tid"
for _ in $(seq 1 100); do
  request_dump
  [[ -n "$(room_stack)" ]] && break
  sleep 0.2
done
[[ -n "$(room_stack)" ]] || fail "the room did not seat the user"
seat="$(user_seat)"

# Plays: call or check on each of the user's turns, until a hand the user acted in is over.
visible() {  # the view shows: in the dump, and neither it nor a view around it is hidden or clear
  awk -v id="#$1" '
    $1 == "frame" || $1 ~ /^room\./ { next }
    { depth = match($0, /[^ ]/); hidden[depth] = ($0 ~ / hidden( |$)/ || $0 ~ / alpha=0( |$)/) }
    index($0, " " id " ") {
      for (d = 1; d <= depth; d++) if (hidden[d]) exit 1
      found = 1; exit 0
    }
    END { exit !found }' "$dump"
}
acted=""
for _ in $(seq 1 600); do
  request_dump
  hand="$(shown_hand_number)"
  if [[ -n "$acted" && -n "$hand" ]] && ((hand > acted)); then
    break
  fi
  if visible bet.call; then
    click_view bet.call "$tid"
    acted="${hand:-0}"
  fi
  sleep 0.3
done
[[ -n "$acted" ]] || fail "the user's turn never came"
[[ -n "$hand" ]] && ((hand > acted)) || fail "the hand the user played did not end"

# The hand's chips settle on both sides within a few dumps.
for _ in $(seq 1 50); do
  request_dump
  want="$(room_stack)"
  got="$(shown_stack "$seat")"
  if [[ -n "$want" && "$got" == "$want" ]]; then
    echo "ok: played hand $acted from the bar; the seat shows $got, as the room holds"
    exit 0
  fi
  sleep 0.2
done
fail "the seat shows '$got' but the room holds '$want'"
