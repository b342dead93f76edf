#!/usr/bin/env bash
# Fuzzes the entry points that read outside input.
#   bash scripts/fuzz.sh [seconds]
# Builds the libFuzzer targets of fuzz/ (see scripts/instrumented.sh),
# gathers seed inputs from examples/, the tests' fixtures, fuzz/seeds and
# ../shared into build/fuzz/seeds, then runs every target for the given
# seconds (default 600), at most FUZZ_PARALLEL (default 4) at once. Each
# target's grown corpus stays in build/fuzz/corpus/<target>, its log in
# build/fuzz/logs and what it found (crash-*, timeout-*, oom-*, leak-*) in
# build/fuzz/findings/<target>. Exits non-zero when any target found
# something. FUZZ_FLAGS adds libFuzzer flags to every run, such as
# "-fork=1 -ignore_timeouts=1" to go on past a known slow input.
# A finding replays with build/instrumented/fuzz_<target> FILE, and shrinks
# with -minimize_crash=1 -runs=100000 added.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
source "$root/scripts/instrumented.sh"
cd "$root"

seconds="${1:-600}"
parallel="${FUZZ_PARALLEL:-4}"
[[ $seconds =~ ^[0-9]+$ ]] || { echo "usage: bash scripts/fuzz.sh [seconds]" >&2; exit 2; }

targets=(load_ontology native_yaml linkml turtle json intent)
# Inputs longer than these are cut; they keep one run fast while leaving
# room for several records, nested blocks and long texts.
declare -A max_len=([load_ontology]=16384 [native_yaml]=8192 [linkml]=8192
                    [turtle]=16384 [json]=8192 [intent]=4096)
declare -A dict=([load_ontology]="detect yaml turtle json" [native_yaml]=yaml [linkml]=yaml
                 [turtle]=turtle [json]=json [intent]=intent)

cmake --build "$INSTRUMENTED" -j "$parallel" --target "${targets[@]/#/fuzz_}"
fuzz="$root/build/fuzz"

shopt -s nullglob globstar
shared="$root/../shared"
seeds="$fuzz/seeds"
rm -rf "$seeds" "$fuzz/dicts"
mkdir -p "$fuzz/dicts" "$fuzz/logs"

# Copies files into a target's seeds, cut to the target's length, each
# after an optional first line (the hint line of load_ontology).
add_seeds() {
  local target="$1" first_line="$2" file
  shift 2
  mkdir -p "$seeds/$target"
  for file in "$@"; do
    [[ -f $file ]] || continue
    local name="${file#"$root/"}"
    { [[ -z $first_line ]] || printf '%s\n' "${file##*/}"
      head -c "${max_len[$target]}" "$file"; } >"$seeds/$target/${name//\//_}"
  done
}

yaml_files=(examples/*.yaml tests/fixtures/**/*.yaml "$shared"/samples/linkml/*.yaml)
turtle_files=("$shared"/conformance/**/*.ttl "$shared"/conformance/**/*.nt
              "$shared"/samples/{turtle_owl,shacl,skos}/*.{ttl,owl,shacl})
intent_files=(fuzz/seeds/intent/*.json)
add_seeds native_yaml "" "${yaml_files[@]}"
add_seeds linkml "" "${yaml_files[@]}"
add_seeds turtle "" "${turtle_files[@]}"
add_seeds json "" "${intent_files[@]}" tests/**/*.json "$shared"/samples/jsonld/*.jsonld
add_seeds intent "" "${intent_files[@]}"
add_seeds load_ontology hint "${yaml_files[@]}" tests/fixtures/** "$shared"/samples/*/*.* "${turtle_files[@]}"
rm -f "$seeds"/load_ontology/*README.md

for target in "${targets[@]}"; do
  for name in ${dict[$target]}; do cat "fuzz/dicts/$name.dict"; done >"$fuzz/dicts/$target.dict"
done

run_target() {
  local target="$1"
  mkdir -p "$fuzz/corpus/$target" "$fuzz/findings/$target"
  local status=0
  "$INSTRUMENTED/fuzz_$target" "$fuzz/corpus/$target" "$seeds/$target" \
    -max_total_time="$seconds" -max_len="${max_len[$target]}" -timeout=10 -rss_limit_mb=1024 \
    -dict="$fuzz/dicts/$target.dict" -artifact_prefix="$fuzz/findings/$target/" \
    -print_final_stats=1 ${FUZZ_FLAGS:-} >"$fuzz/logs/$target.log" 2>&1 || status=$?
  echo "$status" >"$fuzz/logs/$target.status"
}

started="$fuzz/logs/started"
touch "$started"
echo "fuzz: ${#targets[@]} targets, ${seconds} s each, ${parallel} at once; logs in $fuzz/logs"
for target in "${targets[@]}"; do
  while (($(jobs -rp | wc -l) >= parallel)); do wait -n || true; done
  run_target "$target" &
done
wait

# One line per target from libFuzzer's closing statistics.
final_stat() { sed -n "s/^stat::$1: *//p" "$fuzz/logs/$2.log" | tail -1; }
found=0
printf '%-14s %12s %8s %7s %7s %7s  %s\n' target executions exec/s cov ft corpus result
for target in "${targets[@]}"; do
  log="$fuzz/logs/$target.log"
  progress="$(grep -E '^#[0-9]+' "$log" | tail -1 || true)"
  cov="$(sed -n 's/.* cov: \([0-9]*\).*/\1/p' <<<"$progress")"
  ft="$(sed -n 's/.* ft: \([0-9]*\).*/\1/p' <<<"$progress")"
  corpus="$(sed -n 's/.* corp: \([0-9]*\).*/\1/p' <<<"$progress")"
  result=ok
  if [[ "$(cat "$fuzz/logs/$target.status")" != 0 ]]; then
    found=1
    artifacts="$(find "$fuzz/findings/$target" -type f -newer "$started" | tr '\n' ' ')"
    result="FOUND ${artifacts:-(no input saved; see $log)}"
  fi
  printf '%-14s %12s %8s %7s %7s %7s  %s\n' "$target" "$(final_stat number_of_executed_units "$target")" \
    "$(final_stat average_exec_per_sec "$target")" "${cov:--}" "${ft:--}" "${corpus:--}" "$result"
done
if ((found)); then
  for target in "${targets[@]}"; do
    [[ "$(cat "$fuzz/logs/$target.status")" == 0 ]] && continue
    echo "---- $target: $fuzz/logs/$target.log (end)"
    tail -n 40 "$fuzz/logs/$target.log"
  done
  exit 1
fi
