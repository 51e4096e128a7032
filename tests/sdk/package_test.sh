#!/usr/bin/env bash
# package_test.sh SOURCE_DIR BINARY_DIR: builds the .deb, installs it into an empty dpkg root,
# checks that every package it depends on is one Debian has installed here, and renders a sample
# report with the installed tool, libraries and examples alone.
set -euo pipefail
src=$1 bin=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
OUT=$work/out BUILD_DIR=$bin bash "$src/scripts/package.sh" > /dev/null
deb=$(ls "$work"/out/bxr_*.deb)

# Its dependencies are Debian packages (installed on this machine, so resolvable on Debian 12).
depends=$(dpkg-deb -f "$deb" Depends)
IFS=',' read -ra items <<< "$depends"
for item in "${items[@]}"; do
  name=$(echo "$item" | sed 's/(.*//; s/|.*//' | tr -d ' ')
  status=$(dpkg-query -W -f='${Status}' "$name" 2>/dev/null || true)
  [ "$status" = "install ok installed" ] || { echo "dependency $name is not a Debian package installed here"; exit 1; }
done

root=$work/root
mkdir -p "$root/var/lib/dpkg/updates" "$root/var/lib/dpkg/info"
touch "$root/var/lib/dpkg/status"
# Dependencies live outside the empty root; its maintainer scripts run unchrooted.
dpkg --root="$root" --force-depends --force-script-chrootless --log=/dev/null -i "$deb" > "$work/dpkg.log" 2>&1 \
  || { cat "$work/dpkg.log"; exit 1; }
status=$(dpkg --root="$root" -s bxr)
[[ "$status" == *"Status: install ok installed"* ]] || { echo "the package is not installed in the root"; exit 1; }

ex=$root/usr/share/bxr/examples
sql=$(cat "$ex/reports/invoice.sql")
# Nothing from the build tree: the tool finds its libraries through its own prefix.
env -u LD_LIBRARY_PATH "$root/usr/bin/bxr" render "$ex/reports/invoice.bxr" -o "$work/invoice.txt" \
  --data "Lines=sqlite:$ex/data/sales.db?sql=$sql" --locale en_US
# (Outputs are read whole before they are searched: grep -q stopping early would make the
# writer fail under pipefail.)
libs=$(ldd "$root/usr/bin/bxr")
[[ "$libs" == *"$root/usr/bin/../lib/libBxr.so.0"* ]] \
  || { echo "the installed bxr does not load the installed libBxr"; echo "$libs"; exit 1; }
grep -q "Order 1" "$work/invoice.txt" || { echo "the rendered invoice lacks its text"; exit 1; }
[ -f "$root/usr/share/man/man1/bxr.1" ] || [ -f "$root/usr/share/man/man1/bxr.1.gz" ]
echo "the package installs and renders: $(basename "$deb")"
