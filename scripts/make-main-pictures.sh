#!/usr/bin/env bash
# Draws the program's pictures (resources/bitmaps/) with ImageMagick: the main window's command
# images, one strip of 32 x 32 images on magenta (the colour that stays transparent), the
# background picture the window stretches over its client area, and the order form's copy-line
# glyph (16 x 16 on magenta, its bottom-left pixel the transparent colour of a glyph button). Run
# it again after changing any of them.
#   index: 0 加工单  1 到货查询  2 在制品  3 操作员设置  4 数据备份  5 退出系统  6 基础设置
#          7 员工设置  8 选择查询
set -euo pipefail
cd "$(dirname "$0")/.."
out=resources/bitmaps
mkdir -p "$out"
font=/usr/share/fonts/truetype/wqy/wqy-microhei.ttc
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

glyphs=(单 货 制 密 备 退 基 员 查)
colours=('#2f6db5' '#2e8b57' '#8a6d1f' '#7b4fa0' '#1f7f8a' '#b03a2e' '#4a6a8a' '#a0522d' '#3a7d2e')
tiles=()
for i in "${!glyphs[@]}"; do
  # The frame without smoothing, so that no edge pixel is a blend with the transparent magenta.
  convert -size 32x32 xc:magenta +antialias -fill "${colours[$i]}" -stroke '#202020' \
    -draw 'roundrectangle 2,2 29,29 6,6' -antialias -font "$font" -pointsize 20 -fill white \
    -stroke none -gravity center -annotate +0+0 "${glyphs[$i]}" "$tmp/$i.png"
  tiles+=("$tmp/$i.png")
done
convert "${tiles[@]}" +append -type TrueColor BMP3:"$out/MAIN_COMMANDS.bmp"

convert -size 320x240 gradient:'#1d4e7a'-'#8fb8d8' -font "$font" -fill '#ffffff40' -pointsize 40 \
  -gravity center -annotate +0-10 'Korvane' -pointsize 14 -fill '#ffffff60' \
  -annotate +0+30 '外协加工管理' -type TrueColor BMP3:"$out/MAIN_BACKGROUND.bmp"

# Two sheets, the front one over the back one: "copy this line".
convert -size 16x16 xc:magenta +antialias -fill white -stroke '#404040' -draw 'rectangle 1,1 9,10' \
  -draw 'rectangle 5,4 13,14' -stroke '#2f6db5' -draw 'line 7,7 11,7' -draw 'line 7,9 11,9' \
  -draw 'line 7,11 10,11' -type TrueColor BMP3:"$out/ORDER_COPY_LINE.bmp"
