#!/bin/sh
# Installs the Debian packages the build needs, only when one is missing.
set -e
PKGS="g++ cmake make pkg-config libsdl2-dev libgtest-dev libgmock-dev libbenchmark-dev libpng-dev libsndfile1-dev sox libsox-fmt-mp3"
missing=""
for p in $PKGS; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
done
[ -z "$missing" ] && exit 0
echo "Installing:$missing"
SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO="sudo"
$SUDO apt-get update -qq
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq $missing
