#!/usr/bin/env bash
# Checks one level's row of the table `citydrive --autoplay all` wrote
# against the recorded outcomes:
#   autoplay_row.sh TABLE OUTCOMES LEVEL
# Prints "level LEVEL RESULT, cash C, F frames" as played, and fails when
# result, cash or frame count differ from the recorded row.
set -u
table="$1"
outcomes="$2"
level="$3"
if [[ ! -f "$table" ]]; then
  echo "no table at $table (the e2e.autoplay_all run makes it)"
  exit 1
fi
# Table columns: level result game-time "s" wall-time "s" times cash frames.
read -r result cash frames < <(awk -v l="$level" '$1 == l { print $2, $8, $9 }' "$table")
read -r want_result want_cash want_frames < <(awk -v l="$level" '$1 == l { print $2, $3, $4 }' "$outcomes")
echo "level $level $result, cash ${cash:-?}, ${frames:-?} frames"
if [[ -z "${want_result:-}" ]]; then
  echo "no recorded outcome for level $level in $outcomes"
  exit 1
fi
if [[ "$result $cash $frames" != "$want_result $want_cash $want_frames" ]]; then
  echo "recorded: $want_result, cash $want_cash, $want_frames frames"
  exit 1
fi
