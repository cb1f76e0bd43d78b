#!/bin/sh
# The installed game and its desktop files, as ctest runs them:
#   InstallTest.sh layout    <cmake> <build dir>  installs into a temporary prefix and checks the tree
#   InstallTest.sh start     <cmake> <build dir>  starts the installed game through its link in bin
#                                                 and watches it open a picture of its Images folder
#   InstallTest.sh desktop   <source dir>         desktop-file-validate on the menu entry
#   InstallTest.sh appstream <source dir>         appstreamcli validate on the AppStream metadata
#   InstallTest.sh wayland   <game>               starts the game natively on a headless Wayland
#                                                 compositor whose screen is scaled by 2
# A check whose tool is missing exits 77, which ctest reports as skipped.
set -u

SKIP=77
mode="${1:-}"
shift || true

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

need_tool() {
    if ! command -v "$1" >/dev/null 2>&1; then
        echo "SKIP: $1 is not installed (Debian package $2)"
        exit "$SKIP"
    fi
}

# A temporary prefix, removed on every way out, together with anything started in it.
prefix_root=""
strace_pid=""
game_pid=""
compositor_pid=""
cleanup() {
    [ -n "$game_pid" ] && kill -KILL "$game_pid" 2>/dev/null
    [ -n "$compositor_pid" ] && kill -KILL "$compositor_pid" 2>/dev/null && wait "$compositor_pid" 2>/dev/null
    [ -n "$strace_pid" ] && kill -KILL "$strace_pid" 2>/dev/null && wait "$strace_pid" 2>/dev/null
    [ -n "$prefix_root" ] && rm -rf "$prefix_root"
}
trap cleanup EXIT
trap 'exit 1' INT TERM HUP

install_into_temporary_prefix() {
    cmake="$1"
    build="$2"
    # The real path: the game reports the folder it found through its resolved executable.
    prefix_root="$(realpath "$(mktemp -d "${TMPDIR:-/tmp}/quadrela-install.XXXXXX")")"
    prefix="$prefix_root/usr"
    "$cmake" --install "$build" --prefix "$prefix" >"$prefix_root/install.log" 2>&1 ||
        { cat "$prefix_root/install.log" >&2; fail "cmake --install into $prefix failed"; }
}

# Width and height of a PNG file, read from its header.
png_size() {
    w=$(od -An -tu1 -j16 -N4 "$1" | awk '{print $1*16777216 + $2*65536 + $3*256 + $4}')
    h=$(od -An -tu1 -j20 -N4 "$1" | awk '{print $1*16777216 + $2*65536 + $3*256 + $4}')
    echo "${w}x${h}"
}

check_layout() {
    install_into_temporary_prefix "$1" "$2"
    build="$2"
    samples="$build/sample-pictures"

    # Exactly these files, and the sample pictures: nothing from a player's own Images folder.
    expected="$prefix_root/expected.txt"
    {
        echo bin/quadrela
        echo lib/quadrela/quadrela
        for f in "$samples"/*; do echo "lib/quadrela/Images/${f##*/}"; done
        echo share/applications/org.example.quadrela.desktop
        echo share/metainfo/org.example.quadrela.metainfo.xml
        for s in 16 24 32 48 64 128 256; do echo "share/icons/hicolor/${s}x${s}/apps/quadrela.png"; done
        echo share/icons/hicolor/scalable/apps/quadrela.svg
        echo share/man/man6/quadrela.6.gz
        echo share/doc/quadrela/copyright
        echo share/doc/quadrela/changelog.Debian.gz
    } | sort >"$expected"
    (cd "$prefix" && find . ! -type d | sed 's|^\./||' | sort) >"$prefix_root/installed.txt"
    diff -u "$expected" "$prefix_root/installed.txt" || fail "the installed files differ from the expected list"
    [ -n "$(find "$samples" -type f)" ] || fail "no sample pictures in $samples"

    # The link is relative, so the tree can be moved, and leads to the executable.
    [ -L "$prefix/bin/quadrela" ] || fail "bin/quadrela is not a symbolic link"
    [ "$(readlink "$prefix/bin/quadrela")" = "../lib/quadrela/quadrela" ] ||
        fail "bin/quadrela points to $(readlink "$prefix/bin/quadrela")"
    [ "$(realpath "$prefix/bin/quadrela")" = "$prefix/lib/quadrela/quadrela" ] ||
        fail "bin/quadrela does not resolve to the executable"
    [ -x "$prefix/lib/quadrela/quadrela" ] || fail "the executable is not executable"

    for f in "$samples"/*; do
        cmp -s "$f" "$prefix/lib/quadrela/Images/${f##*/}" || fail "Images/${f##*/} differs from the sample"
    done

    for s in 16 24 32 48 64 128 256; do
        icon="$prefix/share/icons/hicolor/${s}x${s}/apps/quadrela.png"
        [ "$(png_size "$icon")" = "${s}x${s}" ] || fail "$icon is $(png_size "$icon"), not ${s}x${s}"
    done
    for gz in share/man/man6/quadrela.6.gz share/doc/quadrela/changelog.Debian.gz; do
        gzip -t "$prefix/$gz" || fail "$gz is not a gzip file"
    done

    # Data files are readable by everyone and not executable; folders are open to everyone.
    bad=$(cd "$prefix" && find . -type f ! -path ./lib/quadrela/quadrela ! -perm 644)
    [ -z "$bad" ] || fail "files without mode 644: $bad"
    bad=$(cd "$prefix" && find . -type d ! -perm 755)
    [ -z "$bad" ] || fail "folders without mode 755: $bad"

    # The metadata, the menu entry and the icons fit together (launchable, icon names).
    if command -v appstreamcli >/dev/null 2>&1; then
        appstreamcli validate-tree --no-net "$prefix_root" || fail "appstreamcli validate-tree failed"
    else
        echo "appstreamcli is not installed: the tree's metadata was not validated"
    fi
    echo "installed tree as expected: $(wc -l <"$expected") files"
}

check_start() {
    need_tool strace strace
    if ! strace -o /dev/null true >/dev/null 2>&1; then
        echo "SKIP: strace cannot trace processes here (ptrace is not permitted)"
        exit "$SKIP"
    fi
    install_into_temporary_prefix "$1" "$2"
    images="$prefix/lib/quadrela/Images/"
    trace="$prefix_root/openat.trace"

    # The game lists its pictures and loads one at random as it starts; it has no option to ask
    # for that, so the system calls show which folder it found.
    QT_QPA_PLATFORM=offscreen strace -f -qq -e trace=openat -o "$trace" "$prefix/bin/quadrela" \
        >"$prefix_root/game.log" 2>&1 &
    strace_pid=$!

    found=""
    waited=0
    while [ "$waited" -lt 300 ]; do
        [ -z "$game_pid" ] && [ -s "$trace" ] && game_pid=$(head -n 1 "$trace" | cut -d' ' -f1)
        # A file of the folder (not the folder itself) opened successfully.
        found=$(grep -F "\"$images" "$trace" 2>/dev/null | grep -v O_DIRECTORY |
            grep -E '\) = [0-9]+$' | head -n 1)
        [ -n "$found" ] && break
        kill -0 "$strace_pid" 2>/dev/null || break
        sleep 0.1
        waited=$((waited + 1))
    done

    [ -n "$game_pid" ] && kill -TERM "$game_pid" 2>/dev/null
    wait "$strace_pid" 2>/dev/null
    strace_pid=""
    game_pid=""

    if [ -z "$found" ]; then
        echo "--- the game's output:" >&2
        cat "$prefix_root/game.log" >&2
        echo "--- its opens of pictures:" >&2
        grep -E 'Images|\.(bmp|dib|jpe?g)"' "$trace" >&2
        fail "the game started through $prefix/bin/quadrela opened no picture in $images"
    fi
    echo "started through the link, the game opened: $found"
}

check_desktop() {
    need_tool desktop-file-validate desktop-file-utils
    out=$(desktop-file-validate "$1/resources/desktop/org.example.quadrela.desktop" 2>&1)
    rc=$?
    [ -n "$out" ] && echo "$out"
    [ "$rc" -eq 0 ] || fail "desktop-file-validate reports errors"
    if echo "$out" | grep -q 'warning:'; then fail "desktop-file-validate reports warnings"; fi
    echo "the menu entry validates"
}

check_appstream() {
    need_tool appstreamcli appstream
    # Offline: the screenshots and the home page are addresses of the project's site.
    appstreamcli validate --pedantic --no-net --explain \
        "$1/resources/desktop/org.example.quadrela.metainfo.xml" ||
        fail "appstreamcli reports errors or warnings"
}

# The game as a native Wayland client: the compositor (weston, headless, no renderer needed) offers
# one output of 2560 x 2048 pixels scaled by 2, a desktop of 1280 x 1024. The game must open its
# window with the title, ask for buffers of the screen's scale and hand over a whole frame of its
# fixed size in device pixels. The protocol log of the client (WAYLAND_DEBUG) shows all three.
check_wayland() {
    game="$1"
    need_tool weston weston
    plugin_dir=$(qtpaths6 --query QT_INSTALL_PLUGINS 2>/dev/null)
    if [ ! -e "${plugin_dir:-/usr/lib/x86_64-linux-gnu/qt6/plugins}/platforms/libqwayland-generic.so" ]; then
        echo "SKIP: Qt's Wayland platform plugin is not installed (Debian package qt6-wayland)"
        exit "$SKIP"
    fi
    prefix_root="$(mktemp -d "${TMPDIR:-/tmp}/quadrela-wayland.XXXXXX")"
    chmod 700 "$prefix_root"
    socket="quadrela-test"
    XDG_RUNTIME_DIR="$prefix_root" weston --backend=headless-backend.so --socket="$socket" \
        --width=2560 --height=2048 --scale=2 --shell=kiosk-shell.so --idle-time=0 \
        --no-config >"$prefix_root/weston.log" 2>&1 &
    compositor_pid=$!
    waited=0
    while [ ! -S "$prefix_root/$socket" ] && [ "$waited" -lt 100 ]; do
        kill -0 "$compositor_pid" 2>/dev/null || { cat "$prefix_root/weston.log" >&2; fail "weston did not start"; }
        sleep 0.1
        waited=$((waited + 1))
    done
    [ -S "$prefix_root/$socket" ] || { cat "$prefix_root/weston.log" >&2; fail "weston opened no socket"; }

    log="$prefix_root/client.log"
    XDG_RUNTIME_DIR="$prefix_root" WAYLAND_DISPLAY="$socket" QT_QPA_PLATFORM=wayland \
        WAYLAND_DEBUG=client "$game" >"$log" 2>&1 &
    game_pid=$!
    frame=""
    waited=0
    while [ "$waited" -lt 300 ]; do
        # The window's buffer: 1007 x 629 logical pixels at scale 2, attached to its surface.
        frame=$(grep -E 'create_buffer\(new id wl_buffer@[0-9]+, [0-9]+, 2014, 1258,' "$log" | head -n 1)
        [ -n "$frame" ] && grep -q 'attach(wl_buffer@' "$log" && break
        kill -0 "$game_pid" 2>/dev/null || break
        sleep 0.1
        waited=$((waited + 1))
    done
    kill -TERM "$game_pid" 2>/dev/null
    wait "$game_pid" 2>/dev/null
    game_pid=""

    show_log() { grep -vE '^\[ *[0-9.]+\] +(->)? *wl_(callback|display|registry)' "$log" | head -n 60 >&2; }
    grep -q 'set_title("Quadrela")' "$log" || { show_log; fail "no window titled Quadrela on Wayland"; }
    grep -q 'set_buffer_scale(2)' "$log" || { show_log; fail "the window's buffers are not of the screen's scale 2"; }
    [ -n "$frame" ] || { show_log; fail "no frame of 2014 x 1258 device pixels was drawn"; }
    grep -qi 'failed\|could not' "$log" && { show_log; fail "the client reported a failure"; }
    echo "the game runs natively on Wayland at scale 2: $frame"
}

case "$mode" in
layout) check_layout "$@" ;;
start) check_start "$@" ;;
desktop) check_desktop "$@" ;;
appstream) check_appstream "$@" ;;
wayland) check_wayland "$@" ;;
*)
    echo "usage: $0 layout|start <cmake> <build dir> | desktop|appstream <source dir> | wayland <game>" >&2
    exit 2
    ;;
esac
