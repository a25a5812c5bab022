#!/usr/bin/env bash
# Installs the Debian packages the project builds, runs and tests with, when
# any of them is missing.
set -euo pipefail
PAQUETES=(
  build-essential cmake ninja-build ccache pkg-config git
  qt6-base-dev qt6-base-dev-tools libqt6sql6-sqlite libqt6sql6-psql libqt6sql6-odbc
  qt6-webengine-dev qt6-serialport-dev libgl1-mesa-dev
  libsqlite3-dev libpq-dev libxlsxwriter-dev libcurl4-openssl-dev libqrencode-dev unixodbc-dev
  googletest libgtest-dev libgmock-dev
  postgresql xvfb xauth xdotool xdg-utils fonts-dejavu-core poppler-utils zbar-tools
  python3-aiosmtpd openssl clang-format
)
faltan=()
for p in "${PAQUETES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || faltan+=("$p")
done
if [ ${#faltan[@]} -gt 0 ]; then
  echo "Installing: ${faltan[*]}"
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends "${faltan[@]}"
fi
