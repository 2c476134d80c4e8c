#!/usr/bin/env bash
# Opens the standalone application on a virtual X server, waits until its window is mapped at the editor's size,
# and saves a screenshot of the screen for people to look at.
# Usage: standalone_window.sh <standalone executable> <screenshot.png>
set -euo pipefail

app="$1"
screenshot="$2"

# The application keeps its own settings under HOME: give it a fresh one.
home="$(mktemp -d)"
trap 'rm -rf "$home"' EXIT

HOME="$home" xvfb-run --auto-servernum --server-args="-screen 0 1600x900x24" bash -s "$app" "$screenshot" <<'SESSION'
set -euo pipefail
app="$1"
screenshot="$2"

"$app" >/dev/null 2>&1 &
pid=$!
trap 'kill "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true' EXIT

# The editor is 1280 by 385; its window holds it below the standalone's own bar.
found=""
for _ in $(seq 1 100); do
    if ! kill -0 "$pid" 2>/dev/null; then
        echo "the application ended before its window opened" >&2
        exit 1
    fi
    found="$(xwininfo -root -tree | grep '"KX-260"' | grep -E ' 1280x[0-9]+' || true)"
    [ -n "$found" ] && break
    sleep 0.2
done

if [ -z "$found" ]; then
    echo "no KX-260 window of the editor's width appeared" >&2
    xwininfo -root -tree >&2
    exit 1
fi

echo "window: $found"
sleep 1
import -window root "$screenshot"
echo "screenshot: $screenshot"
SESSION
