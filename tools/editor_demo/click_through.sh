#!/bin/bash
# Builds a small level in the real editor with mouse clicks and keys on a
# virtual screen, saves it, plays it in the game, and leaves screenshots:
#   tools/editor_demo/click_through.sh [BUILD_DIR] [OUT_DIR]
# Needs xvfb, xdotool and imagemagick. The positions are those of the windows'
# layout with no window manager (palette at 10,28, canvas at 425,28).
set -euo pipefail
BUILD=$(realpath "${1:-build}")
OUT=$(realpath -m "${2:-editor-demo}")
mkdir -p "$OUT"

if [ -z "${VARNOK_DEMO_INSIDE:-}" ]; then
  exec env VARNOK_DEMO_INSIDE=1 xvfb-run -a -s "-screen 0 1280x800x24" "$0" "$BUILD" "$OUT"
fi

PROGRAM="$BUILD/varnok"
LEVEL=demo-click-through.ini
rm -f "$PROGRAM/$LEVEL"
cd "$PROGRAM"
./varnok-editor >"$OUT/editor.log" 2>&1 &
EDITOR_PID=$!
trap 'kill $EDITOR_PID 2>/dev/null || true' EXIT
sleep 2

X=425 Y=28  # the canvas's client area on the screen
shot() { import -window root "$OUT/$1.png"; }
box() { xdotool mousemove "$1" "$2" click --repeat 3 1; xdotool key ctrl+a; xdotool type --delay 15 "$3"; }
canvas() { xdotool mousemove $((X + $1)) $((Y + $2)) click "${3:-1}"; sleep 0.2; }
stretch() { xdotool mousemove $((X + $1)) $((Y + $2)); sleep 0.2; }

# Sprites: a wolf that walks between 40 and 400 and hides, a pig, a cow.
xdotool mousemove 100 65 click 1
xdotool mousemove 30 158 click 1
box 146 231 3; box 35 278 40; box 72 278 400; box 45 231 2
xdotool mousemove 67 207 click 1; box 225 231 4; box 307 231 2
canvas 120 80
xdotool mousemove 35 121 click 1; xdotool mousemove 67 207 click 1
box 146 231 1; box 35 278 250; box 72 278 450; box 45 231 1
canvas 300 60
xdotool mousemove 112 121 click 1; box 45 231 0
canvas 60 250
shot palette-sprite

# Background objects: the barn behind the sprites, a tree in front; light green.
xdotool mousemove 160 65 click 1
xdotool mousemove 54 217 click 1; canvas 250 130
xdotool mousemove 54 141 click 1; xdotool mousemove 25 283 click 1; canvas 400 20
xdotool mousemove 345 238 click 1
shot palette-background

# Coloured areas: a grey path and a blue pond, stretched with the mouse.
xdotool mousemove 249 65 click 1
xdotool mousemove 137 187 click 1; canvas 5 200; stretch 150 215; stretch 240 225; canvas 240 225
xdotool mousemove 41 187 click 1; canvas 160 10; stretch 240 60; canvas 240 60
shot palette-colours

# Level options.
xdotool mousemove 311 65 click 1
box 160 114 "Demo Farm"
box 125 254 "end"
xdotool mousemove 250 158 click 1
shot palette-level

# The wolf's properties: 4 hit points.
canvas 135 95
sleep 0.5
shot dialog
box 135 38 4
xdotool mousemove 89 159 click 1; sleep 0.5

# Save with Ctrl+S from the palette.
xdotool mousemove 200 283 click 1
xdotool key ctrl+s; sleep 0.5
xdotool type "$LEVEL"; xdotool key Return; sleep 2
shot canvas
test -f "$LEVEL" || { echo "the level was not saved" >&2; exit 1; }
cp "$LEVEL" "$OUT/"

# Play it.
SDL_AUDIODRIVER=dummy ./varnok "$LEVEL" >"$OUT/game.log" 2>&1 &
GAME_PID=$!
sleep 2.5
shot game
kill $GAME_PID 2>/dev/null || true
echo "screenshots and the level are in $OUT"
