#!/usr/bin/env bash
# Prints every performance figure we track, each the median of several runs (the machine may be
# shared, so single runs are noisy). Use a Release build:
#   cmake -S . -B build/rel -G Ninja -DCMAKE_BUILD_TYPE=Release -DQUORVEL_GAME_DIR="$PWD/build/rel"
#   cmake --build build/rel
# (the game directory keeps this build's binary apart from the development build's build/quorvel)
#   bench/run.sh [build dir, default build/rel] [runs, default 5]
set -euo pipefail

build=${1:-build/rel}
runs=${2:-5}
game="$build/quorvel"
[[ -x "$game" ]] || { echo "no game binary at $game: build it first" >&2; exit 1; }
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

# One Google Benchmark figure: median over the repetitions of a benchmark's time (wall and CPU:
# on a busy machine the CPU time is the steadier) or of one of its counters.
bench_figure() {  # binary filter field
  [[ -x "$build/bench/$1" ]] || { echo "not built ($1)"; return; }
  "$build/bench/$1" --benchmark_filter="^$2(/|$)" --benchmark_repetitions="$runs" \
    --benchmark_report_aggregates_only=true --benchmark_format=json 2>/dev/null |
    python3 -c 'import json, sys
field = sys.argv[1]
for b in json.load(sys.stdin)["benchmarks"]:
    if b.get("aggregate_name") == "median":
        if field == "real_time":
            print("%.3g %s (CPU %.3g %s)" % (b["real_time"], b["time_unit"], b["cpu_time"], b["time_unit"]))
        else:
            print("%.3g" % b[field])' "$3"
}

# Wall time of a command in milliseconds, the median of `runs`.
wall_ms() {
  for _ in $(seq "$runs"); do
    local start end
    start=$(date +%s%N)
    "$@" > /dev/null 2>&1 || true
    end=$(date +%s%N)
    echo $(((end - start) / 1000))
  done | median | awk '{ printf "%.1f ms\n", $1 / 1000 }'
}

peak_rss_mb() {
  for _ in $(seq "$runs"); do
    /usr/bin/time -f %M "$@" 2>&1 > /dev/null | tail -n 1
  done | median | awk '{ printf "%.1f MB\n", $1 / 1024 }'
}

headless=("$game" --headless --data-dir "$scratch/data")
printf '%-58s %s\n' "figure" "median of $runs"
printf '%-58s %s\n' "headless play frame, ship flying, no autopilot" "$(bench_figure play_scene PlayFrameShipFlying real_time)"
printf '%-58s %s\n' "headless play frame, autopilot flying" "$(bench_figure play_scene PlayFrame real_time)"
printf '%-58s %s\n' "autopilot planning per frame" "$(bench_figure play_scene AutopilotPlan real_time)"
printf '%-58s %s\n' "play scene load / level reload" "$(bench_figure play_scene LoadPlayScene real_time)"
printf '%-58s %s\n' "heap allocations per steady play frame, ship flying" "$(bench_figure play_scene PlayFrameShipFlying allocs/frame)"
printf '%-58s %s\n' "heap allocations per steady play frame, autopilot" "$(bench_figure play_scene PlayFrame allocs/frame)"
printf '%-58s %s\n' "exec to exit, --headless --frames 1" "$(wall_ms "${headless[@]}" --frames 1)"
printf '%-58s %s\n' "--help" "$(wall_ms "$game" --help)"
printf '%-58s %s\n' "peak RSS, headless play (600 frames, autopilot)" \
  "$(peak_rss_mb "${headless[@]}" --autopilot --fixed-dt 0.02 --frames 600)"
printf '%-58s %s\n' "rendered 1080x1920 frame, llvmpipe (bench scene, no MSAA)" "$(bench_figure render_frame 'BM_RenderFrame/msaa:0/edges:0' real_time)"
printf '%-58s %s\n' "launch to first rendered frame, offscreen, menu" \
  "$(wall_ms "$game" --offscreen --data-dir "$scratch/data" --frames 1)"
printf '%-58s %s\n' "launch to first rendered frame, offscreen, play scene" \
  "$(wall_ms "$game" --offscreen --data-dir "$scratch/data" --scene Gameplay2.0 --frames 1)"
