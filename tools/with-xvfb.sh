#!/usr/bin/env bash
# Runs one command under a private Xvfb server with a free display number, so that GL and
# window tests can run in parallel without sharing a display. Uses Mesa's software OpenGL.
set -u
if ! command -v Xvfb >/dev/null 2>&1; then
  echo "with-xvfb: Xvfb is not installed (apt-get install xvfb)" >&2
  exit 1
fi
fifo_dir=$(mktemp -d)
trap 'rm -rf "$fifo_dir"' EXIT
mkfifo "$fifo_dir/fd"
Xvfb -displayfd 3 -screen 0 1920x1200x24 -nolisten tcp -noreset +extension GLX 3>"$fifo_dir/fd" \
  >"$fifo_dir/xvfb.log" 2>&1 &
xvfb_pid=$!
display=""
if read -r -t 30 display <"$fifo_dir/fd"; then :; fi
if [ -z "$display" ]; then
  echo "with-xvfb: Xvfb did not start" >&2
  cat "$fifo_dir/xvfb.log" >&2
  kill "$xvfb_pid" 2>/dev/null
  exit 1
fi
export DISPLAY=":$display"
export LIBGL_ALWAYS_SOFTWARE=1
"$@"
rc=$?
kill "$xvfb_pid" 2>/dev/null
wait "$xvfb_pid" 2>/dev/null
exit $rc
