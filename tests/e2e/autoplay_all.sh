#!/usr/bin/env bash
# Plays every level, the free ride and the stored recordings in one batch of
# workers and keeps the table for the per-row checks (autoplay_row.sh):
#   autoplay_all.sh GAME TABLE
set -u
"$1" --headless --autoplay all --seed 1 >"$2"
status=$?
cat "$2"
exit $status
