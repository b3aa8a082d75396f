#!/usr/bin/env bash
# Measures kvxspool's data paths side by side with plain tools doing the same
# work, in one run on one machine, and prints one line per pair:
#   NAME: ours / reference = RATIO (what is compared; target)
# Each side runs several times (best time counts), with a sync before every
# run so that neither side pays for the other's write-back.
#
#   bench/compare.sh [--small] [--build DIR] [--dir DIR] [--runs N]
#
# --small: small sizes (8 MiB of bands, 2,000 and 20,000 sections), to prove
# that the script works; the figures then mean little. Default: 1 GiB of
# bands and 100,000 and 1,000,000 sections. --dir: where the files go
# (default: a folder under the build folder); everything is deleted at the
# end. Needs socat for the tcp pair (skipped without it).
set -euo pipefail

small=0
build=""
runs=3
dir=""
while [ $# -gt 0 ]; do
  case "$1" in
    --small) small=1 ;;
    --build) build=$2; shift ;;
    --dir) dir=$2; shift ;;
    --runs) runs=$2; shift ;;
    -h|--help) sed -n '2,15p' "$0"; exit 0 ;;
    *) echo "usage: bench/compare.sh [--small] [--build DIR] [--dir DIR] [--runs N]" >&2; exit 2 ;;
  esac
  shift
done
root=$(cd "$(dirname "$0")/.." && pwd)
build=${build:-$root/build/release}
kvxspool=$build/tools/kvxspool/kvxspool
[ -x "$kvxspool" ] || { echo "compare.sh: $kvxspool not built" >&2; exit 2; }
dir=${dir:-$build/compare}
mkdir -p "$dir"
work=$(mktemp -d "$dir/run.XXXXXX")
listener=""
cleanup() {
  [ -n "$listener" ] && kill "$listener" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

if [ "$small" = 1 ]; then
  band_mib=0; band_kib=512; sections_low=2000; sections_high=20000
else
  band_mib=64; band_kib=0; sections_low=100000; sections_high=1000000
fi
bands=16

now() { date +%s.%N; }
# calc EXPRESSION: floating-point arithmetic.
calc() { awk "BEGIN { printf \"%.9f\", $1 }"; }
# best_of COMMAND...: the shortest wall time of $runs runs, in seconds.
best_of() {
  local best="" start end t
  for _ in $(seq "$runs"); do
    sync
    start=$(now)
    "$@" >/dev/null
    end=$(now)
    t=$(calc "$end - $start")
    if [ -z "$best" ] || [ "$(calc "$t < $best")" = "1.000000000" ]; then best=$t; fi
  done
  echo "$best"
}
# report NAME OURS REFERENCE WHAT TARGET: ours / reference of the two figures.
report() {
  printf '%s: ours / reference = %.3f (%s; ours %.6g s, reference %.6g s; target %s)\n' \
    "$1" "$(calc "$2 / $3")" "$4" "$2" "$3" "$5"
}
# speed NAME OURS_TIME REFERENCE_TIME TARGET: the ratio of speeds (reference
# time / our time), so that 1 means as fast as the reference.
speed() {
  printf '%s: ours / reference = %.3f (speed; ours %.4f s, reference %.4f s; target %s)\n' \
    "$1" "$(calc "$3 / $2")" "$2" "$3" "$4"
}

# ---- Band files into a job, and the job out again ---------------------------
desc=$work/bands.json
{
  echo '{"complete": true, "sections": ['
  for i in $(seq 1 $bands); do
    if [ "$band_mib" -gt 0 ]; then
      head -c $((band_mib << 20)) /dev/urandom >"$work/band$i"
    else
      head -c $((band_kib << 10)) /dev/urandom >"$work/band$i"
    fi
    sep=","; [ "$i" = $bands ] && sep=""
    echo "  {\"kind\": 2, \"data\": {\"file\": \"band$i\"}}$sep"
  done
  echo ']}'
} >"$desc"
band_files=()
for i in $(seq 1 $bands); do band_files+=("$work/band$i"); done
cat_bands() { cat "${band_files[@]}" >"$work/cat.out"; }
create_job() { rm -f "$work/job.kvl"; "$kvxspool" create "$work/job.kvl" --from "$desc"; }
speed "create from band files" "$(best_of create_job)" "$(best_of cat_bands)" ">= 0.95"
rm -f "$work/cat.out"

job=$work/job.kvl
raw_out() { "$kvxspool" raw "$job" --out "$work/raw.out"; }
cat_out() { cat "$job" >"$work/raw.out"; }
speed "raw --out to a file" "$(best_of raw_out)" "$(best_of cat_out)" ">= 0.95"
rm -f "$work/raw.out"

if command -v socat >/dev/null 2>&1; then
  port=$(( 20000 + RANDOM % 20000 ))
  socat -u TCP-LISTEN:$port,bind=127.0.0.1,reuseaddr,fork OPEN:/dev/null &
  listener=$!
  sleep 0.3
  print_tcp() { "$kvxspool" print "$job" --port "tcp://127.0.0.1:$port"; }
  socat_tcp() { socat -u "FILE:$job" "TCP:127.0.0.1:$port"; }
  speed "print to a loopback tcp listener" "$(best_of print_tcp)" "$(best_of socat_tcp)" ">= 0.95"
  kill "$listener" 2>/dev/null || true
  listener=""
else
  echo "print to a loopback tcp listener: skipped (socat is not installed)"
fi

# ---- Tools that look at a job without reading its raster ----------------------
cat_null() { cat "$job" >/dev/null; }
reference=$(best_of cat_null)
for tool in info sections objects decode; do
  look() { "$kvxspool" "$tool" "$job"; }
  report "$tool of a job of $bands raster sections" "$(best_of look)" "$reference" "time" "< 0.05"
done
rm -f "$job" "${band_files[@]}"

# ---- Many sections ------------------------------------------------------------
# sections_job N FILE [PART_SIZE]: a complete job of one kind-2 section and N
# one-byte raw sections, written by create from a description.
sections_job() {
  local n=$1 out=$2 part=${3:-}
  {
    printf '{"complete": true,'
    [ -n "$part" ] && printf ' "part_size": %s, "part_reserve": 64,' "$part"
    printf ' "sections": [{"kind": 2, "data": {"hex": "00"}}'
    awk -v n="$n" 'BEGIN { for (i = 0; i < n; i++) printf ",{\"kind\": 3, \"data\": {\"hex\": \"%02x\"}}", i % 256 }'
    printf ']}\n'
  } >"$work/sections.json"
  rm -f "$out" "$out"#*
  if [ -x /usr/bin/time ]; then
    /usr/bin/time -f '%e %M' -o "$work/create.time" "$kvxspool" create "$out" --from "$work/sections.json"
    read -r create_seconds create_kib <"$work/create.time"
    echo "create of $n sections: $create_seconds s, peak $create_kib KiB" \
      "(description $(stat -c %s "$work/sections.json") bytes)"
  else
    "$kvxspool" create "$out" --from "$work/sections.json"
  fi
  rm -f "$work/sections.json"
}
declare -A forward
for n in $sections_low $sections_high; do
  sections_job "$n" "$work/many.kvl"
  raw_forward() { "$kvxspool" raw "$work/many.kvl" --out "$work/many.out"; }
  raw_reverse() { "$kvxspool" raw "$work/many.kvl" --reverse --out "$work/many.out"; }
  forward[$n]=$(best_of raw_forward)
  report "raw --reverse of $n sections against forward" "$(best_of raw_reverse)" "${forward[$n]}" "time" "<= 1.2"
  rm -f "$work/many.kvl" "$work/many.out"
done
per_low=$(calc "${forward[$sections_low]} / $sections_low")
per_high=$(calc "${forward[$sections_high]} / $sections_high")
report "raw per section, $sections_high against $sections_low sections" "$per_high" "$per_low" "time per section" "<= 1.5"

# Part files: the same with parts of 4 MiB (64 KiB in the small run).
part=$(( small == 1 ? 65536 : 4194304 ))
declare -A parted
for n in $sections_low $sections_high; do
  sections_job "$n" "$work/parts.kvl" "$part"
  raw_parts() { "$kvxspool" raw "$work/parts.kvl" --out "$work/parts.out"; }
  parted[$n]=$(best_of raw_parts)
  rm -f "$work/parts.kvl" "$work/parts.kvl"#* "$work/parts.out"
done
report "raw per section in part files, $sections_high against $sections_low sections" \
  "$(calc "${parted[$sections_high]} / $sections_high")" \
  "$(calc "${parted[$sections_low]} / $sections_low")" "time per section" "<= 1.5"
