#!/usr/bin/env bash
# Takes the README's pictures from the real program: the main screen with two
# scanned pages, the Make PDF screen and the Send To screen, into docs/.
# Needs a built program and its sample photographs (./scripts/build.sh makes
# both) and, for looking, Xvfb, xdotool and ImageMagick (installed here when
# missing). XVFB_DISPLAY=:N picks the virtual screen's number.
set -euo pipefail
cd "$(dirname "$0")/.."

tools=(xvfb xdotool imagemagick)
missing=()
for p in "${tools[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo_cmd=(); [ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

program=./build/app/vellumo
photos=build/samples
if ! ls "$photos"/*.jpg >/dev/null 2>&1; then
  echo "readme-screenshots: no sample photographs in $photos (./scripts/build.sh makes them)" >&2
  exit 1
fi
work=$(mktemp -d)
trap 'kill "${app_pid:-}" "${xvfb_pid:-}" 2>/dev/null || true; rm -rf "$work"' EXIT

display=${XVFB_DISPLAY:-:$((90 + RANDOM % 9))}
Xvfb "$display" -screen 0 800x800x24 >/dev/null 2>&1 &
xvfb_pid=$!
export DISPLAY=$display
sleep 1

# The e-mail after-action is on, so Make PDF goes on to the Send To screen.
cat > "$work/options.reg" <<'REG'
Windows Registry Editor Version 5.00

[HKEY_LOCAL_MACHINE\software\Vellumo\PDFSettings]
"IfSendByEmail"=hex:01
REG
"$program" --root "$work/root" --import-registry "$work/options.reg"

"$program" --root "$work/root" --size 240x320 --camera-folder "$photos" &
app_pid=$!
sleep 2
window=$(xdotool search --sync --name '^Vellumo$' | head -1)
eval "$(xdotool getwindowgeometry --shell "$window")"

shot() { # name: the window's area on the screen
  import -window root -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage "docs/$1.png"
}
tap() { xdotool mousemove $((X + $1)) $((Y + $2)) click 1; sleep 1; }

# Scan Page twice, each time through the camera tip's OK.
for _ in 1 2; do
  tap 63 301
  tap 180 $((HEIGHT - 23))
done
shot main-screen

tap 176 301
shot make-pdf-screen
xdotool key F2
sleep 2
xdotool type --delay 20 "reader@example.com"
shot send-to-screen
echo "Pictures written to docs/."
