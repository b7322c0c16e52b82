#!/usr/bin/env bash
# The batch plays stored recordings back after the levels: one that ends as
# recorded passes; one whose recorded outcome differs, and one recorded on
# other level data, each fail the batch on their own rows:
#   autoplay_replays.sh GAME WORKDIR RECORDING
set -u
game="$1"
work="$2"
stored="$3"
rm -rf "$work" && mkdir -p "$work/differs" "$work/refused"
cp "$stored" "$work/differs/a_as_recorded.replay"
sed -E 's/^([0-9]+) end ([a-z]+) ([0-9]+)$/\1 end \2 9\3/' "$stored" >"$work/differs/b_other_cash.replay"
cp "$stored" "$work/refused/a_as_recorded.replay"
sed -E 's/^level-data .*/level-data 00000000/' "$stored" >"$work/refused/c_other_data.replay"
fail=0
batch() {  # folder of recordings, then "name result" pairs wanted in the table
  local dir="$1"
  shift
  "$game" --headless --autoplay all --seed 1 --replays "$work/$dir" >"$work/$dir.txt"
  local status=$?
  cat "$work/$dir.txt"
  if [[ $status -ne 1 ]]; then
    echo "FAIL $dir: exit $status, wanted 1"
    fail=1
  fi
  while (($#)); do
    local got
    got=$(awk -v n="$1" '$1 == n { print $2 }' "$work/$dir.txt")
    if [[ "$got" != "$2" ]]; then
      echo "FAIL $dir, $1: '$got', wanted '$2'"
      fail=1
    fi
    shift 2
  done
}
batch differs 5 completed a_as_recorded.replay completed b_other_cash.replay differs total FAILED
batch refused a_as_recorded.replay completed c_other_data.replay refused total FAILED
exit $fail
