#!/usr/bin/env bash
# Builds the Debian package (or takes the one given), unpacks it into a scratch
# root with dpkg -x and checks what an installed game needs: the launcher and
# the programs, the program folder's levels, pictures, sounds and music, the
# font links, the menu entry, the AppStream metainfo, the dependencies, and
# lintian. Then starts the unpacked game headless. Exits 1 on the first fault.
#   packaging/check_package.sh [PACKAGE.deb]
set -euo pipefail
cd "$(dirname "$0")/.."
. ./scripts_common.sh
varnok_install_packages
varnok_install_package_tools

deb="${1:-}"
if [ -z "$deb" ]; then deb=$(./package.sh | tail -1); fi
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
dpkg -x "$deb" "$root"
fail() { echo "package check: $*" >&2; exit 1; }
ok() { echo "package check: $*"; }

prog="$root/usr/lib/varnok"
[ -x "$root/usr/games/varnok" ] || fail "no launcher usr/games/varnok"
for p in varnok varnok-ini varnok-replay varnok-editor; do
  file -b "$prog/$p" | grep -q '^ELF.*executable' || fail "$p is not an executable program"
done
file -b "$prog/libvarnok-audio.so" | grep -q '^ELF.*shared object' || fail "the audio module libvarnok-audio.so is missing"
for f in assets/*.ini assets/*.wav assets/*.mid assets/pictures/*; do
  cmp -s "$f" "$prog/${f#assets/}" || fail "${f#assets/} is missing or differs from the source"
done
ok "programs, levels, pictures, sounds and music in usr/lib/varnok"

# Every program explains itself, on the command line and in a manual page.
for p in varnok varnok-ini varnok-replay varnok-editor varnok-campaign; do
  [ -f "$root/usr/share/man/man6/$p.6.gz" ] || fail "no manual page for $p"
  zcat "$root/usr/share/man/man6/$p.6.gz" | groff -man -ww -z 2>&1 | grep -q . && fail "the manual page of $p has faults"
  env -u DISPLAY -u WAYLAND_DISPLAY "$prog/$p" --help | grep -qi "^usage: $p" || fail "$p --help says no usage"
done
ok "every program answers --help and has its manual page"

# The font links point at Debian's font files, which the dependencies bring.
depends=$(dpkg-deb -f "$deb" Depends)
for link in "$prog"/fonts/*; do
  [ -L "$link" ] || fail "fonts/$(basename "$link") is not a link"
  target=$(readlink "$link")
  case "$target" in /*) real="$target" ;; *) real=$(realpath -m "/usr/lib/varnok/fonts/$target") ;; esac
  owner=$(dpkg-query -S "$real" 2>/dev/null | cut -d: -f1) || fail "no package holds $real"
  echo "$depends" | grep -qw "$owner" || fail "$owner (for $real) is not a dependency"
done
ok "font links resolve to files of the packages depended on"

for want in libqt6widgets6 libqt6gui6 libsdl2-2.0-0 libfluidsynth3 libsoxr0 timgm6mb-soundfont fonts-liberation fonts-lato; do
  echo "$depends" | grep -qw "$want" || fail "Depends lacks $want: $depends"
done
for alt in $(echo "$depends" | tr ',|' '\n\n' | sed 's/(.*)//; s/ //g'); do
  apt-cache show "$alt" >/dev/null 2>&1 || fail "dependency $alt is no Debian package"
done
ok "dependencies: $depends"

desktop=$(ls "$root"/usr/share/applications/*.desktop)
desktop-file-validate "$desktop" || fail "desktop-file-validate: $desktop"
exec_line=$(sed -n 's/^Exec=//p' "$desktop" | cut -d' ' -f1)
PATH="$root/usr/games:$PATH" command -v "$exec_line" | grep -q "^$root/" || fail "Exec=$exec_line is not the package's launcher"
icon=$(sed -n 's/^Icon=//p' "$desktop")
for size in 48 128 256; do
  [ -f "$root/usr/share/icons/hicolor/${size}x${size}/apps/$icon.png" ] || fail "no ${size}px icon $icon"
done
metainfo=$(ls "$root"/usr/share/metainfo/*.metainfo.xml)
appstreamcli validate --no-net "$metainfo" >/dev/null || { appstreamcli validate --no-net "$metainfo"; fail "appstreamcli"; }
grep -q "<launchable type=\"desktop-id\">$(basename "$desktop")</launchable>" "$metainfo" ||
  fail "the metainfo does not launch $(basename "$desktop")"
[ "$(grep -c '<screenshot' "$metainfo")" -ge 1 ] || fail "the metainfo has no screenshots"
ok "menu entry, icons and metainfo valid"

errors=$(lintian --tag-display-limit 0 "$deb" 2>&1 | grep '^E:' || true)
[ -z "$errors" ] || fail "lintian: $errors"
ok "lintian shows no error"

# The unpacked game from the shell: it answers, and it starts with its own pictures.
version=$("$root/usr/games/varnok" --version)
[ "$version" = "varnok $(dpkg-deb -f "$deb" Version)" ] || fail "--version says '$version'"
config=$(mktemp -d)
rc=0
QT_QPA_PLATFORM=offscreen SDL_AUDIODRIVER=dummy XDG_CONFIG_HOME="$config" timeout 4 "$root/usr/games/varnok" \
  >"$config/out" 2>"$config/err" || rc=$?
[ "$rc" -eq 124 ] || fail "the game ended at once (status $rc): $(cat "$config/err")"
! grep -q "missing or damaged" "$config/err" || fail "$(cat "$config/err")"
! grep -q "no sound:" "$config/err" || fail "the game found no sound: $(cat "$config/err")"
QT_QPA_PLATFORM=offscreen "$prog/varnok-replay" --frames 3 --dump last "$prog/level1.ini" >"$config/out" ||
  fail "varnok-replay could not play level1.ini from the program folder"
grep -q '"frame": *3' "$config/out" || fail "varnok-replay: $(cat "$config/out")"
rm -rf "$config"
ok "the unpacked game starts and finds its program folder"
