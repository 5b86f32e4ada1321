#!/usr/bin/env bash
# Starts the suite's main job from a build's bin folder: tvx_pipe on a copy of the demo
# configuration, as a floating bar on the X display, or headless printing the cells' texts.
set -euo pipefail
bin=$1
root=$(cd "$(dirname "$0")/.." && pwd)
state="${XDG_STATE_HOME:-$HOME/.local/state}/tavix"
mkdir -p "$state"

cfg="$state/demo.cfg"
[ -f "$cfg" ] || install -m 600 "$root/pipe/demo/demo.cfg" "$cfg"
if [ -n "${DISPLAY:-}" ]; then
  echo "tvx_pipe is running on $DISPLAY with $cfg (right-click the bar for its menu)."
  exec "$bin/tvx_pipe" "$cfg"
fi
echo "No X display: tvx_pipe runs headless and prints its cells (Ctrl+C ends it)."
exec "$bin/tvx_pipe" --headless --print "$cfg"
