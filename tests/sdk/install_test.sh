#!/usr/bin/env bash
# install_test.sh SOURCE_DIR BINARY_DIR
set -euo pipefail
src=$1 bin=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefix=$work/prefix
cmake --install "$bin" --prefix "$prefix" > "$work/install.log"

for f in lib/libBxr.so lib/libBxrExt.so lib/cmake/Bxr/BxrConfig.cmake lib/pkgconfig/bxr.pc \
         include/bxr/report/Report.h bin/bxr share/man/man1/bxr.1 share/bxr/examples/reports/invoice.bxr \
         share/bxr/examples/data/sales.db; do
  [ -e "$prefix/$f" ] || { echo "not installed: $f"; exit 1; }
done
soname=$(objdump -p "$prefix/lib/libBxr.so" | awk '/SONAME/ {print $2}')
[ "$soname" = libBxr.so.0 ] || { echo "libBxr.so has SONAME '$soname'"; exit 1; }
# The Qt Designer plugin lies in Qt's plugin folder below the prefix, when it is built.
if [ -f "$bin/src/designer/plugin/libbxrdesignerplugin.so" ]; then
  ls "$prefix"/lib/*/qt6/plugins/designer/libbxrdesignerplugin.so > /dev/null \
    || { echo "the designer plugin is not installed"; exit 1; }
  [ -f "$prefix/include/bxr/designer/widgets/ComponentWidget.h" ] || { echo "the form widgets' header is not installed"; exit 1; }
fi
# Private headers stay private.
if [ -e "$prefix/include/bxr/platform/graphics/EmfPlayer.h" ]; then echo "a private header is installed"; exit 1; fi

db=$prefix/share/bxr/examples/data/sales.db
report=$prefix/share/bxr/examples/reports/invoice.bxr
export LD_LIBRARY_PATH=$prefix/lib

# With CMake's package.
cmake -S "$src/docs/examples/host" -B "$work/host-cmake" -G Ninja -DCMAKE_PREFIX_PATH="$prefix" > "$work/cmake.log" 2>&1 \
  || { cat "$work/cmake.log"; exit 1; }
cmake --build "$work/host-cmake" > "$work/build.log" 2>&1 || { cat "$work/build.log"; exit 1; }
mkdir -p "$work/out-cmake"
"$work/host-cmake/host" "$report" "$db" "$work/out-cmake"

# With pkg-config.
mkdir -p "$work/host-pc" "$work/out-pc"
PKG_CONFIG_PATH=$prefix/lib/pkgconfig
export PKG_CONFIG_PATH
g++ -std=c++17 -fPIC "$src/docs/examples/host/main.cpp" -o "$work/host-pc/host" $(pkg-config --cflags --libs bxr)
"$work/host-pc/host" "$report" "$db" "$work/out-pc"

for out in "$work/out-cmake" "$work/out-pc"; do
  [ "$(head -c 5 "$out/report.pdf")" = "%PDF-" ] || { echo "$out/report.pdf is no PDF"; exit 1; }
  pages=$(pdfinfo "$out/report.pdf" | awk '/^Pages:/ {print $2}')
  [ "$pages" -ge 1 ] || { echo "no pages in $out/report.pdf"; exit 1; }
  text=$(pdftotext "$out/report.pdf" -)
  [[ "$text" == *"Order 1"* ]] || { echo "$out/report.pdf lacks the invoice text"; exit 1; }
  [ "$(ls "$out"/report*_0.png | wc -l)" -eq "$pages" ] || { echo "PNG pages missing in $out"; ls "$out"; exit 1; }
done

# The installed tool runs from its own prefix.
"$prefix/bin/bxr" --help > /dev/null
echo "installed package: host programs built with CMake and pkg-config ran"
