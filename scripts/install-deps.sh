#!/bin/sh
# Installs the Debian packages the build and the tests need, only when one is missing: as root
# directly, else through sudo; without either it names the command to run and stops.
set -e
PKGS="g++ cmake make pkg-config clang-format libsdl2-dev libx11-dev libgtest-dev libgmock-dev libbenchmark-dev libpng-dev libsndfile1-dev libsamplerate0-dev sox libsox-fmt-mp3 pulseaudio pulseaudio-utils xvfb xdotool imagemagick"
missing=""
for p in $PKGS; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
done
[ -z "$missing" ] && exit 0
if [ "$(id -u)" -eq 0 ]; then
  as_root=""
elif command -v sudo >/dev/null 2>&1; then
  as_root="sudo"
else
  echo "korvante: packages missing; as root, run: apt-get update && apt-get install -y$missing" >&2
  exit 1
fi
echo "Installing:$missing"
$as_root apt-get update -qq
$as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends $missing
