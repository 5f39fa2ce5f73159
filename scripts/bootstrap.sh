#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and `make run` need.
# Only what is missing is installed; nothing is downloaded from anywhere else.
set -euo pipefail

packages=(
  cmake make g++ pkg-config
  qt6-base-dev qt6-base-dev-tools libqt6printsupport6 libgl-dev
  qt6-translations-l10n
  libgtest-dev libgmock-dev googletest libbenchmark-dev zlib1g-dev
  xvfb xauth openbox libxtst-dev libx11-dev x11-utils
  dbus at-spi2-core python3-dbus python3-gi gir1.2-atspi-2.0
  clang-format git dpkg-dev file
  librsvg2-bin desktop-file-utils appstream shared-mime-info
  poppler-utils
)
if [ "${KESTROVA_WITH_FUZZ:-0}" = 1 ]; then
  packages+=(clang libclang-rt-14-dev)
fi
# `make package`: lintian to check the .deb (dpkg-shlibdeps and file, which CPack needs for
# the Depends field, are in the base list: the tests pack the build too).
if [ "${KESTROVA_WITH_PACKAGE:-0}" = 1 ]; then
  packages+=(lintian)
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "bootstrap: installing ${missing[*]}"
if [ "$(id -u)" -ne 0 ]; then SUDO=sudo; else SUDO=; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
