#!/usr/bin/env bash
# Measures korvlink's launcher mode against the least C program that does the same job
# (bench/reference.c) and a POSIX shell script (bench/reference.sh), side by side with hyperfine,
# and prints the ratios of CPU times and of the medians with their spread, then the peak memory
# of each: with the normal settings file, and against the C program alone with settings files of
# several shapes at the 1 MiB limit.
#
#   bash bench/run.sh                   builds in Release into build-bench/ and measures
#   BENCH_ROUNDS=40 BENCH_RUNS=50 ...   more rounds or runs per round (defaults: 20 and 30)
#   BENCH_GUI_ROUNDS, BENCH_GUI_RUNS    the same for the setup dialog (defaults: 10 and 5)
#   BENCH_PART=launcher or dialog       only launcher mode, or only the setup dialog
#
# A round is one short hyperfine call that measures the three programs one after the other, in
# an order that turns from round to round, so each ratio compares runs taken within a second or
# two: on a machine that is busy with other work, the load changes faster than a long run of
# one program. The ratio printed is the median of the rounds' ratios of medians, and its spread
# the middle half (quartiles) and the whole range of the rounds' ratios.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh --bench

rounds=${BENCH_ROUNDS:-20}
runs=${BENCH_RUNS:-30}
build=build-bench  # the preset's folder: Release, -O2
cmake --preset bench >/dev/null
cmake --build --preset bench --parallel "$(nproc)" >/dev/null

work=$(mktemp -d /tmp/korvlink-bench-XXXXXX)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/config/korvlink" "$work/docs"
printf '[Setup]\nKorvo path=/bin/true -keyboard Suomi\nViewer path=/bin/true\n' \
  >"$work/config/korvlink/korvlink.INI"
touch "$work/docs/report" "$work/docs/%report"

# Settings files at the 1 MiB limit, the largest korvlink reads, each in a config folder of its
# own: the normal file's [Setup] full of other keys before its two, in many short lines or in a
# few long ones, so that every line is looked at before the keys are found.
settings_at_limit() {  # FOLDER LINE_LENGTH
  mkdir -p "$1/korvlink"
  python3 - "$work/config/korvlink/korvlink.INI" "$1/korvlink/korvlink.INI" "$2" <<'PYTHON'
import sys
normal, path, length = sys.argv[1], sys.argv[2], int(sys.argv[3])
header, keys = open(normal).read().split("\n", 1)
room, lines = 1024 * 1024 - len(header) - 1 - len(keys), []
while room > 0:
    line = f"Recent {len(lines)}=/home/user/documents/"
    line = line + "x" * max(0, min(length, room) - len(line) - 1) + "\n"
    if len(line) > room:  # the last line, too short for the rest of the file
        break
    room -= len(line)
    lines.append(line)
with open(path, "w") as file:
    file.write(header + "\n" + "".join(lines) + keys)
PYTHON
}
settings_at_limit "$work/short-lines" 40
settings_at_limit "$work/long-lines" 131072

# What a double-click from a file manager gives: a clean session without a display, so a message
# goes to standard error, and no marker of an earlier korvlink.
export HOME="$work" XDG_CONFIG_HOME="$work/config"
unset DISPLAY WAYLAND_DISPLAY KORVLINK_OPENED_DOCUMENT
# And the session's runtime folder, where korvlink keeps its record of recent starts: the one
# write of launcher mode, measured with the rest. Each run starts from an empty record (hyperfine
# --prepare): started hundreds of times in a row, a document would be refused as a loop after
# four starts, and the runs would time the refusal instead.
mkdir -m 700 "$work/run" "$work/run/korvlink"
export XDG_RUNTIME_DIR="$work/run"
record="$work/run/korvlink/recent-starts"

korvlink="$PWD/$build/bin/korvlink"
reference="$PWD/$build/bench/korvlink_reference"
script="$PWD/bench/reference.sh"
programs=("'$korvlink'" "'$reference'" "sh '$script'")
names=(korvlink "C reference" "shell script")

# measure SCENARIO DOCUMENT [COUNT]: the rounds of one scenario, as hyperfine JSON files, each
# with the order in which it ran the programs (indices into `programs`) beside it. COUNT limits
# it to the first programs (the shell script reads a 1 MiB file for seconds).
measure() {
  local scenario=$1 document=$2 count=${3:-${#programs[@]}} round index order commands
  for ((round = 1; round <= rounds; round++)); do
    order=() commands=()
    for ((index = 0; index < count; index++)); do
      order+=($(((round + index) % count)))
      commands+=("${programs[${order[-1]}]} '$document'")
    done
    echo "${order[*]}" >"$work/$scenario.$round.order"
    # Outlier warnings are expected on a busy machine; the medians are robust to them.
    if ! hyperfine --shell=none --warmup 5 --runs "$runs" --style none --prepare "truncate -s 0 '$record'" \
      --export-json "$work/$scenario.$round.json" "${commands[@]}" >/dev/null 2>"$work/errors"; then
      cat "$work/errors" >&2
      return 1
    fi
  done
}

# peak_rss DOCUMENT PROGRAM...: the median of 21 runs' maximum resident set size, in KiB.
peak_rss() {
  local document=$1; shift
  for _ in $(seq 21); do
    truncate -s 0 "$record"
    /usr/bin/time -f %M "$@" "$document" 2>&1 >/dev/null | tail -n 1
  done |
    sort -n | sed -n 11p
}

echo "korvlink $(git describe --always --dirty 2>/dev/null || echo '?'), $(nproc) CPUs," \
  "$(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2- | sed 's/^ *//')"
part=${BENCH_PART:-all}
if [[ $part != dialog ]]; then
  echo "$rounds rounds of $runs runs (after 5 warm-up runs) for each program"
  measure launcher "$work/docs/report"
  measure message "$work/docs/missing"
  XDG_CONFIG_HOME="$work/short-lines" measure short-lines "$work/docs/report" 2
  XDG_CONFIG_HOME="$work/long-lines" measure long-lines "$work/docs/report" 2
  python3 bench/ratios.py "$work" "$rounds" launcher,message "${names[@]}"
  python3 bench/ratios.py "$work" "$rounds" short-lines,long-lines "${names[@]:0:2}"

  echo
  echo "Peak memory, launcher mode (max RSS, median of 21 runs), normal settings / short lines / long lines:"
  for index in 0 1 2; do
    program=("$korvlink") && ((index != 1)) || program=("$reference")
    ((index != 2)) || program=(sh "$script")
    sizes=("$(peak_rss "$work/docs/report" "${program[@]}")")
    if ((index < 2)); then
      for shape in short-lines long-lines; do
        sizes+=("$(XDG_CONFIG_HOME="$work/$shape" peak_rss "$work/docs/report" "${program[@]}")")
      done
    fi
    printf '  %-13s %s KiB\n' "${names[$index]}" "$(IFS=/ && echo "${sizes[*]}" | sed 's|/| / |g')"
  done
fi
[[ $part != launcher ]] || exit 0

# ---------------------------------------------------------------------------------------------
# Time until the setup dialog is mapped: korvlink with no argument against the least GTK program
# with a window (the goal's yardstick), and against the least with a header bar and a label
# (what any dialog with text pays), each started by bench/map_time.c on one private Xvfb, which
# times from the start until the X server maps the program's first top-level window, then ends
# the program. No window manager runs: under one, the map would wait for its frame and measure
# the manager as well. A round runs the programs one after the other, $gui_runs times, in an
# order that turns from round to round; the ratio is that of the rounds' medians, as above.
# ---------------------------------------------------------------------------------------------
gui_rounds=${BENCH_GUI_ROUNDS:-10}
gui_runs=${BENCH_GUI_RUNS:-5}
map_time="$PWD/$build/bench/korvlink_map_time"
gui_programs=("$korvlink" "$PWD/$build/bench/korvlink_gtk_window" "$PWD/$build/bench/korvlink_gtk_titled_label")

# shellcheck source=tests/support/xvfb.sh
source tests/support/xvfb.sh
trap 'xvfb_stop "$work"; rm -rf "$work"' EXIT
xvfb_start "$work"
# The X11 backend, the default theme, no accessibility bus and no settings daemon, as in the GUI
# tests: nothing that depends on the session the benchmark happens to run in.
export GDK_BACKEND=x11 GTK_THEME=Adwaita NO_AT_BRIDGE=1 GSETTINGS_BACKEND=memory \
  XDG_DATA_HOME="$work/data" XDG_CACHE_HOME="$work/cache"

for program in "${gui_programs[@]}" "${gui_programs[@]}" "${gui_programs[@]}"; do
  "$map_time" "$program" >/dev/null  # warm-up: the libraries and fonts in the page cache
done
for ((round = 1; round <= gui_rounds; round++)); do
  for ((run = 0; run < gui_runs; run++)); do
    for ((index = 0; index < ${#gui_programs[@]}; index++)); do
      program=$(((round + index) % ${#gui_programs[@]}))
      times=$("$map_time" "${gui_programs[$program]}")
      echo "$program $times"
    done
  done >"$work/mapped.$round.times"
done
echo
echo "$gui_rounds rounds of $gui_runs runs (after 3 warm-up runs) for each program; the CPU time" \
  "is the program's until it is ended"
python3 bench/ratios.py "$work" "$gui_rounds" mapped korvlink "GTK window" "titled label"
