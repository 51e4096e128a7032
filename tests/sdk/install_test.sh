#!/usr/bin/env bash
# install_test.sh SOURCE_DIR BINARY_DIR
set -euo pipefail
src=$1 bin=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefix=$work/prefix
cmake --install "$bin" --prefix "$prefix" > "$work/install.log"

arch=$(dpkg-architecture -qDEB_HOST_MULTIARCH 2>/dev/null || gcc -print-multiarch)
libdir=lib/$arch   # the multiarch folder, under any prefix
for f in $libdir/libBxr.so $libdir/libBxrExt.so $libdir/cmake/Bxr/BxrConfig.cmake $libdir/pkgconfig/bxr.pc \
         include/bxr/report/Report.h include/bxr/report/Chart.h include/bxr/report/CrossTab.h \
         include/bxr/report/SubReport.h bin/bxr share/man/man1/bxr.1 share/bxr/examples/reports/invoice.bxr \
         share/bxr/examples/data/sales.db; do
  [ -e "$prefix/$f" ] || { echo "not installed: $f"; exit 1; }
done
soname=$(objdump -p "$prefix/$libdir/libBxr.so" | awk '/SONAME/ {print $2}')
[ "$soname" = libBxr.so.0 ] || { echo "libBxr.so has SONAME '$soname'"; exit 1; }
# One include folder: the installed headers name each other as <bxr/...>.
if grep -rn '#[[:space:]]*include[[:space:]]*"' "$prefix/include/bxr"; then
  echo "an installed header includes by a path that needs more than the one include folder"; exit 1
fi
# The Qt Designer plugin lies in Qt's plugin folder below the prefix, when it is built, and every
# header it has uic include is installed.
plugin_built=$bin/src/designer/plugin/libbxrdesignerplugin.so
if [ -f "$plugin_built" ]; then
  ls "$prefix"/$libdir/qt6/plugins/designer/libbxrdesignerplugin.so > /dev/null \
    || { echo "the designer plugin is not installed"; exit 1; }
  headers=$(strings -el "$plugin_built" | grep -E '^bxr/.*\.h$' | sort -u)
  [ -n "$headers" ] || { echo "the designer plugin names no headers"; exit 1; }
  for h in $headers; do
    [ -f "$prefix/include/$h" ] || { echo "the designer plugin's header $h is not installed"; exit 1; }
  done
fi
# Private headers stay private.
for h in platform/graphics/EmfPlayer.h designer/DesignerWindow.h expr/ExprParser.h; do
  if [ -e "$prefix/include/bxr/$h" ]; then echo "a private header is installed: $h"; exit 1; fi
done

db=$prefix/share/bxr/examples/data/sales.db
report=$prefix/share/bxr/examples/reports/invoice.bxr
# No LD_LIBRARY_PATH: the host programs find the libraries of a prefix outside the system folders
# through their run path (CMake's, or -Wl,-rpath with pkg-config as docs/host.md says).
unset LD_LIBRARY_PATH

# With CMake's package.
cmake -S "$src/docs/examples/host" -B "$work/host-cmake" -G Ninja -DCMAKE_PREFIX_PATH="$prefix" > "$work/cmake.log" 2>&1 \
  || { cat "$work/cmake.log"; exit 1; }
cmake --build "$work/host-cmake" > "$work/build.log" 2>&1 || { cat "$work/build.log"; exit 1; }
mkdir -p "$work/out-cmake"
"$work/host-cmake/host" "$report" "$db" "$work/out-cmake"

# With pkg-config.
mkdir -p "$work/host-pc" "$work/out-pc"
PKG_CONFIG_PATH=$prefix/$libdir/pkgconfig
export PKG_CONFIG_PATH
g++ -std=c++17 -fPIC "$src/docs/examples/host/main.cpp" -o "$work/host-pc/host" $(pkg-config --cflags --libs bxr) \
  -Wl,-rpath,"$(pkg-config --variable=libdir bxr)"
"$work/host-pc/host" "$report" "$db" "$work/out-pc"
# The report built in code (docs/reports-in-code.md): title, detail, group sums, "Page n of m".
g++ -std=c++17 -fPIC "$src/docs/examples/in-code/main.cpp" -o "$work/host-pc/in-code" $(pkg-config --cflags --libs bxr) \
  -Wl,-rpath,"$(pkg-config --variable=libdir bxr)"
"$work/host-pc/in-code" "$work/in-code.pdf" > /dev/null
pages=$(pdfinfo "$work/in-code.pdf" | awk '/^Pages:/ {print $2}')
text=$(pdftotext "$work/in-code.pdf" -)
for want in "Sales by customer" "Alfreds" "Product 40" "1,230.00" "5,230.00" "9,230.00" "Page 1 of $pages" \
            "Page $pages of $pages"; do
  [[ "$text" == *"$want"* ]] || { echo "the report built in code lacks '$want'"; echo "$text" | head -40; exit 1; }
done
[ "$pages" -ge 2 ] || { echo "the report built in code has $pages page(s)"; exit 1; }
# Every installed header compiles with that one include folder.
(cd "$prefix/include" && find bxr -name '*.h' | sort | sed 's/.*/#include <&>/') > "$work/all-headers.cpp"
g++ -std=c++17 -fPIC -fsyntax-only "$work/all-headers.cpp" $(pkg-config --cflags bxr) \
  || { echo "the installed headers do not compile with pkg-config's flags alone"; exit 1; }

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
