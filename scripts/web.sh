#!/usr/bin/env bash
# The game in the browser: sets a fresh machine up (emscripten, Chromium, the native libraries
# built from Debian's sources into a cache outside the tree: scripts/web-deps.sh), then builds
# build/web/ (the page, quorvel.js, quorvel.wasm and the packed assets).
#   --serve [PORT]  then serves build/web on 127.0.0.1 (default port 8080) and prints the address
#   --test          then runs the browser tests (web/tests: the page, and a player's journey)
#                   against the build; PHONE_SCALE=1 draws the phone at 1x instead of 3x
set -euo pipefail
cd "$(dirname "$0")/.."

serve=false test=false port=8080
while [ $# -gt 0 ]; do
  case "$1" in
    --serve) serve=true; if [[ "${2:-}" =~ ^[0-9]+$ ]]; then port=$2; shift; fi ;;
    --test) test=true ;;
    *) echo "web.sh: unknown option '$1' (use --serve [PORT] or --test)" >&2; exit 2 ;;
  esac
  shift
done

./scripts/setup.sh
./scripts/web-deps.sh
cache="${QUORVEL_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/quorvel-web}"
# shellcheck source=/dev/null
source "$cache/prefix/quorvel-web.env"
export QUORVEL_WEB_PREFIX="$cache/prefix"
cmake --preset web >/dev/null
cmake --build --preset web -j "$(nproc)"

if $test; then
  sudo_cmd=()
  [ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
  command -v chromium >/dev/null || {
    "${sudo_cmd[@]}" apt-get update -qq
    DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends chromium >/dev/null
  }
  (cd web/tests && npm ci --no-audit --no-fund --silent)
  node web/tests/page.mjs build/web
  node web/tests/journey.mjs build/web build/web-journey
fi

if $serve; then
  exec python3 - "$port" build/web <<'PY'
import functools, http.server, sys
port, root = int(sys.argv[1]), sys.argv[2]
class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      ".wasm": "application/wasm", ".js": "text/javascript",
                      ".webmanifest": "application/manifest+json", ".data": "application/octet-stream"}
    def log_message(self, *args):
        pass
server = http.server.ThreadingHTTPServer(("127.0.0.1", port), functools.partial(Handler, directory=root))
print(f"Quorvel is at http://127.0.0.1:{port}/ (Ctrl+C stops it)", flush=True)
try:
    server.serve_forever()
except KeyboardInterrupt:
    pass

PY
fi
