#!/usr/bin/env bash
# Installs what building, running and testing pagerprog needs on Debian 12.
# Idempotent and non-interactive: safe to run before every build.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-serialport-dev libqt6svg6 libqt6sql6-sqlite libqt6sql6-psql postgresql
  qt6-tools-dev qt6-l10n-tools qt6-translations-l10n
  adwaita-qt6
  libgl-dev libudev-dev libfontconfig-dev libxdamage-dev
  googletest libgtest-dev libgmock-dev
  xvfb xauth x11-utils dbus-daemon fonts-dejavu-core fonts-liberation poppler-utils
  locales help2man bsdutils time faketime
  desktop-file-utils appstream dpkg-dev file lintian
  clang libclang-rt-14-dev clang-format clang-tidy
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q '^install ok installed$' || missing+=("$p")
done

if ((${#missing[@]})); then
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# The comma-separator start-up path is tested under German.
if ! locale -a 2>/dev/null | grep -qi '^de_DE\.utf-\?8$'; then
  sed -i 's/^# *\(de_DE.UTF-8 UTF-8\)/\1/' /etc/locale.gen
  grep -q '^de_DE.UTF-8 UTF-8' /etc/locale.gen || echo 'de_DE.UTF-8 UTF-8' >>/etc/locale.gen
  locale-gen >/dev/null
fi
