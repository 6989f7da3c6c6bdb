#!/usr/bin/env bash
# Installs what is missing, builds the game and starts it. With no display the
# game runs headless (offscreen) and says so.
#
# Unless a game server is named (TAVOL_SERVER_HOST, TAVOL_SERVER_HOST_INNER or
# TAVOL_SERVER_HOST_ART in the environment), the local game server
# (tools/server) is started first on a free loopback port, the game is pointed
# at it for its server and its vehicle bundles, and it is stopped when the
# game exits. Its folder (request log, session key) is TAVOL_SERVER_DIR, by
# default "tornaval-server" beside the game's data folder.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/setup.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j"$(nproc)" --target tornaval tavol_server

if [ -n "${TAVOL_SERVER_HOST:-}${TAVOL_SERVER_HOST_INNER:-}${TAVOL_SERVER_HOST_ART:-}" ]; then
  exec ./build/tornaval "$@"
fi

data_home="${XDG_DATA_HOME:-}"
case "$data_home" in /*) ;; *) data_home="$HOME/.local/share" ;; esac
server_dir="${TAVOL_SERVER_DIR:-$data_home/tornaval-server}"
run_dir="$(mktemp -d)"
server_pid=""
stop_server() {
  if [ -n "$server_pid" ]; then
    kill "$server_pid" 2>/dev/null || true
    wait "$server_pid" 2>/dev/null || true
  fi
  rm -rf "$run_dir"
}
trap stop_server EXIT

# One port for every run when it is free, so the bundle addresses the game
# records stay the same from one run to the next; any free one otherwise.
start_server() {
  rm -f "$run_dir/port"
  ./build/tools/server/tavol_server --port "$1" --port-file "$run_dir/port" --folder "$server_dir" \
    --bundle-rate "${TAVOL_SERVER_BUNDLE_RATE:-262144}" &
  server_pid=$!
  for _ in $(seq 100); do
    [ -s "$run_dir/port" ] && return 0
    kill -0 "$server_pid" 2>/dev/null || { wait "$server_pid" || true; server_pid=""; return 1; }
    sleep 0.1
  done
  echo "run: the local game server did not start listening" >&2
  return 1
}
start_server "${TAVOL_SERVER_PORT:-47291}" || start_server 0 || { echo "run: no local game server" >&2; exit 1; }
address="http://127.0.0.1:$(cat "$run_dir/port")"
echo "run: the game talks to the local game server at $address"

status=0
TAVOL_SERVER_HOST="$address" TAVOL_SERVER_HOST_INNER="$address" TAVOL_SERVER_HOST_ART="$address" \
  TAVOL_BUNDLE_HOST="$address" ./build/tornaval "$@" || status=$?
exit "$status"
