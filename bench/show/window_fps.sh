#!/usr/bin/env bash
# The real show in a window under Xvfb, played through to its end, at each size given, with the
# render scale and without it (SHOW_FULL_RESOLUTION=1): the frames a second it presented in each
# scene (mean and slowest second), and the size it drew at. Mesa's heads-up display counts the
# presented frames (GALLIUM_HUD with GALLIUM_HUD_DUMP_DIR), so the show runs unchanged. Xvfb has
# no vsync: the figures are what the machine reaches, not capped at a display's rate.
# Usage: bench/show/window_fps.sh [WxH ...]   run in the runnable folder (default 1280x720 1920x1080)
set -u
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../../tests/app/xvfb.sh"
sizes=("$@")
[ ${#sizes[@]} -gt 0 ] || sizes=(1280x720 1920x1080)
[ -x ./demo ] || { echo "run it in the runnable folder (build/linux/show)"; exit 2; }
export SDL_AUDIODRIVER=dummy
work=$(mktemp -d)
trap 'kill $XVFB_PID 2>/dev/null; rm -rf "$work"' EXIT

# The scenes by the second they start in, and their names.
starts=(0 25 35 65 80 116)
names=("tunnel intro" "particle flash" "credits" "tunnel fireworks" "carousel")

echo "$(nproc) cores"
for size in "${sizes[@]}"; do
    startXvfb "$size"
    for mode in scaled full; do
        dump="$work/$size-$mode"
        mkdir -p "$dump"
        full=0
        [ $mode = full ] && full=1
        SHOW_FULL_RESOLUTION=$full GALLIUM_HUD=simple,fps GALLIUM_HUD_PERIOD=1 GALLIUM_HUD_DUMP_DIR="$dump" \
            timeout 150 ./demo 2>"$dump/log"
        drawn=$(sed -n 's/.*drawn at \([0-9]*x[0-9]*\).*/\1/p; s/.*drawn at its full size.*/full size/p' "$dump/log")
        [ $mode = scaled ] && sed -n 's/^show: \(.*\) is a software rasterizer.*/renderer: \1/p' "$dump/log"
        echo "$size, $mode (drawn at ${drawn:-?}):"
        # One figure a second from the process's start; second i is shown at about demo time i.
        awk -v starts="${starts[*]}" -v names="$(IFS=,; echo "${names[*]}")" '
            BEGIN { n = split(starts, s, " "); split(names, name, ",") }
            { t = NR - 0.5; for (k = 1; k < n; ++k) if (t >= s[k] && t < s[k + 1]) {
                  sum[k] += $1; count[k] += 1; if (!(k in least) || $1 < least[k]) least[k] = $1 } }
            END { for (k = 1; k < n; ++k) if (count[k])
                  printf "  %-17s %5.1f frames a second, slowest second %5.1f\n", name[k], sum[k] / count[k], least[k] }
        ' "$dump/fps"
    done
    kill $XVFB_PID 2>/dev/null
    wait $XVFB_PID 2>/dev/null
done
