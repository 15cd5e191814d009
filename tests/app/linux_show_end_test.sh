#!/usr/bin/env bash
# The Linux build plays the whole show in a real X window (Xvfb 640x360) with no key pressed:
# the first two scenes put a picture on the screen, and the show ends by itself with status 0
# once its timeline has run out (116 s after it went full screen), with nothing on stderr.
# Saves the two screenshots in test-output/ beside the executable and prints the figures.
# Takes about two minutes.
# Usage: linux_show_end_test.sh <path to the demo executable in its runnable folder>
set -u
demo=$1
here=$(dirname "$0")
. "$here/xvfb.sh"
startXvfb 640x360
export SDL_AUDIODRIVER=dummy   # no sound card here; the show runs silent as it would

pictures=$(dirname "$demo")/test-output
mkdir -p "$pictures" || fail "cannot make $pictures"
errors=$(mktemp)
output=$(mktemp)
trap 'kill $XVFB_PID 2>/dev/null; rm -f "$errors" "$output"' EXIT

start=$(now)
"$demo" >"$output" 2>"$errors" &
pid=$!
waitFor 30 hasWindow demo || { kill $pid; fail "no window appeared"; }
window=$(viewableWindow demo)
waitFor 5 hasSize "$window" 640x360 || { kill $pid; fail "window is $(windowSize "$window"), not 640x360"; }
# Demo time 0 is the full-screen window's first frame, give or take a frame.
shown=$(now)
echo "start to full-screen window: $(echo "$shown - $start" | bc) s"

# The tunnel fading up (its exposure grows with the square of time, so not too early), then
# the flash over the ground (25-35 s). Each must be a picture, not a black screen.
shotAt "$shown" 12 "$pictures/show-tunnel.png" || { kill $pid; fail "the tunnel screenshot is black"; }
kill -0 $pid 2>/dev/null || fail "the show had ended by the tunnel screenshot"
shotAt "$shown" 30 "$pictures/show-flash.png" || { kill $pid; fail "the flash screenshot is black"; }
kill -0 $pid 2>/dev/null || fail "the show had ended by the flash screenshot"

# No key is pressed: the show must end by itself, not much later than its 116 s. Frames on
# llvmpipe are slow and unpaced, so the last one may end a little after the timeline.
waitFor 230 hasEnded $pid || { kill $pid; fail "the show did not end by itself within 230 s"; }
ended=$(now)
wait $pid
status=$?
playing=$(echo "$ended - $shown" | bc)
echo "full-screen window to exit: $playing s, exit status $status"
echo "stdout:"
sed 's/^/  /' "$output"
echo "stderr:"
sed 's/^/  /' "$errors"
[ $status -le 128 ] || fail "the show crashed (signal $((status - 128)))"
[ $status -eq 0 ] || fail "the show ended with status $status"
[ -z "$(unexpectedErrors "$errors")" ] || fail "the show wrote to stderr"
[ "$(echo "$playing >= 112" | bc)" = 1 ] || fail "the show ended early, after $playing s"
# Late means later than a few frames can explain: the show only ends at the first frame past
# 116 s, and the frame scan (bench/show/frame_scan, run in CI) keeps every frame well under a
# second on llvmpipe.
[ "$(echo "$playing <= 150" | bc)" = 1 ] || fail "the show ended late, after $playing s"
echo "PASS"
