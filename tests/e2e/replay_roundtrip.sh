#!/usr/bin/env bash
# Records the autopilot playing one level of each player type (on foot, car,
# bike, plane, helicopter), replays each recording headless and checks that
# the replay ends as the recorded run did (result, cash, frame count), then
# that recordings which do not fit are refused with one line and exit 2:
#   replay_roundtrip.sh GAME WORKDIR ASSETS
set -u
game="$1"
work="$2"
assets="$3"
rm -rf "$work" && mkdir -p "$work"
fail=0
check() {  # what, expected status, command...
  local what="$1" want="$2"
  shift 2
  "$@" >"$work/out.txt" 2>&1
  local got=$?
  if [[ $got -ne $want ]]; then
    echo "FAIL $what: exit $got, wanted $want"
    cat "$work/out.txt"
    fail=1
  fi
}
# Level 6 on foot, 1 by car, 13 on the bike, 12 by plane, 3 by helicopter.
for level in 6 1 13 12 3; do
  file="$work/level_$level.replay"
  check "record level $level" 0 "$game" --headless --autoplay "$level" --seed 3 --record "$file"
  recorded=$(grep -E "^attract mode: [0-9]+ frames" "$work/out.txt")
  check "replay level $level" 0 "$game" --headless --replay "$file"
  replayed=$(grep -E "^attract mode: [0-9]+ frames" "$work/out.txt")
  line=$(grep "^replay: " "$work/out.txt")
  echo "level $level: $line"
  if [[ "$line" != *", as recorded" || "$recorded" != "$replayed" ]]; then
    echo "FAIL level $level: recorded '$recorded', replayed '$replayed'"
    fail=1
  fi
done

one_line() {  # what, expected text
  if [[ $(wc -l <"$work/out.txt") -ne 1 ]] || ! grep -q "$2" "$work/out.txt"; then
    echo "FAIL $1: wanted one line with '$2', got:"
    cat "$work/out.txt"
    fail=1
  fi
}
# Another level than the recording's.
check "level 6 replay asked for level 1" 2 "$game" --headless --replay "$work/level_6.replay" --autoplay 1
one_line "other level" "is a replay of level 6, not of level 1"
# Another build.
sed 's/^build .*/build 0.0.1-old/' "$work/level_1.replay" >"$work/old_build.replay"
check "replay of another build" 2 "$game" --headless --replay "$work/old_build.replay"
one_line "other build" "was recorded by build 0.0.1-old"
# The level's data changed since the recording.
cp -r "$assets" "$work/assets"
sed -i 's/"cashReward": 200/"cashReward": 210/' "$work/assets/levels/level_00.json"
check "replay on changed level data" 2 "$game" --headless --replay "$work/level_1.replay" --assets "$work/assets"
one_line "changed data" "was recorded on other data for level 1"
# A damaged file.
head -n 9 "$work/level_1.replay" >"$work/cut.replay"
check "cut recording" 2 "$game" --headless --replay "$work/cut.replay"
one_line "cut short" "cut short"
exit $fail
