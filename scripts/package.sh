#!/usr/bin/env bash
# Builds the Debian packages into out/ (bash scripts/build.sh first), split as Debian splits a
# library:
#   libbxr0              the shared libraries (libBxr.so.0, libBxrExt.so.0)
#   libbxr-dev           headers, CMake package, pkg-config file, the link names
#   bxr                  the bxr tool, its man page and the sample reports
#   bxr-designer-plugin  the Qt Designer plugin
# Each is staged from its install component (cmake/Install.cmake) under /usr, with its copyright
# file (LICENSE) and changelog; dpkg-shlibdeps works out what each needs besides.
# LINTIAN=1 also runs lintian on the packages (scripts/test.sh does).
set -euo pipefail
cd "$(dirname "$0")/.."
src=$PWD
BUILD_DIR=${BUILD_DIR:-build}
OUT=${OUT:-$PWD/out}
mkdir -p "$OUT"
BUILD_DIR=$(cd "$BUILD_DIR" && pwd)

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$BUILD_DIR/CMakeCache.txt")
[ -n "$version" ] || { echo "package.sh: $BUILD_DIR is not a configured build"; exit 1; }
debversion=$version-1
arch=$(dpkg-architecture -qDEB_HOST_ARCH)
multiarch=$(dpkg-architecture -qDEB_HOST_MULTIARCH)
libdir=$(sed -n 's/^CMAKE_INSTALL_LIBDIR:PATH=//p' "$BUILD_DIR/CMakeCache.txt")
[ "$libdir" = "lib/$multiarch" ] \
  || { echo "package.sh: the build installs libraries into $libdir, not lib/$multiarch (reconfigure it)"; exit 1; }
maintainer="Bxr developers <bxr@example.org>"
# The changelog's date: the commit's, so that the same tree gives the same packages.
date=$(git -C "$src" log -1 --format=%cD 2>/dev/null || date -R)

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# stage PACKAGE COMPONENT...: installs the components under $work/PACKAGE/usr.
stage() {
  local pkg=$1; shift
  mkdir -p "$work/$pkg"
  for component in "$@"; do
    DESTDIR=$work/$pkg cmake --install "$BUILD_DIR" --prefix /usr --component "$component" > /dev/null
  done
}
stage libbxr0 runtime
stage libbxr-dev devel
stage bxr tool
stage bxr-designer-plugin designer

# Debian's layout: stripped binaries, compressed man pages, no installer leftovers.
find "$work" -type f \( -name '*.so*' -o -path '*/usr/bin/*' \) -exec \
  strip --strip-unneeded --remove-section=.comment --remove-section=.note {} +
find "$work" -path '*/share/man/*' -type f ! -name '*.gz' -exec gzip -9n {} +
find "$work" -type d -empty -delete
find "$work" -type d -exec chmod 0755 {} +
find "$work" -type f -exec chmod 0644 {} +
find "$work" -type f \( -path '*/usr/bin/*' \) -exec chmod 0755 {} +

copyright() {
  echo "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/"
  echo "Upstream-Name: bxr"
  echo
  echo "Files: *"
  echo "Copyright: 2026 The Bxr developers"
  echo "License: Expat"
  echo "Comment: The MIT License, as in the LICENSE file at the root of the source tree."
  echo
  echo "License: Expat"
  sed '1,/^Copyright/d' "$src/LICENSE" | sed '/./,$!d' | sed 's/^$/./; s/^/ /'
}
changelog() {
  printf '%s (%s) unstable; urgency=medium\n\n  * Packages built from the source tree by scripts/package.sh.\n\n -- %s  %s\n' \
    bxr "$debversion" "$maintainer" "$date"
}

# What the shared libraries provide, for dpkg-shlibdeps here and for packages built on them.
shlibs="libBxr 0 libbxr0 (>= $version)
libBxrExt 0 libbxr0 (>= $version)"

# depends PACKAGE: the Depends of the package's ELF files, from dpkg-shlibdeps.
depends() {
  local pkg=$1 files
  files=$(find "$work/$pkg" -type f \( -name '*.so*' -o -path '*/usr/bin/*' \) | sort)
  [ -n "$files" ] || return 0
  local sd=$work/shlibdeps
  mkdir -p "$sd/debian"
  printf 'Source: bxr\n\nPackage: %s\nArchitecture: any\n' "$pkg" > "$sd/debian/control"
  echo "$shlibs" > "$sd/debian/shlibs.local"
  # shellcheck disable=SC2086
  (cd "$sd" && dpkg-shlibdeps -O -xlibbxr0 -l"$work/libbxr0/usr/$libdir" $files 2> "$work/shlibdeps.log") \
    | sed -n 's/^shlibs:Depends=//p'
}

# control PACKAGE SECTION MULTIARCH EXTRA-DEPENDS SUMMARY DESCRIPTION
control() {
  local pkg=$1 section=$2 multi=$3 extra=$4 summary=$5 description=$6
  local deps size
  deps=$(depends "$pkg")
  if [ -n "$extra" ]; then deps=${deps:+$deps, }$extra; fi
  size=$(du -sk --apparent-size "$work/$pkg" | cut -f1)
  mkdir -p "$work/$pkg/DEBIAN"
  {
    echo "Package: $pkg"
    echo "Source: bxr"
    echo "Version: $debversion"
    echo "Architecture: $arch"
    [ -z "$multi" ] || echo "Multi-Arch: $multi"
    echo "Maintainer: $maintainer"
    echo "Installed-Size: $size"
    [ -z "$deps" ] || echo "Depends: $deps"
    echo "Section: $section"
    echo "Priority: optional"
    echo "Description: $summary"
    echo "$description" | fold -s -w 72 | sed 's/ *$//; s/^/ /'
  } > "$work/$pkg/DEBIAN/control"
}

for pkg in libbxr0 libbxr-dev bxr bxr-designer-plugin; do
  doc=$work/$pkg/usr/share/doc/$pkg
  mkdir -p "$doc"
  copyright > "$doc/copyright"
  changelog | gzip -9n > "$doc/changelog.Debian.gz"
  chmod 0644 "$doc"/*
done

common="Bxr is a banded report generator for C++ desktop programs with Qt 6: reports are built in code or loaded from report files, bound to data sets, then previewed, printed or exported to PDF, PNG, SVG, XLSX, HTML, CSV and text."
control libbxr0 libs same "fonts-liberation, libqt6sql6-sqlite" \
  "banded report generator for Qt 6 - shared libraries" \
  "$common This package holds the shared libraries: the report engine, the export filters, the preview and the report designer (libBxr), and decision-grid printing (libBxrExt)."
echo "$shlibs" > "$work/libbxr0/DEBIAN/shlibs"
echo "activate-noawait ldconfig" > "$work/libbxr0/DEBIAN/triggers"
control libbxr-dev libdevel same "libbxr0 (= $debversion), qt6-base-dev" \
  "banded report generator for Qt 6 - development files" \
  "$common This package holds what a program is built with: the headers (#include <bxr/report/Report.h>), the CMake package (find_package(Bxr)) and the pkg-config file."
control bxr utils "" "libbxr0 (= $debversion)" \
  "banded report generator for Qt 6 - command-line tool" \
  "$common This package holds the bxr tool, which renders, prints, checks and converts report files without a display, with its manual page and sample reports."
control bxr-designer-plugin devel same "libbxr0 (= $debversion)" \
  "banded report generator for Qt 6 - Qt Designer plugin" \
  "$common This package puts the report components and the design controls on Qt Designer's widget box, where a report is laid out right on the form."

rm -f "$OUT"/*.deb
for pkg in libbxr0 libbxr-dev bxr bxr-designer-plugin; do
  (cd "$work/$pkg" && find usr -type f -print0 | sort -z | xargs -0 md5sum > DEBIAN/md5sums)
  chmod 0644 "$work/$pkg"/DEBIAN/*
  dpkg-deb --root-owner-group -Zxz --build "$work/$pkg" "$OUT/${pkg}_${debversion}_${arch}.deb" > /dev/null
done

if [ "${LINTIAN:-0}" = 1 ]; then
  lintian --fail-on error "$OUT"/*.deb
fi
ls "$OUT"/*.deb
