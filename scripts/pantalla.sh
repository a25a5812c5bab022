#!/usr/bin/env bash
# Runs one window-test program on an X display of its own. ctest -j runs
# several window suites at once; on one shared display each would take the
# keyboard focus and the active window from the others in the middle of a
# typed sequence. Without Xvfb the program runs on the display it was given.
set -u
if ! command -v Xvfb >/dev/null 2>&1; then
  exec "$@"
fi
numero=$(mktemp)
Xvfb -displayfd 3 -screen 0 1600x1000x24 -nolisten tcp 3>"$numero" 2>/dev/null &
servidor=$!
trap 'kill "$servidor" 2>/dev/null; wait "$servidor" 2>/dev/null; rm -f "$numero"' EXIT
trap 'exit 143' TERM INT
for _ in $(seq 1 200); do
  [ -s "$numero" ] && break
  kill -0 "$servidor" 2>/dev/null || break
  sleep 0.05
done
if [ ! -s "$numero" ]; then
  echo "pantalla.sh: Xvfb did not start" >&2
  exit 1
fi
export DISPLAY=":$(tr -d '[:space:]' <"$numero")"
"$@"
