#!/usr/bin/env bash
# package_test.sh SOURCE_DIR BINARY_DIR: builds the Debian packages (libbxr0, libbxr-dev, bxr,
# bxr-designer-plugin), checks them with lintian, installs them into an empty dpkg root, checks
# that every package they depend on is one Debian has installed here, renders a sample report with
# the installed tool, libraries and examples alone, and builds the host example with the -dev
# package.
set -euo pipefail
src=$1 bin=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# lintian is the judge of the packages' layout: no errors (its warnings are listed in the notes).
lint=0
command -v lintian > /dev/null && lint=1
OUT=$work/out BUILD_DIR=$bin LINTIAN=$lint bash "$src/scripts/package.sh" > "$work/package.log" 2>&1 \
  || { cat "$work/package.log"; exit 1; }
arch=$(dpkg-architecture -qDEB_HOST_ARCH)
multiarch=$(dpkg-architecture -qDEB_HOST_MULTIARCH)
debs=()
for pkg in libbxr0 libbxr-dev bxr bxr-designer-plugin; do
  deb=$(ls "$work"/out/${pkg}_*_"$arch".deb 2> /dev/null) || true
  if [ "$pkg" = bxr-designer-plugin ] && [ -z "$deb" ] && [ ! -f "$bin/src/designer/plugin/libbxrdesignerplugin.so" ]; then
    continue   # no Qt Designer here: the plugin is not built
  fi
  [ -n "$deb" ] || { echo "no package $pkg"; ls "$work/out"; exit 1; }
  contents=$(dpkg-deb -c "$deb")
  for f in "./usr/share/doc/$pkg/copyright" "./usr/share/doc/$pkg/changelog.Debian.gz"; do
    [[ "$contents" == *" $f"* ]] || { echo "$pkg lacks $f"; exit 1; }
  done
  dpkg-deb --fsys-tarfile "$deb" | tar -xOf - "./usr/share/doc/$pkg/copyright" | grep -q "MIT License" \
    || { echo "the copyright file of $pkg does not name the MIT License"; exit 1; }
  debs+=("$deb")
done
# What goes where: the libraries in the multiarch folder of the runtime package, their link names
# with the headers.
runtime=$(dpkg-deb -c "${debs[0]}")
[[ "$runtime" == *"./usr/lib/$multiarch/libBxr.so.0"* ]] || { echo "libbxr0 lacks lib/$multiarch/libBxr.so.0"; exit 1; }
[[ "$runtime" != *"libBxr.so -> "* && "$runtime" != *"/include/"* ]] || { echo "libbxr0 carries development files"; exit 1; }
[[ "$(dpkg-deb -c "${debs[1]}")" == *"./usr/lib/$multiarch/libBxr.so -> "* ]] || { echo "libbxr-dev lacks libBxr.so"; exit 1; }

# Their dependencies are our packages or Debian packages (installed on this machine, so resolvable
# on Debian 12).
for deb in "${debs[@]}"; do
  IFS=',' read -ra items <<< "$(dpkg-deb -f "$deb" Depends)"
  for item in "${items[@]}"; do
    name=$(echo "$item" | sed 's/(.*//; s/|.*//' | tr -d ' ')
    case "$name" in libbxr0 | libbxr-dev | bxr) continue ;; esac
    status=$(dpkg-query -W -f='${Status}' "$name" 2>/dev/null || true)
    [ "$status" = "install ok installed" ] || { echo "dependency $name is not a Debian package installed here"; exit 1; }
  done
done

root=$work/root
mkdir -p "$root/var/lib/dpkg/updates" "$root/var/lib/dpkg/info"
touch "$root/var/lib/dpkg/status"
# Dependencies live outside the empty root; its maintainer scripts run unchrooted.
dpkg --root="$root" --force-depends --force-script-chrootless --log=/dev/null -i "${debs[@]}" > "$work/dpkg.log" 2>&1 \
  || { cat "$work/dpkg.log"; exit 1; }
for deb in "${debs[@]}"; do
  pkg=$(dpkg-deb -f "$deb" Package)
  status=$(dpkg --root="$root" -s "$pkg")
  [[ "$status" == *"Status: install ok installed"* ]] || { echo "$pkg is not installed in the root"; exit 1; }
done

ex=$root/usr/share/bxr/examples
sql=$(cat "$ex/reports/invoice.sql")
# Nothing from the build tree: the tool finds its libraries through its own prefix.
env -u LD_LIBRARY_PATH "$root/usr/bin/bxr" render "$ex/reports/invoice.bxr" -o "$work/invoice.txt" \
  --data "Lines=sqlite:$ex/data/sales.db?sql=$sql" --locale en_US
# (Outputs are read whole before they are searched: grep -q stopping early would make the
# writer fail under pipefail.)
libs=$(ldd "$root/usr/bin/bxr")
[[ "$libs" == *"$root/usr/bin/../lib/$multiarch/libBxr.so.0"* ]] \
  || { echo "the installed bxr does not load the installed libBxr"; echo "$libs"; exit 1; }
grep -q "Order 1" "$work/invoice.txt" || { echo "the rendered invoice lacks its text"; exit 1; }
[ -f "$root/usr/share/man/man1/bxr.1" ] || [ -f "$root/usr/share/man/man1/bxr.1.gz" ]

# The -dev package builds a host program (its CMake package found under the root's /usr).
cmake -S "$src/docs/examples/host" -B "$work/host" -G Ninja -DCMAKE_PREFIX_PATH="$root/usr" > "$work/host.log" 2>&1 \
  && cmake --build "$work/host" >> "$work/host.log" 2>&1 || { cat "$work/host.log"; exit 1; }
LD_LIBRARY_PATH=$root/usr/lib/$multiarch "$work/host/host" "$ex/reports/invoice.bxr" "$ex/data/sales.db" "$work" > /dev/null
[ "$(head -c 5 "$work/report.pdf")" = "%PDF-" ] || { echo "the host built with libbxr-dev wrote no PDF"; exit 1; }
echo "the packages install and render: ${debs[*]##*/}"
