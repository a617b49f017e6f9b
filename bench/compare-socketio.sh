#!/usr/bin/env bash
# Runs socketio-bench and the reference JavaScript client against the same
# local game server and prints their rows side by side.
#
#   bench/compare-socketio.sh [--bin PATH] [--transport T] [--messages N]
#                             [--size BYTES] [--window W] [--runs R]
#
# --bin defaults to the release build's socketio-bench (then the dev one).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

bin=""
transport=websocket
messages=1000
size=1024
window=1
runs=3
while (($#)); do
  case "$1" in
    --bin) bin="$2" ;;
    --transport) transport="$2" ;;
    --messages) messages="$2" ;;
    --size) size="$2" ;;
    --window) window="$2" ;;
    --runs) runs="$2" ;;
    *) echo "unknown option $1" >&2; exit 2 ;;
  esac
  shift 2
done
if [ -z "$bin" ]; then
  for candidate in "$root/build/release/bench/socketio-bench" "$root/build/dev/bench/socketio-bench"; do
    if [ -x "$candidate" ]; then bin="$candidate"; break; fi
  done
fi
[ -x "$bin" ] || { echo "socketio-bench not built (try: cmake --preset release && cmake --build --preset release)" >&2; exit 2; }
[ -d "$root/bench/node_modules/socket.io-client" ] || { echo "run scripts/setup first" >&2; exit 2; }

# The server on a free port, stopped when this script ends.
fifo="$(mktemp -u)"
mkfifo "$fifo"
node "$root/tools/game-server/server.js" --port 0 --quiet --max-payload 4000000 <"$fifo" >"$fifo.out" &
server=$!
exec 3>"$fifo"
trap 'exec 3>&-; kill $server 2>/dev/null || true; wait $server 2>/dev/null || true; rm -f "$fifo" "$fifo.out"' EXIT
for _ in $(seq 100); do
  if [ -s "$fifo.out" ]; then break; fi
  sleep 0.05
done
port="$(sed -n 's/.*"port":\([0-9]*\).*/\1/p' "$fifo.out" | head -1)"
[ -n "$port" ] || { echo "the game server did not start" >&2; exit 1; }
url="http://127.0.0.1:$port"
args=(--url "$url" --transport "$transport" --messages "$messages" --size "$size" --window "$window")

# Best of the runs for each client (after one warm-up each).
best() {
  local best_line="" best_rate=0
  for _ in $(seq "$runs"); do
    line="$("$@")"
    rate="$(sed -n 's/.*"messages_per_second":\([0-9]*\).*/\1/p' <<<"$line")"
    if ((rate > best_rate)); then best_rate=$rate; best_line=$line; fi
  done
  echo "$best_line"
}
"$bin" "${args[@]}" >/dev/null
node "$root/bench/reference-client.js" "${args[@]}" >/dev/null
ours="$(best "$bin" "${args[@]}")"
theirs="$(best node "$root/bench/reference-client.js" "${args[@]}")"

field() { sed -n "s/.*\"$1\":\([0-9.]*\).*/\1/p" <<<"$2"; }
printf '%-18s %10s %10s %12s %12s %8s\n' client messages seconds msgs/s p50_us p99_us
for row in "$ours" "$theirs"; do
  name="$(sed -n 's/.*"client":"\([^"]*\)".*/\1/p' <<<"$row")"
  printf '%-18s %10s %10s %12s %12s %8s\n' "$name" "$(field messages "$row")" "$(field seconds "$row")" \
    "$(field messages_per_second "$row")" "$(field rtt_p50_us "$row")" "$(field rtt_p99_us "$row")"
done
ratio="$(awk -v a="$(field messages_per_second "$ours")" -v b="$(field messages_per_second "$theirs")" 'BEGIN { printf "%.2f", a / b }')"
echo "throughput ratio (korvane / reference): $ratio"
echo "$ours"
echo "$theirs"
