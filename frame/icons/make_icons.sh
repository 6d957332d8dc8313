#!/bin/sh
# Makes the program's icons (16x16 and 32x32, one .ico per window class)
# with ImageMagick. Run from anywhere; writes next to this script. The .ico
# files are kept in the tree, so a build does not need ImageMagick.
set -eu
cd "$(dirname "$0")"
# name  colour   mark: a speech bubble for text windows, bars for lists,
# an arrow for transfers, a frame for the main window.
make() {
  name=$1 colour=$2 mark=$3
  for s in 16 32; do
    m=$((s - 1)); q=$((s / 4)); h=$((s / 2))
    case $mark in
      frame)  draw="roundrectangle 0,0 $m,$m 3,3 fill white rectangle $q,$q $((m - q)),$((h - 1)) fill $colour rectangle $((q + 1)),$((q + 1)) $((m - q - 1)),$((h - 2))" ;;
      bubble) draw="roundrectangle 0,0 $m,$((m - q)) 4,4 polygon $q,$((m - q)) $h,$((m - q)) $q,$m fill white rectangle $q,$q $((m - q)),$((q + s / 8)) rectangle $q,$h $((h + q / 2)),$((h + s / 8))" ;;
      list)   draw="rectangle 0,0 $m,$m fill white rectangle $q,$q $((m - q)),$((q + s / 10)) rectangle $q,$h $((m - q)),$((h + s / 10)) rectangle $q,$((m - q)) $((m - q)),$((m - q + s / 10))" ;;
      arrow)  draw="ellipse $h,$h $h,$h 0,360 fill white polygon $h,$q $((m - q)),$h $((h + 1)),$h $((h + 1)),$((m - q)) $((h - 1)),$((m - q)) $((h - 1)),$h $q,$h" ;;
    esac
    convert -size ${s}x${s} xc:none -fill "$colour" -draw "$draw" "png32:$name-$s.png"
  done
  convert "$name-16.png" "$name-32.png" "$name.ico"
  rm -f "$name-16.png" "$name-32.png"
}
make frame        '#2f5fa8' frame
make status       '#3c8c3c' bubble
make channel      '#2f6fc0' bubble
make query        '#a04fb0' bubble
make channel_list '#2f6fc0' list
make dcc_send     '#c06020' arrow
make dcc_receive  '#208060' arrow
make dcc_chat     '#c04040' bubble
make file_server  '#806020' list
make finger       '#607080' bubble
make url_list     '#3060a0' list
make notify_list  '#a08020' list
make links        '#508050' list
make custom       '#707070' bubble
