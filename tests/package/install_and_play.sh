#!/bin/sh
# install_and_play.sh BUILD_DIR SCRIPT: builds the .deb with CPack, checks its
# computed library dependencies, unpacks it into a scratch root and plays SCRIPT
# with the installed nuvquiz, started from an empty folder with no content
# variable, so the program must find its content from its own location.
set -eu
build="$1"
script="$2"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1 || {
  cat "$work/cpack.log"; echo "cpack failed"; exit 1; }
deb="$(ls "$work"/out/*.deb | head -n 1)"
depends="$(dpkg-deb -f "$deb" Depends)"
echo "package: $(basename "$deb"); Depends: $depends"
for lib in libsdl2 libcurl libsqlite3; do
  echo "$depends" | grep -q "$lib" || { echo "Depends lacks $lib"; exit 1; }
done

dpkg-deb -x "$deb" "$work/root"
for f in usr/bin/nuvquiz usr/bin/nuvadmin usr/share/nuvquiz/gamedata/levels.json \
         usr/share/doc/nuvquiz/README.md usr/share/applications/nuvquiz.desktop \
         usr/share/icons/hicolor/128x128/apps/nuvquiz.png; do
  [ -e "$work/root/$f" ] || { echo "missing from the package: $f"; exit 1; }
done

mkdir -p "$work/run" "$work/data"
cp "$script" "$work/run/play.script"
cd "$work/run"
env -u NUV_CONTENT_DIR NUV_DATA_DIR="$work/data" NUV_SPLASH_WAIT=0 \
  ASAN_OPTIONS=detect_leaks=0 \
  "$work/root/usr/bin/nuvquiz" --headless --script play.script >"$work/play.log" 2>&1 || {
  cat "$work/play.log"; echo "the installed nuvquiz failed the script"; exit 1; }
"$work/root/usr/bin/nuvadmin" --store "$work/data/tables.db" scan NUV_Players >/dev/null || {
  echo "the installed nuvadmin cannot read the store the game made"; exit 1; }
echo "installed and played"
