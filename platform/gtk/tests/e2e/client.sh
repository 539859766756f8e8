# Shared by the end-to-end scripts (sourced, not run): starts the client under the virtual X
# server with a fresh preferences folder and a debug dump, and offers fail, request_dump and
# the centre of a view in the dump by its identifier.
# Usage, in a script: source it, then e2e_inside_xvfb "$0" "$@" and e2e_start_client CLIENT ARGS...

# Re-runs the calling script inside xvfb-run the first time.
e2e_inside_xvfb() {
  local script="$1" client="$2" flag="${3:-}"
  if [[ "$flag" != "--inside" ]]; then
    exec xvfb-run -a -s "-screen 0 1280x1024x24" "$script" "$client" --inside
  fi
}

# Starts the client with the given extra arguments; sets work, dump and pid.
e2e_start_client() {
  local client="$1"
  shift
  work="$(mktemp -d)"
  dump="$work/dump.txt"
  # A fresh preferences folder: no stored credentials, no windows from an earlier run.
  export ZARVO_CONFIG_DIR="$work/config"
  "$client" "$@" --debug-dump "$dump" >"$work/client.log" 2>&1 &
  pid=$!
  trap e2e_cleanup EXIT
}

e2e_cleanup() {
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  # ZARVO_E2E_KEEP=DIR keeps the last dump, its pictures and the client's log for a look.
  if [[ -n "${ZARVO_E2E_KEEP:-}" ]]; then
    mkdir -p "$ZARVO_E2E_KEEP"
    cp "$work"/dump.txt* "$work/client.log" "$ZARVO_E2E_KEEP/" 2>/dev/null || true
  fi
  rm -rf "$work"
}

fail() {
  echo "FAIL: $*" >&2
  [[ -f "$dump" ]] && head -60 "$dump" >&2
  cat "$work/client.log" >&2 || true
  exit 1
}

# Asks for a fresh dump and waits (bounded, with room for a loaded machine) until it is written.
request_dump() {
  rm -f "$dump"
  kill -USR1 "$pid"
  for _ in $(seq 1 400); do
    [[ -f "$dump" ]] && return 0
    kill -0 "$pid" 2>/dev/null || fail "client exited"
    sleep 0.1
  done
  fail "no dump written"
}

# The centre of a view in the dump, by its identifier: "x y".
centre_of() {
  awk -v id="#$1" '$1 == "frame" && $2 == id { printf "%d %d", $3 + $5 / 2, $4 + $6 / 2; exit }' "$dump"
}

# The window whose title matches the pattern, once it is visible.
e2e_window() {
  timeout 30 xdotool search --sync --onlyvisible --name "$1" | head -1
}

# A click at the centre of a view of the dump, in the window given (default: $wid).
click_view() {
  local at
  at="$(centre_of "$1")"
  [[ -n "$at" ]] || fail "$1 is not in the dump"
  # shellcheck disable=SC2086
  xdotool mousemove --window "${2:-$wid}" $at click 1
  sleep 0.2
}

# Clicks a text field of the main window ($wid) and types into it; waits (bounded) until the dump
# shows the field holding as many characters as were typed (a secure field shows a dot for each): on a loaded machine the click may
# not have given the field the focus yet when the keys arrive.
type_into() {
  local id="$1" text="$2" shown
  for _ in $(seq 1 3); do
    click_view "$id"
    xdotool type --window "$wid" --delay 20 "$text"
    for _ in $(seq 1 50); do
      request_dump
      shown="$(awk -v id="#$id" '$2 == id && $1 != "frame" { if (match($0, /text="[^"]*"/)) print substr($0, RSTART + 6, RLENGTH - 7); exit }' "$dump" | sed 's/•/x/g')"
      [[ ${#shown} -eq ${#text} ]] && return 0
      [[ ${#shown} -gt ${#text} ]] && break
      sleep 0.2
    done
    # Clear what went in and try again.
    click_view "$id"
    xdotool key --window "$wid" ctrl+a BackSpace
  done
  fail "typing into $id did not reach the field"
}

# Signs the demo account in through the main window ($wid) and waits for the lobby's rows. An
# alert on top (the room's welcome after a login) is modal: it takes every click until it is
# answered, so it is answered here; the lobby counts as ready once rows show and no alert has
# come for two seconds.
e2e_login() {
  local password="${ZARVO_DEMO_PASSWORD:-demo1234}" quiet=0
  request_dump
  type_into login.user demo
  type_into login.password "$password"
  click_view login.button
  for _ in $(seq 1 150); do
    request_dump
    if grep -q 'frame #alert.button.0 ' "$dump"; then
      click_view alert.button.0
      quiet=0
    elif grep -q 'TableView #lobby.tables .* rows=[1-9]' "$dump"; then
      ((++quiet >= 10)) && return 0
    fi
    sleep 0.2
  done
  fail "the lobby's tables did not appear"
}

# Opens the lobby's first hold'em table (the lobby lists games the room does not deal) with a
# double click on its row; sets tid, the table window. The list's header (its sort columns)
# sits at the top of the list: the first row is below it.
e2e_open_first_table() {
  local row
  click_view lobby.variant.1
  for _ in $(seq 1 50); do
    request_dump
    grep -q "ZarvoButton #lobby.variant.1 .*title=\"Hold'em\" selected" "$dump" &&
      grep -q 'TableView #lobby.tables .* rows=[1-9]' "$dump" && break
    sleep 0.2
  done
  row="$(awk '$1 == "frame" && $2 == "#lobby.header" { printf "%d %d", $3 + $5 / 2, $4 + $6 + 24; exit }' "$dump")"
  [[ -n "$row" ]] || fail "the lobby's list has no header"
  # A client busy past the double-click interval between the two clicks (a sanitized build on a
  # loaded machine) sees two single clicks: the row is then only selected, and the double click
  # is tried again. A second double click on the same row brings its window forward, so a slow
  # first one that did open a window does no harm.
  tid=""
  for attempt in 1 2 3; do
    # shellcheck disable=SC2086
    xdotool mousemove --window "$wid" $row click --repeat 2 --delay 80 1
    for _ in $(seq 1 150); do
      for w in $(xdotool search --onlyvisible --name '.' 2>/dev/null); do
        [[ "$w" != "$wid" ]] && [[ -n "$(xdotool getwindowname "$w" 2>/dev/null)" ]] && tid="$w"
      done
      [[ -n "$tid" ]] && break 2
      sleep 0.2
    done
    echo "no table window after double click $attempt" >&2
  done
  [[ -n "$tid" ]] || fail "no table window opened"
  # The room refuses tables it does not deal with an alert in the main window.
  request_dump
  if grep -q 'frame #alert ' "$dump"; then
    fail "the table did not open: $(grep -A2 'QelAlertView' "$dump" | grep -o 'text="[^"]*"' | tail -1)"
  fi
}

# The running hand's number shown at the table (empty when none shows yet).
shown_hand_number() {
  grep -o 'text="Hand ID: [0-9]*"' "$dump" | head -1 | grep -o '[0-9]*' || true
}
