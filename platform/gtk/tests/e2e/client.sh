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
  for _ in $(seq 1 200); do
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
