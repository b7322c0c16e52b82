#!/usr/bin/env bash
# Runs one end-to-end script and checks its exit status and, when the script
# names one with "# expect-stderr: TEXT", a line of its error output.
#   run.sh GAME SCRIPT
# Scripts named *_fails.script must exit 1, *_malformed.script 2, others 0.
set -u
game="$1"
script="$2"
want=0
case "$script" in
  *_fails.script) want=1 ;;
  *_malformed.script) want=2 ;;
esac
err=$(mktemp)
trap 'rm -f "$err"' EXIT
"$game" --headless --script "$script" --frame-dt 0.02 2>"$err"
code=$?
if [[ $code -ne $want ]]; then
  echo "exit status $code, expected $want"
  cat "$err"
  exit 1
fi
while IFS= read -r line; do
  text="${line#\# expect-stderr: }"
  if ! grep -qF -- "$text" "$err"; then
    echo "standard error lacks: $text"
    cat "$err"
    exit 1
  fi
done < <(grep '^# expect-stderr: ' "$script")
exit 0
