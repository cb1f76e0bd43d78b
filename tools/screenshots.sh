#!/bin/sh
# tools/screenshots.sh <game executable> <output folder>
# Starts the game under Xvfb (no window manager) and takes pictures of its windows with
# ImageMagick's import:
#   main-big.png, main-small.png   the main window in its two sizes (1280 x 1024 screen)
#   main-compact.png               the compact layout of a screen narrower than 1024 (800 x 600)
#   new-game.png, help.png, about.png
#   open-picture.png               the open-picture dialog of "Добавить картинку" on the samples
#   help-menu.png                  the context menu of the help text (cut from the screen)
#   main-scaled.png                the big window with QT_SCALE_FACTOR=2 (2560 x 2048 screen)
#   main-scaled-1.5.png            the same with QT_SCALE_FACTOR=1.5 (1920 x 1536 screen)
#   main-phone.png                 the big window started on the windmill, which is stored as a
#                                  phone stores a photo (on its side, tagged, in Display P3)
#   screenshot.png                 the README's picture: a copy of main-big.png
# The game starts on a random picture, so every run gives other pictures. It runs in the folder of
# its pictures, where the open-picture dialog then opens, with a configuration folder of its own
# for what Qt's file dialog remembers. Needs xvfb, xdotool, imagemagick and x11-utils (make
# screenshots installs them).
set -eu

game="${1:?usage: $0 <game executable> <output folder>}"
out="${2:?usage: $0 <game executable> <output folder>}"
game="$(realpath "$game")"
images="$(dirname "$game")/Images"
mkdir -p "$out"
for tool in Xvfb xdotool import xwininfo; do
    command -v "$tool" >/dev/null 2>&1 || { echo "$tool is missing" >&2; exit 1; }
done

xvfb_pid=""
game_pid=""
game_log="$(mktemp)"
config="$(mktemp -d)"
stop_game() {
    if [ -n "$game_pid" ]; then
        kill "$game_pid" 2>/dev/null || true
        wait "$game_pid" 2>/dev/null || true
        game_pid=""
    fi
}
stop_server() {
    stop_game
    if [ -n "$xvfb_pid" ]; then
        kill "$xvfb_pid" 2>/dev/null || true
        wait "$xvfb_pid" 2>/dev/null || true
        xvfb_pid=""
    fi
}
trap 'stop_server; rm -f "$game_log"; rm -rf "$config"' EXIT
trap 'exit 1' INT TERM HUP

# A display number that no server (and no stale lock) holds.
free_display() {
    n=90
    while [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ]; do n=$((n + 1)); done
    echo "$n"
}

start_server() {
    stop_server
    n=$(free_display)
    # -noreset: the server would reset when the probe below disconnects, and refuse the game.
    Xvfb ":$n" -screen 0 "$1" -nolisten tcp -noreset >/dev/null 2>&1 &
    xvfb_pid=$!
    DISPLAY=":$n"
    export DISPLAY
    tries=0
    until server_ready; do
        tries=$((tries + 1))
        [ "$tries" -lt 100 ] || { echo "Xvfb did not start on :$n" >&2; exit 1; }
        sleep 0.1
    done
}
server_ready() { xwininfo -root >/dev/null 2>&1; }

# The visible window with exactly this title, waiting for it to appear.
window_named() {
    tries=0
    while :; do
        id=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1 || true)
        [ -n "$id" ] && { echo "$id"; return; }
        tries=$((tries + 1))
        if [ "$tries" -ge 300 ]; then
            echo "no window \"$1\" appeared; the game said:" >&2
            cat "$game_log" >&2
            exit 1
        fi
        sleep 0.1
    done
}

start_game() {
    stop_game
    (cd "$images" && exec env XDG_CONFIG_HOME="$config" "$@" "$game") >"$game_log" 2>&1 &
    game_pid=$!
    main=$(window_named Quadrela)
    # Let the first game paint and the clock tick once.
    sleep 1.5
}

shoot() {
    import -window "$1" "$out/$2"
    echo "$out/$2: $(xwininfo -id "$1" | awk '/Width:/ {w=$2} /Height:/ {h=$2} END {print w "x" h}')"
}

# Clicks at a point of the main window's client area.
click() {
    xdotool mousemove --window "$main" "$1" "$2" click 1
    sleep 0.8
}

# Points inside the main window: the tool panel at (8, 447) of the menu panel at (826, 8).
new_game_button="913 151"
small_button="886 476"
about_button="974 476"

start_server 1280x1024x24
start_game
shoot "$main" main-big.png
cp "$out/main-big.png" "$out/screenshot.png"

# shellcheck disable=SC2086
click $new_game_button
new_game=$(window_named "Новая игра")
shoot "$new_game" new-game.png

# "Добавить картинку" opens the open-picture dialog in the pictures' folder; the third row
# ("Закат над озером.jpg") is chosen, so that the preview shows it.
xdotool mousemove --window "$new_game" 92 356 click 1
files=$(window_named "Открыть")
sleep 1
xdotool mousemove --window "$files" 220 106 click 1
sleep 0.8
shoot "$files" open-picture.png

start_game
xdotool windowfocus --sync "$main"
xdotool key F1
help=$(window_named "Справка")
sleep 0.5
shoot "$help" help.png
# A word of the text chosen with a double click, then the context menu on it: the menu is a window
# of its own, so its picture is cut from the screen around the help window.
xdotool mousemove --window "$help" 60 44 click --repeat 2 1
xdotool mousemove --window "$help" 60 44 click 3
sleep 0.8
eval "$(xwininfo -id "$help" | awk '/Absolute upper-left X:/ {print "hx=" $4} /Absolute upper-left Y:/ {print "hy=" $4} /Width:/ {print "hw=" $2} /Height:/ {print "hh=" $2}')"
import -window root -crop "${hw}x${hh}+${hx}+${hy}" +repage "$out/help-menu.png"
echo "$out/help-menu.png: ${hw}x${hh}"
xdotool key Escape
sleep 0.3
# "Закрыть".
xdotool mousemove --window "$help" 45 308 click 1
sleep 0.5

# shellcheck disable=SC2086
click $about_button
shoot "$(window_named "О программе")" about.png

start_game
# shellcheck disable=SC2086
click $small_button
shoot "$main" main-small.png

start_server 800x600x24
start_game
shoot "$main" main-compact.png

start_server 2560x2048x24
start_game QT_SCALE_FACTOR=2
shoot "$main" main-scaled.png

start_server 1920x1536x24
start_game QT_SCALE_FACTOR=1.5
shoot "$main" main-scaled-1.5.png

# The game alone with the windmill in its Images folder (a copy of the program beside it, since
# the program finds its pictures beside its real path), so that it starts on it.
phone="$(mktemp -d)"
trap 'stop_server; rm -f "$game_log"; rm -rf "$config" "$phone"' EXIT
mkdir "$phone/Images"
cp "$game" "$phone/quadrela"
cp "$images/Мельница на лугу.jpeg" "$phone/Images/"
game="$phone/quadrela"
images="$phone/Images"
start_server 1280x1024x24
start_game
shoot "$main" main-phone.png
