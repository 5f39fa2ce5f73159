#!/usr/bin/env bash
# The Debian package as a user installs it: packed from this build with cpack, unpacked with
# dpkg -x into a temporary root, its control data and files checked, and the unpacked
# kestrova-cli run from there as an installed copy (no --config, no --home, no KESTROVA_HOME):
# it finds the key the package carries, ranks the packaged example as the build tree's
# kestrova-cli does, and reads its dictionary from the per-user folder without writing there;
# the unpacked desktop program keeps its files in that folder too.
# Usage: install_package_test.sh BUILD_DIR BUILD_TREE_KESTROVA_CLI
set -euo pipefail
build=$1
built_cli=$2
work=$(mktemp -d "${TMPDIR:-/tmp}/kestrova-package-XXXXXX")
trap 'rm -rf "$work"' EXIT

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

if ! cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/pack" >"$work/cpack.log" 2>&1; then
  cat "$work/cpack.log" >&2
  fail "cpack could not build the package"
fi
deb=$(echo "$work"/pack/kestrova_*.deb)
[[ -f $deb ]] || fail "no kestrova_*.deb in $work/pack"

depends=$(dpkg-deb -f "$deb" Depends)
[[ $depends == *qt6-translations-l10n* ]] || fail "Depends lacks qt6-translations-l10n: $depends"
conffiles=$(dpkg-deb -I "$deb" conffiles)
[[ $conffiles == /etc/kestrova/kestrova.conf ]] || fail "conffiles: $conffiles"

root=$work/root
dpkg -x "$deb" "$root"
icons=(usr/share/icons/hicolor/scalable/apps/kestrova.svg)
if command -v rsvg-convert >/dev/null; then
  for size in 16 22 24 32 48 64 128 256; do
    icons+=("usr/share/icons/hicolor/${size}x${size}/apps/kestrova.png")
  done
fi
for file in usr/bin/kestrova usr/bin/kestrova-cli etc/kestrova/kestrova.conf \
  usr/share/applications/io.github.kestrova.Kestrova.desktop usr/share/mime/packages/kestrova.xml \
  usr/share/metainfo/io.github.kestrova.Kestrova.metainfo.xml "${icons[@]}" \
  usr/share/man/man1/kestrova.1.gz usr/share/man/man1/kestrova-cli.1.gz \
  usr/share/doc/kestrova/copyright usr/share/doc/kestrova/changelog.gz \
  usr/share/kestrova/examples/laptop.lyr usr/share/doc/kestrova/html/index.html; do
  [[ -f $root/$file ]] || fail "the package lacks /$file"
done

# The guide with every picture it shows; the metainfo names the desktop entry the package has.
guide=$root/usr/share/doc/kestrova/html
for picture in $(grep -o 'src="[^"]*"' "$guide/index.html" | sed 's/src="\(.*\)"/\1/'); do
  [[ -f $guide/$picture ]] || fail "the guide shows $picture, which the package lacks"
done
launchable=$(grep -o '<launchable type="desktop-id">[^<]*' \
  "$root/usr/share/metainfo/io.github.kestrova.Kestrova.metainfo.xml" | sed 's/.*>//')
[[ -f $root/usr/share/applications/$launchable ]] || fail "the metainfo launches $launchable, which the package lacks"

# A user's surroundings of their own; the build tree's copy runs in the same ones.
mkdir -p "$work/home" "$work/data"
user_env=(env -u KESTROVA_HOME HOME="$work/home" XDG_DATA_HOME="$work/data")
installed() { "${user_env[@]}" "$root/usr/bin/kestrova-cli" "$@"; }

example=$root/usr/share/kestrova/examples/laptop.lyr
from_package=$(installed evaluate "$example" --mode both) || fail "the installed copy refused the example"
from_build=$("${user_env[@]}" "$built_cli" evaluate "$example" --mode both)
[[ -n $from_package && $from_package == "$from_build" ]] ||
  fail "the installed copy ranks the example otherwise:"$'\n'"$from_package"$'\n---\n'"$from_build"

# A verbal column whose category only a dictionary of our own has: without Lexicon.res in the
# per-user folder the import refuses it (and the command line creates nothing there); with it,
# the import succeeds.
printf 'Альтернатива;Цвет\r\nТип;В\r\nКатегория;Colour\r\nAlpha;red\r\nBeta;blue\r\n' >"$work/colours.csv"
status=0
installed import-csv "$work/colours.csv" "$work/colours.txt" --plain 2>"$work/err" || status=$?
[[ $status == 5 ]] || fail "import without the dictionary: exit $status, $(cat "$work/err")"
[[ ! -e $work/data/Kestrova ]] || fail "the command line created its program folder"

mkdir "$work/data/Kestrova"
printf 'Colour\r\nred\r\n100\r\nblue\r\n20\r\n###---###' >"$work/lexicon.txt"
installed seal "$work/lexicon.txt" "$work/data/Kestrova/Lexicon.res"
installed import-csv "$work/colours.csv" "$work/colours.txt" --plain ||
  fail "the installed copy did not read the per-user folder's Lexicon.res"
grep -q Colour "$work/colours.txt" || fail "the imported task lacks the category"

# The desktop program keeps its files in the same per-user folder, not beside itself (which is
# writable here). It starts, paints its main window and ends (the start-up probe).
env -u KESTROVA_HOME HOME="$work/home" XDG_DATA_HOME="$work/desktop" QT_QPA_PLATFORM=offscreen \
  KESTROVA_STARTUP_PROBE=1 timeout 120 "$root/usr/bin/kestrova" >"$work/desktop.log" 2>&1 ||
  fail "the installed desktop program did not start: $(cat "$work/desktop.log")"
[[ -f $work/desktop/Kestrova/Lexicon.res ]] || fail "the desktop program did not use the per-user folder"
[[ $(ls "$root/usr/bin") == $'kestrova\nkestrova-cli' ]] || fail "files were written beside the programs"
echo "package $(basename "$deb"): installed copy checked"
