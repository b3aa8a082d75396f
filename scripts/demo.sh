#!/usr/bin/env bash
# The main job in one command: installs what the build needs, builds the
# release flavour, writes a small demo job with "kvxspool create" and prints
# it to the built-in virtual printer, showing what the printer saw, and
# decodes the printer commands the job holds.
# Everything it writes stays in build/demo/.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh
scripts/build.sh release

tool=build/release/tools/kvxspool/kvxspool
demo=tools/kvxspool/demo
out=build/demo
mkdir -p "$out"

echo
echo "== kvxspool create $out/demo.kvl --from $demo/demo-job.json"
"$tool" create "$out/demo.kvl" --from "$demo/demo-job.json"

echo
echo "== kvxspool info $out/demo.kvl"
"$tool" info "$out/demo.kvl"
echo
echo "== kvxspool sections $out/demo.kvl"
"$tool" sections "$out/demo.kvl"
echo
echo "== kvxspool objects $out/demo.kvl"
"$tool" objects "$out/demo.kvl"

echo
echo "== kvxspool print $out/demo.kvl --port sim:$demo/demo-printer.json --transcript $out/transcript.json"
"$tool" print "$out/demo.kvl" --port "sim:$demo/demo-printer.json" --transcript "$out/transcript.json"
echo "printed; the virtual printer's transcript (every call on port, sensor and prompt, in order):"
cat "$out/transcript.json"

echo
echo "== kvxspool decode $out/demo.kvl"
"$tool" decode "$out/demo.kvl"
