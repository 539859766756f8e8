#!/usr/bin/env bash
# Runs the real client under a virtual X server, presses the gallery's button with a real
# pointer click, and checks in the client's own dump that the status label changed.
# Usage: gallery_click.sh /path/to/zarvo
set -euo pipefail

client="$1"
if [[ "${2:-}" != "--inside" ]]; then
  exec xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$client" --inside
fi

work="$(mktemp -d)"
dump="$work/dump.txt"
export ZARVO_CONFIG_DIR="$work/config"
"$client" --gallery --debug-dump "$dump" >"$work/client.log" 2>&1 &
pid=$!
cleanup() {
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*" >&2
  [[ -f "$dump" ]] && head -50 "$dump" >&2
  cat "$work/client.log" >&2 || true
  exit 1
}

# Asks for a fresh dump and waits (bounded) until it is written.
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

wid="$(timeout 10 xdotool search --sync --onlyvisible --name '^Zarvo$' | head -1)" || fail "no window appeared"
[[ -n "$wid" ]] || fail "no window id"

request_dump
read -r x y w h < <(awk '$1 == "frame" && $2 == "#gallery.press" { print $3, $4, $5, $6; exit }' "$dump")
[[ -n "${x:-}" ]] || fail "the press button is not in the dump"
grep -q 'text="Pressed 1 time"' "$dump" && fail "the label shows a press before the click"
cx=$(awk -v a="$x" -v b="$w" 'BEGIN { printf "%d", a + b / 2 }')
cy=$(awk -v a="$y" -v b="$h" 'BEGIN { printf "%d", a + b / 2 }')

xdotool mousemove --window "$wid" "$cx" "$cy" click 1

# The click and the dump request travel separately; poll until the label shows it.
for _ in $(seq 1 30); do
  request_dump
  if grep -q 'text="Pressed 1 time"' "$dump"; then
    echo "ok: the label shows the press"
    exit 0
  fi
  sleep 0.1
done
fail "the label did not change after the click"
