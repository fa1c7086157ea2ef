#!/usr/bin/env bash
# Draws the program's icon (our own art: a claret and sky-blue shield with a white ball) and
# writes fixturesaver.ico with the sizes Windows asks for. Run it again after changing the art.
set -euo pipefail
cd "$(dirname "$0")"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
convert -size 256x256 xc:none \
  -fill '#7a1f3d' -stroke '#f2d16b' -strokewidth 10 \
  -draw "path 'M 128,14 L 228,44 L 228,120 C 228,186 180,226 128,246 C 76,226 28,186 28,120 L 28,44 Z'" \
  -stroke none -fill '#8ec5ea' \
  -draw "path 'M 128,24 L 218,51 L 218,120 C 218,160 200,190 128,236 Z'" \
  -fill white -stroke '#222222' -strokewidth 6 -draw "circle 128,128 128,76" \
  -fill '#222222' -stroke none \
  -draw "polygon 128,104 150,120 142,146 114,146 106,120" \
  "$tmp/icon.png"
for s in 16 24 32 48 64 128; do convert "$tmp/icon.png" -resize ${s}x${s} "$tmp/icon-$s.png"; done
convert "$tmp"/icon-16.png "$tmp"/icon-24.png "$tmp"/icon-32.png "$tmp"/icon-48.png \
  "$tmp"/icon-64.png "$tmp"/icon-128.png "$tmp/icon.png" -depth 8 fixturesaver.ico
