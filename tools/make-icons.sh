#!/bin/sh
# Renders the program's icon from resources/icons/quadrela.svg into the PNG sizes of the hicolor
# theme, resources/icons/quadrela-<size>.png. The PNGs are committed, so a build needs no SVG
# renderer; run this after changing the drawing. With --check it renders into a temporary folder
# and only compares, exiting 1 when a committed PNG differs from the drawing (77 without
# rsvg-convert, from librsvg2-bin).
set -eu

icons="$(cd "$(dirname "$0")/../resources/icons" && pwd)"
sizes="16 24 32 48 64 128 256"

if ! command -v rsvg-convert >/dev/null 2>&1; then
    echo "rsvg-convert is missing (Debian package librsvg2-bin)" >&2
    exit 77
fi

out="$icons"
if [ "${1:-}" = "--check" ]; then
    out="$(mktemp -d)"
    trap 'rm -rf "$out"' EXIT
fi

for size in $sizes; do
    rsvg-convert --width "$size" --height "$size" --format png \
        --output "$out/quadrela-$size.png" "$icons/quadrela.svg"
done

if [ "$out" != "$icons" ]; then
    status=0
    for size in $sizes; do
        if ! cmp -s "$out/quadrela-$size.png" "$icons/quadrela-$size.png"; then
            echo "resources/icons/quadrela-$size.png differs from the drawing: run tools/make-icons.sh" >&2
            status=1
        fi
    done
    [ "$status" -eq 0 ] && echo "every PNG size matches resources/icons/quadrela.svg"
    exit "$status"
fi
