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

# The window holds the 1280 by 385 editor, with the standalone's own bar and the window frame around it.
found=""
for _ in $(seq 1 100); do
    if ! kill -0 "$pid" 2>/dev/null; then
        echo "the application ended before its window opened" >&2
        exit 1
    fi
    size="$(xwininfo -root -tree | sed -n 's/.*"KX-260": ("KX-260" "KX-260")  \([0-9]*\)x\([0-9]*\)+.*/\1 \2/p' | head -n 1)"
    if [ -n "$size" ]; then
        read -r width height <<<"$size"
        if [ "$width" -ge 1280 ] && [ "$height" -ge 385 ]; then
            found="${width}x${height}"
            break
        fi
    fi
    sleep 0.2
done

if [ -z "$found" ]; then
    echo "no KX-260 window large enough for the editor appeared" >&2
    xwininfo -root -tree >&2
    exit 1
fi

echo "window: $found"
sleep 1
import -window root "$screenshot"
echo "screenshot: $screenshot"
SESSION
