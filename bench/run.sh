#!/usr/bin/env bash
# Prints every performance figure we track, each the median of several runs (the machine may be
# shared, so single runs are noisy). Heap allocations are counted at malloc. Use a Release build:
#   cmake -S . -B build/rel -G Ninja -DCMAKE_BUILD_TYPE=Release -DQUORVEL_GAME_DIR="$PWD/build/rel"
#   cmake --build build/rel
# (the game directory keeps this build's binary apart from the development build's build/quorvel)
#   bench/run.sh [build dir, default build/rel] [runs, default 5]
# The browser build's figures follow when build/web is built (scripts/web.sh --test sets up web/tests).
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

# The CPU time of each pass of a rendered frame (counters of render_frame's BM_RenderPassCosts),
# each the median over the repetitions.
pass_figures() {  # benchmark
  [[ -x "$build/bench/render_frame" ]] || { echo "not built (render_frame)"; return; }
  "$build/bench/render_frame" --benchmark_filter="^$1(/|$)" --benchmark_repetitions="$runs" \
    --benchmark_report_aggregates_only=true --benchmark_format=json 2>/dev/null |
    python3 -c 'import json, sys
for b in json.load(sys.stdin)["benchmarks"]:
    if b.get("aggregate_name") == "median":
        names = ["meshes", "sky", "blended", "bloom", "finish", "quads2D"]
        print(", ".join("%s %.3g" % (n, b[n + "Ms"]) for n in names) + " ms")'
}

# Wall and CPU time (user + system) of a command in milliseconds, each the median of `runs`. With
# FRESH_DATA set to a folder, each run gets a new data folder in it (what a first start finds).
wall_ms() {
  python3 - "$runs" "$@" <<'PY'
import os, resource, statistics, subprocess, sys, tempfile, time
runs, command = int(sys.argv[1]), sys.argv[2:]
walls, cpus = [], []
for _ in range(runs):
    args = list(command)
    if os.environ.get("FRESH_DATA"):
        args += ["--data-dir", tempfile.mkdtemp(dir=os.environ["FRESH_DATA"])]
    before = resource.getrusage(resource.RUSAGE_CHILDREN)
    start = time.monotonic()
    subprocess.run(args, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    walls.append((time.monotonic() - start) * 1000)
    after = resource.getrusage(resource.RUSAGE_CHILDREN)
    cpus.append((after.ru_utime - before.ru_utime + after.ru_stime - before.ru_stime) * 1000)
print("%.1f ms (CPU %.1f ms)" % (statistics.median(walls), statistics.median(cpus)))
PY
}

# Milliseconds from exec to the log's "render: first frame done" and to exit, each the median of
# `runs` (the sound device may still be opening when the first frame is done; exit waits for it).
first_frame_ms() {
  python3 - "$runs" "$@" <<'PY'
import statistics, subprocess, sys, time
runs, command = int(sys.argv[1]), sys.argv[2:]
firsts, exits = [], []
for _ in range(runs):
    start = time.monotonic()
    run = subprocess.Popen(command, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
    first = None
    for line in run.stderr:
        if first is None and "render: first frame done" in line:
            first = (time.monotonic() - start) * 1000
    run.wait()
    exits.append((time.monotonic() - start) * 1000)
    firsts.append(first if first is not None else float("nan"))
print("%.1f ms (exit %.1f ms)" % (statistics.median(firsts), statistics.median(exits)))
PY
}

# Shared objects the dynamic loader maps during a run, at start and later (modules and theirs).
mapped_objects() {
  LD_DEBUG=files "$@" 2>&1 >/dev/null | grep -o 'file=[^ ]*' | sort -u | wc -l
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
printf '%-58s %s\n' "frame a level ends (autopilot, first clear)" "$(bench_figure play_scene LevelEnd/iterations:8/manual_time real_time)"
printf '%-58s %s\n' "heap allocations in the frame a level ends" "$(bench_figure play_scene LevelEnd/iterations:8/manual_time 'allocs/end frame')"
printf '%-58s %s\n' "heap allocations per frame of the result panel's entrance" "$(bench_figure play_scene LevelEnd/iterations:8/manual_time 'allocs/frame after')"
printf '%-58s %s\n' "physics step of a level (150 static, 20 moving)" "$(bench_figure physics_step PhysicsStepOfALevel real_time)"
printf '%-58s %s\n' "heap allocations per physics step of that level" "$(bench_figure physics_step PhysicsStepOfALevel allocs/step)"
printf '%-58s %s\n' "endless run frame at 1 km, autopilot" "$(bench_figure endless_run EndlessFrameAt/1 real_time)"
printf '%-58s %s\n' "endless run frame at 100 km, autopilot" "$(bench_figure endless_run EndlessFrameAt/100 real_time)"
printf '%-58s %s\n' "heap allocations per endless frame at 100 km (steady flight)" "$(bench_figure endless_run EndlessFrameAt/100 allocs/frame)"
printf '%-58s %s\n' "signal emitted to 8 listeners (delegates and lambdas)" "$(bench_figure signal_emit SignalEmitEightListeners real_time)"
printf '%-58s %s\n' "heap allocations per emission of that signal" "$(bench_figure signal_emit SignalEmitEightListeners allocs/emit)"
"${headless[@]}" --frames 1 > /dev/null 2>&1 || true  # the data folder remembers the splash's length
printf '%-58s %s\n' "exec to exit, --headless --frames 1" "$(wall_ms "${headless[@]}" --frames 1)"
printf '%-58s %s\n' "exec to exit, --headless --frames 1, first start" \
  "$(FRESH_DATA="$scratch" wall_ms "$game" --headless --frames 1)"
printf '%-58s %s\n' "exec to exit, --headless --frames 1, play scene" \
  "$(wall_ms "${headless[@]}" --frames 1 --scene Gameplay2.0)"
printf '%-58s %s\n' "exec to exit, 20,000 autopilot frames of the play scene" \
  "$(wall_ms "${headless[@]}" --autopilot --fixed-dt 0.02 --frames 20000 --scene Gameplay2.0)"
printf '%-58s %s\n' "--help" "$(wall_ms "$game" --help)"
printf '%-58s %s\n' "--describe-types" "$(wall_ms "$game" --describe-types)"
printf '%-58s %s\n' "shared objects mapped, --headless --frames 1" "$(mapped_objects "${headless[@]}" --frames 1)"
printf '%-58s %s\n' "shared objects mapped, offscreen menu, 1 frame" \
  "$(mapped_objects "$game" --offscreen --data-dir "$scratch/data" --scene Menu --frames 1)"
printf '%-58s %s\n' "peak RSS, headless play (600 frames, autopilot)" \
  "$(peak_rss_mb "${headless[@]}" --autopilot --fixed-dt 0.02 --frames 600)"
# A window's memory up to its first frames: the splash (FFmpeg, the music) and the menu (fonts). The
# dummy sound driver unless one is set, so a machine without a sound card still makes the music.
audio=(env "SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}")
printf '%-58s %s\n' "peak RSS, offscreen splash (30 frames)" \
  "$(peak_rss_mb "${audio[@]}" "$game" --offscreen --data-dir "$scratch/data" --frames 30)"
printf '%-58s %s\n' "peak RSS, offscreen menu (10 frames)" \
  "$(peak_rss_mb "${audio[@]}" "$game" --offscreen --data-dir "$scratch/data" --scene Menu --frames 10)"
printf '%-58s %s\n' "rendered 1080x1920 frame, llvmpipe (bench scene, no MSAA)" "$(bench_figure render_frame 'BM_RenderFrame/msaa:0/edges:0/scale:100' real_time)"
printf '%-58s %s\n' "  the same with the edge filter (the game's default)" "$(bench_figure render_frame 'BM_RenderFrame/msaa:0/edges:1/scale:100' real_time)"
printf '%-58s %s\n' "  the same without the sky" "$(bench_figure render_frame 'BM_RenderPasses/sky:0/bloom:1' real_time)"
printf '%-58s %s\n' "  the same without bloom" "$(bench_figure render_frame 'BM_RenderPasses/sky:1/bloom:0' real_time)"
printf '%-58s %s\n' "  the same, 3D scene at half the width and height" "$(bench_figure render_frame 'BM_RenderFrame/msaa:0/edges:1/scale:50' real_time)"
printf '%-58s %s\n' "  CPU of each pass, all threads (finish: the edge filter)" "$(pass_figures BM_RenderPassCosts/scale:100)"
printf '%-58s %s\n' "  CPU of each pass, 3D scene at half the width and height" "$(pass_figures BM_RenderPassCosts/scale:50)"
printf '%-58s %s\n' "launch to first rendered frame, offscreen, menu" \
  "$(first_frame_ms "$game" --offscreen --data-dir "$scratch/data" --frames 1)"
printf '%-58s %s\n' "launch to first rendered frame, offscreen, play scene" \
  "$(first_frame_ms "$game" --offscreen --data-dir "$scratch/data" --scene Gameplay2.0 --frames 1)"

# Memory against a scene's size: peak RSS of loading generated scenes of 1, 4 and 15 MB (under
# the 16 MB a scene file may have) over the menu's, per megabyte of file.
python3 bench/big_scene.py "$game" assets "$scratch/big" 1 4 15
menu_kb=$(/usr/bin/time -f %M "$scratch/big/bin/quorvel" --headless --data-dir "$scratch/data" --scene Menu --frames 3 2>&1 >/dev/null | tail -n 1)
for mb in 1 4 15; do
  printf '%-58s %s\n' "peak RSS loading a ${mb} MB scene, over the menu's" \
    "$(peak_rss_mb "$scratch/big/bin/quorvel" --headless --data-dir "$scratch/data" --scene "Big$mb" --frames 3 |
      awk -v base="$menu_kb" -v mb="$mb" '{ over = $1 - base / 1024; printf "%.1f MB (%.1f MB per MB)", over, over / mb }')"
done

# The browser build's figures (download, first frame, menu, play frame, JS heap), when it is built
# (scripts/web.sh): headless Chromium as a phone, software GL.
if [[ -f build/web/quorvel.wasm && -d web/tests/node_modules ]]; then
  echo
  node web/tests/measure.mjs build/web
fi
