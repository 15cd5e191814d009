#!/usr/bin/env bash
# The Linux build with no sound device plays its whole picture sequence in silence, in a real X
# window (Xvfb 640x360), with no key pressed:
#   1. SDL's audio cannot start at all (an audio driver that does not exist): every scene puts
#      a picture on the screen, and the show ends by itself with status 0 once its timeline has
#      run out (116 s after it went full screen), with nothing on stderr. About two minutes.
#   2. SDL's audio starts but its device cannot be opened (ALSA with no configuration, so no
#      PCM to open): the tunnel comes up and Escape ends the show with status 0.
# Saves the screenshots in a folder beside the executable's runnable folder and prints the
# figures.
# Usage: silent_run_test.sh <path to the demo executable in its runnable folder>
set -u
demo=$1
here=$(dirname "$0")
. "$here/xvfb.sh"
startXvfb 640x360

pictures=$(dirname "$(dirname "$demo")")/silent-run
mkdir -p "$pictures" || fail "cannot make $pictures"
errors=$(mktemp)
trap 'kill $XVFB_PID 2>/dev/null; rm -f "$errors"' EXIT

# playUntilWindow: starts the demo with whatever audio environment is set, waits for its
# full-screen window and sets PID and SHOWN (demo time 0, give or take a frame).
playUntilWindow() {
    "$demo" >/dev/null 2>"$errors" &
    PID=$!
    waitFor 30 hasWindow demo || { kill $PID; fail "no window appeared"; }
    local window
    window=$(viewableWindow demo)
    waitFor 5 hasSize "$window" 640x360 || { kill $PID; fail "window is $(windowSize "$window"), not 640x360"; }
    SHOWN=$(now)
}

# 1. No audio driver at all.
SDL_AUDIODRIVER=no-such-driver playUntilWindow
# One moment well inside each scene: the tunnel fading up, the flash over the ground, the
# credits, the fireworks, the carousel. Each must be a picture, not a black screen.
for moment in 12:tunnel 30:flash 50:credits 72:fireworks 100:carousel; do
    at=${moment%%:*}
    scene=${moment#*:}
    shotAt "$SHOWN" "$at" "$pictures/$scene.png" || { kill $PID; fail "the $scene screenshot is black"; }
    kill -0 $PID 2>/dev/null || fail "the show had ended by the $scene screenshot"
done
waitFor 130 hasEnded $PID || { kill $PID; fail "the show did not end by itself within 230 s"; }
ended=$(now)
wait $PID
status=$?
playing=$(echo "$ended - $SHOWN" | bc)
echo "no audio driver: full-screen window to exit $playing s, exit status $status"
[ $status -le 128 ] || fail "the show crashed (signal $((status - 128)))"
[ $status -eq 0 ] || fail "the show ended with status $status"
[ -z "$(unexpectedErrors "$errors")" ] || { sed 's/^/  /' "$errors"; fail "the show wrote to stderr"; }
[ "$(echo "$playing >= 112" | bc)" = 1 ] || fail "the show ended early, after $playing s"
# Late means later than a few frames can explain: the show only ends at the first frame past
# 116 s, and the frame scan (bench/show/frame_scan, run in CI) keeps every frame well under a
# second on llvmpipe.
[ "$(echo "$playing <= 150" | bc)" = 1 ] || fail "the show ended late, after $playing s"

# 2. An audio driver that starts, with no device it can open.
SDL_AUDIODRIVER=alsa ALSA_CONFIG_PATH=/dev/null AUDIODEV=no-such-device playUntilWindow
shotAt "$SHOWN" 12 "$pictures/tunnel-no-device.png" || { kill $PID; fail "the tunnel screenshot is black"; }
kill -0 $PID 2>/dev/null || fail "the show had ended by the tunnel screenshot"
# The key can be lost while the window is still taking the focus: it is pressed until it lands.
for attempt in 1 2 3 4 5; do
    xdotool windowfocus --sync "$(viewableWindow demo)" 2>/dev/null
    xdotool key Escape
    waitFor 1 hasEnded $PID && break
done
hasEnded $PID || { kill $PID; fail "Escape did not end the show"; }
wait $PID
status=$?
echo "no audio device: Escape ended the show with status $status"
# ALSA's library reports the PCM it could not open on stderr by itself: shown, not judged.
echo "stderr:"
sed 's/^/  /' "$errors"
[ $status -eq 0 ] || fail "Escape ended the show with status $status"
echo "PASS"
