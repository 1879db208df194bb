#!/bin/sh
# Renders the skin artwork of res/skin/ into one contact sheet PNG, to look at
# every picture at every size class before it ships.
#
#   scripts/preview-skin.sh [OUTPUT.png]      (default /tmp/vellumo-skin-preview.png)
#
# Dev-only tools, not build dependencies: rsvg-convert (Debian librsvg2-bin) and
# ImageMagick (Debian imagemagick). The program itself renders with QSvgRenderer.
#
# Everything is flattened onto magenta: a magenta pixel on the sheet is a part of
# a picture that its SVG does not paint (the program's images have no alpha).
set -eu

root=$(cd "$(dirname "$0")/.." && pwd)
skin=$root/res/skin
out=${1:-/tmp/vellumo-skin-preview.png}
sizes="20 28 32 44 64"
bg="#585656"      # screen background
page="#8f8b8b"    # page area
font=DejaVu-Sans

for tool in rsvg-convert convert; do
    command -v "$tool" >/dev/null 2>&1 || {
        echo "preview-skin: $tool is missing (apt-get install librsvg2-bin imagemagick)" >&2
        exit 1
    }
done

work=$(mktemp -d /tmp/vellumo-skin.XXXXXX)
trap 'rm -rf "$work"' EXIT

# render SVG W H PNG
render() {
    rsvg-convert -w "$2" -h "$3" "$1" -o "$work/tmp.png"
    convert "$work/tmp.png" -background "#ff00ff" -flatten -alpha off "$4"
}

# label TEXT PNG: a caption row, white on the screen background
label() {
    convert -background "$bg" -fill white -font "$font" -pointsize 13 \
        label:"$1" -bordercolor "$bg" -border 4x3 "$2"
}

# row OUT GAP PNG...: the pictures side by side on the screen background
row() {
    r_out=$1 r_gap=$2
    shift 2
    convert -background "$bg" "$@" -gravity west -splice "${r_gap}x0" -gravity center +append \
        -bordercolor "$bg" -border 4x4 "$r_out"
}

# stack OUT PNG...: rows under each other, left aligned
stack() {
    s_out=$1
    shift
    convert -background "$bg" "$@" -gravity west -append +repage -depth 8 "$s_out"
}

squares="dark_left dark_middle dark_right blue_left blue_middle blue_right
zoom_out_normal zoom_out_pressed zoom_out_disabled
zoom_in_normal zoom_in_pressed zoom_in_disabled
prev_normal prev_pressed prev_disabled
next_normal next_pressed next_disabled
note_normal note_pressed note_disabled note_set_normal note_set_pressed
delete_normal delete_pressed delete_disabled
scan_normal scan_pressed make_pdf_normal make_pdf_pressed make_pdf_disabled"

for f in $squares camera_start handset_tip logo; do
    [ -f "$skin/$f.svg" ] || { echo "preview-skin: missing $skin/$f.svg" >&2; exit 1; }
done

n=0
add() { n=$((n + 1)); cp "$1" "$work/part$(printf %03d $n).png"; }

for s in $sizes; do
    d=$work/$s
    mkdir -p "$d"
    list=""
    for f in $squares; do
        render "$skin/$f.svg" "$s" "$s" "$d/$f.png"
        list="$list $d/$f.png"
    done
    # a counter slot is a bare middle piece; the caption is drawn by the program
    cp "$d/dark_middle.png" "$d/counter.png"

    # every piece, in table order (the list is split into words on purpose)
    # shellcheck disable=SC2086
    row "$d/all.png" 3 $list

    # toolbar band: left cap, middle, the seven slots, middle, right cap (no gaps)
    row "$d/bar_on.png" 0 "$d/dark_left.png" "$d/dark_middle.png" "$d/zoom_out_normal.png" \
        "$d/zoom_in_normal.png" "$d/prev_normal.png" "$d/counter.png" "$d/next_normal.png" \
        "$d/note_normal.png" "$d/delete_normal.png" "$d/dark_middle.png" "$d/dark_right.png"
    row "$d/bar_off.png" 0 "$d/dark_left.png" "$d/dark_middle.png" "$d/zoom_out_disabled.png" \
        "$d/zoom_in_disabled.png" "$d/prev_disabled.png" "$d/counter.png" "$d/next_disabled.png" \
        "$d/note_disabled.png" "$d/delete_disabled.png" "$d/dark_middle.png" "$d/dark_right.png"
    row "$d/bar_mix.png" 0 "$d/dark_left.png" "$d/dark_middle.png" "$d/zoom_out_pressed.png" \
        "$d/zoom_in_normal.png" "$d/prev_disabled.png" "$d/counter.png" "$d/next_pressed.png" \
        "$d/note_set_normal.png" "$d/delete_pressed.png" "$d/dark_middle.png" "$d/dark_right.png"
    row "$d/bar_mix2.png" 0 "$d/dark_left.png" "$d/dark_middle.png" "$d/zoom_out_normal.png" \
        "$d/zoom_in_pressed.png" "$d/prev_normal.png" "$d/counter.png" "$d/next_disabled.png" \
        "$d/note_set_pressed.png" "$d/note_pressed.png" "$d/dark_middle.png" "$d/dark_right.png"
    stack "$d/bars.png" "$d/bar_on.png" "$d/bar_off.png" "$d/bar_mix.png" "$d/bar_mix2.png"

    # big buttons: icon cap, three middles, right cap; the caption as the program
    # places it (white, bold, from x = u at the top of the button)
    pt=$((s * 2 / 5 + 2))
    for b in scan_normal:dark:Scan_Page scan_pressed:blue:Scan_Page \
             make_pdf_normal:dark:Make_PDF make_pdf_pressed:blue:Make_PDF \
             make_pdf_disabled:dark:Make_PDF; do
        cap=${b%%:*}
        rest=${b#*:}
        kind=${rest%%:*}
        text=$(echo "${rest#*:}" | tr _ ' ')
        colour=white
        [ "$cap" = make_pdf_disabled ] && colour="#a0a0a0"
        convert "$d/$cap.png" "$d/${kind}_middle.png" "$d/${kind}_middle.png" \
            "$d/${kind}_middle.png" "$d/${kind}_right.png" +append \
            -font "$font-Bold" -pointsize "$pt" -fill "$colour" -gravity northwest \
            -annotate "+$((s + 2))+1" "$text" "$d/btn_$cap.png"
    done
    row "$d/buttons.png" 8 "$d/btn_scan_normal.png" "$d/btn_scan_pressed.png" \
        "$d/btn_make_pdf_normal.png" "$d/btn_make_pdf_pressed.png" "$d/btn_make_pdf_disabled.png"

    label "$s px: every piece" "$d/l1.png"
    label "$s px: toolbar (enabled, start state, mixed) and big buttons" "$d/l2.png"
    add "$d/l1.png"; add "$d/all.png"; add "$d/l2.png"; add "$d/bars.png"; add "$d/buttons.png"
done

# the 20 px class magnified (nearest neighbour), to judge single pixels
label "20 px, magnified 3x" "$work/l20.png"
convert "$work/20/all.png" -filter point -resize 300% "$work/z_all.png"
convert "$work/20/bars.png" -filter point -resize 300% "$work/z_bars.png"
convert "$work/20/buttons.png" -filter point -resize 300% "$work/z_btn.png"
add "$work/l20.png"; add "$work/z_all.png"; add "$work/z_bars.png"; add "$work/z_btn.png"

# start pictures on the page area
for p in 32 64 96; do
    render "$skin/camera_start.svg" $p $p "$work/start$p.png"
done
convert -size 360x130 "xc:$page" \
    "$work/start32.png" -geometry +20+49 -composite \
    "$work/start64.png" -geometry +80+33 -composite \
    "$work/start96.png" -geometry +180+17 -composite "$work/starts.png"
label "start picture at 32, 64 and 96 px on the page area" "$work/l3.png"
add "$work/l3.png"; add "$work/starts.png"

# fixed-size pictures: the camera tip illustration and the logo (on the about
# screen's white); the logo also small, as an icon would be
render "$skin/handset_tip.svg" 300 270 "$work/tip.png"
render "$skin/logo.svg" 117 117 "$work/logo.png"
render "$skin/logo.svg" 32 32 "$work/logo32.png"
convert -size 300x270 xc:white "$work/logo.png" -geometry +20+20 -composite \
    "$work/logo32.png" -geometry +160+62 -composite "$work/logo_sheet.png"
row "$work/fixed.png" 12 "$work/tip.png" "$work/logo_sheet.png"
label "camera tip illustration 300 x 270, logo 117 x 117 (and 32) on white" "$work/l4.png"
add "$work/l4.png"; add "$work/fixed.png"

stack "$out" "$work"/part*.png
echo "$out"
