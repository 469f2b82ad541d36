#!/usr/bin/env bash
# Installs the Debian packages that the build, the default data and the tests need, when any
# is missing. Runs as root or through sudo; does nothing when everything is present.
set -eu
packages=(
  build-essential cmake ninja-build ccache mold pkg-config
  libopenscenegraph-dev libgdal-dev
  libavcodec-dev libavformat-dev libavutil-dev libswscale-dev libswresample-dev
  libcurl4-openssl-dev libsqlite3-dev libfreeimage-dev libfreetype-dev libtinyxml-dev
  libminizip-dev zlib1g-dev libx11-dev libxext-dev
  libgtest-dev libgmock-dev libbenchmark-dev libfftw3-dev
  xvfb xauth x11-utils x11-apps xdotool imagemagick
  fonts-wine fonts-liberation2 ffmpeg gdal-bin sqlite3 iso-codes
  marble-qt-data libgeonames-dev libgeonames-common libjson-c-dev
)
# npm fetches the country borders; a machine that has it from another source keeps its own (the
# Debian package would conflict with that Node.js).
command -v npm >/dev/null 2>&1 || packages+=(npm)
# Country borders of the default maps (npm world-atlas, checked against its checksum); the
# generator reads them from here.
fetch_borders() {
  bash "$(dirname "$0")/fetch-world-atlas.sh" "${TLV_DOWNLOADS:-$(dirname "$0")/../.downloads}"
}
missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
if [ ${#missing[@]} -eq 0 ]; then
  fetch_borders
  exit 0
fi
echo "Installing missing packages: ${missing[*]}"
sudo=""
if [ "$(id -u)" -ne 0 ]; then
  if command -v sudo >/dev/null 2>&1; then sudo="sudo"; else
    echo "These packages are missing and we are not root (and have no sudo): ${missing[*]}" >&2
    exit 1
  fi
fi
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fetch_borders
