#!/usr/bin/env bash
# Runs one end-to-end script and checks its exit status and what it names:
#   run.sh GAME SCRIPT [CONFIG_SERVER SAMPLE_ROOT]
# Scripts named *_fails.script must exit 1, *_malformed.script 2, others 0.
# Lines in the script (comments to the game) that steer the run:
#   # with-config-server          start the local configuration server on a
#                                 free port and point the game at it
#   # with-data-dir               give the game a fresh data folder
#   # expect-stderr: TEXT         the game's error output holds TEXT
#   # expect-file: NAME TEXT      the data folder's file NAME holds TEXT
#   # second-run: FILE            then run the game again on FILE (a script
#                                 beside this one) with the same data folder;
#                                 it must pass too
set -u
game="$1"
script="$2"
server="${3:-}"
sample="${4:-}"
want=0
case "$script" in
  *_fails.script) want=1 ;;
  *_malformed.script) want=2 ;;
esac
work=$(mktemp -d)
server_pid=""
cleanup() {
  [[ -n "$server_pid" ]] && kill "$server_pid" 2>/dev/null && wait "$server_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

args=(--headless --script "$script" --frame-dt 0.02)
if grep -q '^# with-config-server' "$script"; then
  [[ -x "$server" ]] || { echo "no configuration server binary"; exit 1; }
  mkfifo "$work/port"
  "$server" --root "$sample" --port 0 >"$work/port" 2>"$work/server.err" &
  server_pid=$!
  read -r first <"$work/port" || true
  url="${first#listening on }"
  [[ "$url" == http://127.0.0.1:* ]] || { echo "server did not start: $first"; cat "$work/server.err"; exit 1; }
  args+=(--config-url "$url")
fi
if grep -q '^# with-data-dir' "$script"; then
  mkdir -p "$work/data"
  args+=(--data-dir "$work/data")
fi

"$game" "${args[@]}" 2>"$work/stderr"
code=$?
if [[ $code -ne $want ]]; then
  echo "exit status $code, expected $want"
  cat "$work/stderr"
  exit 1
fi
while IFS= read -r line; do
  text="${line#\# expect-stderr: }"
  if ! grep -qF -- "$text" "$work/stderr"; then
    echo "standard error lacks: $text"
    cat "$work/stderr"
    exit 1
  fi
done < <(grep '^# expect-stderr: ' "$script")
while IFS= read -r line; do
  rest="${line#\# expect-file: }"
  name="${rest%% *}"
  text="${rest#* }"
  if ! grep -qF -- "$text" "$work/data/$name" 2>/dev/null; then
    echo "$name lacks: $text"
    cat "$work/data/$name" 2>/dev/null
    exit 1
  fi
done < <(grep '^# expect-file: ' "$script")
second=$(grep -m1 '^# second-run: ' "$script" | sed 's/^# second-run: //')
if [[ -n "$second" ]]; then
  second="$(dirname "$script")/$second"
  [[ -f "$second" ]] || { echo "no second-run script $second"; exit 1; }
  "$game" --headless --script "$second" --frame-dt 0.02 --data-dir "$work/data" 2>"$work/stderr2"
  code=$?
  if [[ $code -ne 0 ]]; then
    echo "second run ($second): exit status $code, expected 0"
    cat "$work/stderr2"
    exit 1
  fi
fi
exit 0
