#!/usr/bin/env bash
# Installs every Debian package that the build, the tests and the benchmarks need. Quiet and quick when all is there.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

packages=(
    build-essential cmake ninja-build pkg-config git
    juce-modules-source
    libfftw3-dev
    googletest libgtest-dev libbenchmark-dev libzita-convolver-dev
    libasound2-dev libfreetype-dev libfontconfig1-dev
    libx11-dev libxrandr-dev libxinerama-dev libxcursor-dev libxext-dev libxrender-dev libgl-dev
    lilv-utils lv2-dev
    xvfb xauth x11-utils imagemagick
    fonts-dejavu-core
)
# npm fetches the label font; a machine may bring its own Node.js, so Debian's is only a fallback.
command -v npm >/dev/null 2>&1 || packages+=(nodejs npm)

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
        missing+=("$p")
    fi
done

if ((${#missing[@]})); then
    echo "Installing: ${missing[*]}"
    sudo=""
    [ "$(id -u)" -eq 0 ] || sudo="sudo"
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

# The label font of the artwork: Source Sans Pro Regular (SIL Open Font License 1.1), kept in the git-ignored cache.
font_cache="$root/.cache/npm"
font="$font_cache/node_modules/source-sans-pro/OTF/SourceSansPro-Regular.otf"
if [ ! -f "$font" ]; then
    echo "Fetching the label font"
    npm install --prefix "$font_cache" --no-save --no-package-lock --no-audit --no-fund --ignore-scripts \
        --loglevel=error source-sans-pro@3.6.0 >/dev/null
fi
