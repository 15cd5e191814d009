#!/usr/bin/env bash
# On a software rasterizer in a 1920x1080 window (Xvfb, llvmpipe): the player says on standard
# error what it draws at, draws at that smaller size and fills the window with it scaled up
# (no black border; the picture is capture's frame at the smaller size, scaled up, within a
# PSNR bound); with SHOW_FULL_RESOLUTION=1 it draws the window's own size, capture's frame at
# 1920x1080 pixel for pixel. Leaves the screenshots in test-output/ beside the player.
# Usage: render_scale_window_test.sh <player executable> <capture executable>, both in the runnable folder
set -u
player=$1
capture=$2
here=$(dirname "$0")
. "$here/../app/xvfb.sh"
startXvfb 1920x1080
export SDL_AUDIODRIVER=dummy   # no sound card here
work=$(mktemp -d)
pictures="$(dirname "$player")/test-output"
mkdir -p "$pictures"
trap 'kill $XVFB_PID 2>/dev/null' EXIT
moment=45

# shoot NAME [environment...]: the player paused at the moment, full screen; its screenshot in
# $work/NAME.png, its standard error in $work/NAME.log.
shoot() {
    local name=$1
    shift
    env "$@" "$player" --time $moment --paused --size 1920x1080 >"$work/$name.log" 2>&1 &
    local pid=$!
    waitFor 30 hasWindow player || { cat "$work/$name.log"; fail "no window appeared"; }
    local window
    window=$(viewableWindow player)
    waitFor 10 hasSize "$window" 1920x1080 || fail "window is $(windowSize "$window"), not 1920x1080"
    sleep 3
    import -window "$window" "$work/$name.png" || fail "could not read the window"
    kill $pid
    wait $pid 2>/dev/null
}

# Mean brightness (0 to 1000) of a strip at each of the four edges, the darkest of them.
darkestEdge() {
    local least=1000 geometry mean
    for geometry in 1920x4+0+0 1920x4+0+1076 4x1080+0+0 4x1080+1916+0; do
        mean=$(convert "$1" -crop "$geometry" +repage -colorspace Gray -format '%[fx:mean*1000]' info: | cut -d. -f1)
        least=$(echo "if ($mean < $least) $mean else $least" | bc -l)
    done
    echo "$least"
}

# 1. Scaled: the line names the renderer and both sizes; the window is filled.
shoot scaled
line=$(grep "^show: " "$work/scaled.log")
echo "$line"
[[ "$line" == *"llvmpipe"*"the window is 1920x1080, drawn at "* ]] || fail "no line saying the render size: $line"
size=$(echo "$line" | sed -n 's/.*drawn at \([0-9]*x[0-9]*\) and scaled up.*/\1/p')
[ -n "$size" ] && [ "$size" != 1920x1080 ] || fail "nothing scaled: $line"
edge=$(darkestEdge "$work/scaled.png")
echo "darkest edge strip: $edge"
[ "$edge" -gt 20 ] || fail "a black border: an edge strip's mean is $edge"
"$capture" --time $moment --size "$size" --out "$work/small.png" >/dev/null || fail "capture at $size failed"
convert "$work/small.png" -filter Lanczos -resize 1920x1080\! "$work/small-scaled.png"
psnr=$(compare -metric PSNR "$work/scaled.png" "$work/small-scaled.png" null: 2>&1 | cut -d' ' -f1)
echo "PSNR against capture at $size scaled up (Lanczos): $psnr dB"
[ "$(echo "$psnr > 28" | bc -l)" = 1 ] || fail "the scaled picture is not capture's frame scaled up: $psnr dB"
cp "$work/scaled.png" "$pictures/render-scale-$size.png"

# 2. The override draws at full size, exactly capture's frame.
shoot full SHOW_FULL_RESOLUTION=1
line=$(grep "^show: " "$work/full.log")
echo "$line"
[[ "$line" == *"drawn at its full size as SHOW_FULL_RESOLUTION=1 asks" ]] || fail "the override's line: $line"
"$capture" --time $moment --size 1920x1080 --out "$work/large.png" >/dev/null || fail "capture at 1920x1080 failed"
differing=$(compare -metric AE "$work/full.png" "$work/large.png" null: 2>&1)
echo "pixels differing from capture at 1920x1080: $differing"
[ "$differing" = 0 ] || fail "with the override the frame differs from capture's in $differing pixels"
cp "$work/full.png" "$pictures/render-scale-full.png"
echo "PASS"
