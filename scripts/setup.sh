#!/usr/bin/env bash
# Installs every Debian package the build, the tests and the benchmarks need.
# Run as root (or with sudo available) on Debian 12.
set -euo pipefail

PACKAGES=(
  # toolchain
  build-essential cmake ninja-build pkg-config git ccache
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  clang-14 libclang-rt-14-dev
  # Qt 6
  qt6-base-dev qt6-base-dev-tools qt6-svg-dev libqt6svg6 libqt6sql6-sqlite libqt6sql6-psql
  # the Qt Designer plugin (and Qt Designer itself for its screenshots)
  qt6-tools-dev qt6-tools-dev-tools libqt6opengl6-dev designer-qt6
  libgl1-mesa-dev libxkbcommon-dev
  # finished PDFs: encryption, attachments and archival form (libqpdf), signatures (OpenSSL),
  # the sRGB profile of PDF/A documents
  libqpdf-dev libssl-dev icc-profiles-free
  # barcode symbologies beyond the four built-in ones; XLSX workbooks
  libzint-dev libxlsxwriter-dev
  # fonts that stand in for Arial, Times New Roman and Courier New
  fonts-liberation fontconfig
  # Chinese, Japanese and Korean text
  fonts-wqy-microhei
  # data
  sqlite3 libsqlite3-dev postgresql
  # independent readers and checkers used by the tests
  fpc emf2svg libemf2svg-dev libuemf-dev libwmf-bin zbar-tools zxing-cpp-tools poppler-utils qpdf
  imagemagick
  # readers of the XLSX, CSV and HTML exports
  python3-openpyxl libreoffice-calc-nogui chromium
  # the syntax check of the batch engines' manifests in deploy/
  python3-yaml
  # printing through a real spooler
  cups cups-client cups-bsd printer-driver-cups-pdf libcups2-dev
  # the Debian packages' checker; the API reference
  lintian doxygen
  # benchmark reference
  python3-reportlab
  # GUI tests
  xvfb xauth
  # Qt Designer driven for its screenshots (scripts/screenshots.d/sdk.sh)
  xdotool
)

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if [ ${#missing[@]} -gt 0 ]; then
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -q
  $SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
fi
