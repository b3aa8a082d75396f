#!/usr/bin/env bash
# A spool folder shared between hosts through a real GlusterFS.
#
#   gluster_shared_folder_test.sh KVXSPOOL SHARED_JOB_WRITER [--bench KVX_BENCH_SPOOL]
#
# Starts a private glusterd on 127.0.0.2 (GlusterFS refuses 127.0.0.1 for a
# brick), creates a one-brick volume with the volume options that
# docs/shared-folders.md gives, and mounts it twice with the FUSE client and
# default mount options, as a renderer's host and an output stage's host
# would. A writer puts growing jobs in through one mount; kvxspool follow and
# print take them through the other, while they grow. Checked: every
# section arrives, the printed bytes equal "kvxspool raw" of the finished
# job, no damage is reported, and a job name deleted and written again is
# followed to the end of the new job.
#
# Everything runs in private mount and network namespaces: glusterd's fixed
# folders (/var/lib/glusterd, /var/log/glusterfs, /run/gluster) are covered
# by empty private ones, and the loopback address and glusterd's port belong
# to this test alone. The machine's own GlusterFS, if any, is neither used
# nor disturbed. Everything is torn down at the end, also on failure.
#
# With --bench, the follow latency on this volume is measured afterwards
# (kvx_bench_spool BM_SectionLatency/2) instead of being a pass criterion.
#
# Exit codes: 0 passed, 1 failed, 77 skipped (no FUSE on this machine).
set -euo pipefail

if [ $# -ne 2 ] && [ $# -ne 4 ]; then
  echo "usage: $0 KVXSPOOL SHARED_JOB_WRITER [--bench KVX_BENCH_SPOOL]" >&2
  exit 2
fi
tool=$1
writer=$2
bench=""
if [ $# -eq 4 ]; then
  [ "$3" = "--bench" ] || { echo "usage: $0 KVXSPOOL SHARED_JOB_WRITER [--bench KVX_BENCH_SPOOL]" >&2; exit 2; }
  bench=$4
fi

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

if [ ! -c /dev/fuse ]; then
  echo "SKIP: this machine has no FUSE (/dev/fuse is missing), so the GlusterFS client cannot mount a volume"
  exit 77
fi
for command in glusterd gluster glusterfs unshare ip mountpoint; do
  command -v "$command" >/dev/null ||
    fail "$command is missing (scripts/install-deps.sh installs glusterfs-server and glusterfs-client)"
done

if [ -z "${KVX_GLUSTER_NAMESPACE:-}" ]; then
  unshare --mount --net --propagation private true 2>/dev/null ||
    fail "cannot create private mount and network namespaces (the test needs root)"
  export KVX_GLUSTER_NAMESPACE=1
  exec unshare --mount --net --propagation private "$0" "$@"
fi

# ---- Inside the private namespaces ---------------------------------------------------

ip link set lo up
address=127.0.0.2
volume=kvx

# glusterd and the processes it starts write to fixed folders; here they
# get empty private ones.
mount -t tmpfs kvx-gluster-run /run
mkdir -p /run/gluster
[ -d /var/lib/glusterd ] && mount -t tmpfs kvx-glusterd-state /var/lib/glusterd
if [ -d /var/log/glusterfs ]; then
  mount -t tmpfs kvx-gluster-logs /var/log/glusterfs
else
  mount -t tmpfs kvx-gluster-logs /var/log
fi

root=$(mktemp -d /tmp/kvx-gluster.XXXXXX)
mkdir -p "$root"/{state,run,log,brick,mnt-writer,mnt-reader,out}

gl() { gluster --glusterd-sock="$root/run/glusterd.socket" --mode=script "$@"; }

stop_pid_file() {
  local file=$1 pid
  [ -f "$file" ] || return 0
  pid=$(cat "$file" 2>/dev/null) || return 0
  [ -n "$pid" ] || return 0
  kill "$pid" 2>/dev/null || return 0
  for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || return 0; sleep 0.1; done
  kill -9 "$pid" 2>/dev/null || true
}

cleanup() {
  local status=$?
  set +e
  trap - EXIT
  # Writers and readers of this test first, so nothing holds the mounts.
  for pid in $(jobs -p); do kill "$pid" 2>/dev/null; done
  wait 2>/dev/null
  for mount in "$root/mnt-writer" "$root/mnt-reader"; do
    mountpoint -q "$mount" && umount "$mount" 2>/dev/null || umount -l "$mount" 2>/dev/null
  done
  stop_pid_file "$root/run/client-writer.pid"
  stop_pid_file "$root/run/client-reader.pid"
  if [ -S "$root/run/glusterd.socket" ]; then gl volume stop "$volume" force >/dev/null 2>&1; fi
  for brick in "$root"/run/vols/*/*.pid; do stop_pid_file "$brick"; done
  stop_pid_file "$root/run/glusterd.pid"
  if [ $status -ne 0 ]; then
    echo "---- GlusterFS logs (last lines) ----" >&2
    for log in "$root"/log/*.log /var/log/glusterfs/bricks/*.log; do
      [ -f "$log" ] && { echo "== $log" >&2; grep -E '\] [EW] \[' "$log" | tail -n 5 >&2; }
    done
  fi
  rm -rf "$root"
  exit $status
}
trap cleanup EXIT

# ---- The volume --------------------------------------------------------------------

cat >"$root/glusterd.vol" <<EOF
volume management
    type mgmt/glusterd
    option working-directory $root/state
    option run-directory $root/run
    option glusterd-sockfile $root/run/glusterd.socket
    option transport-type socket
    option transport.socket.bind-address $address
    option ping-timeout 0
    option event-threads 1
end-volume
EOF
glusterd -f "$root/glusterd.vol" -l "$root/log/glusterd.log" -p "$root/run/glusterd.pid" ||
  fail "glusterd did not start"
for _ in $(seq 100); do [ -S "$root/run/glusterd.socket" ] && break; sleep 0.1; done
[ -S "$root/run/glusterd.socket" ] || fail "glusterd did not open its socket"

gl volume create "$volume" "$address:$root/brick" force >/dev/null || fail "volume create"
# The volume options of docs/shared-folders.md.
while read -r option value; do
  gl volume set "$volume" "$option" "$value" >/dev/null || fail "volume set $option $value"
done <<'EOF'
performance.stat-prefetch off
performance.quick-read off
EOF
gl volume start "$volume" >/dev/null || fail "volume start"

mount_volume() {
  local name=$1
  glusterfs --volfile-server="$address" --volfile-id="$volume" -l "$root/log/client-$name.log" \
    -p "$root/run/client-$name.pid" "$root/mnt-$name" || fail "mount $name"
  for _ in $(seq 100); do
    mountpoint -q "$root/mnt-$name" && [ -w "$root/mnt-$name" ] && return 0
    sleep 0.1
  done
  fail "the volume did not appear at $root/mnt-$name"
}
mount_volume writer
mount_volume reader
[ "$(stat -f -c %T "$root/mnt-reader")" = "fuseblk" ] || [ "$(stat -f -c %T "$root/mnt-reader")" = "fuse" ] ||
  fail "the reader's mount is not a FUSE mount: $(stat -f -c %T "$root/mnt-reader")"

# ---- Growing jobs, followed and printed on the other mount ------------------------------

sections=16

# run_case NAME WRITER [--replace-after K]
run_case() {
  local name=$1 kind=$2
  shift 2
  local written="$root/mnt-writer/$name.kvl" read="$root/mnt-reader/$name.kvl" out="$root/out/$name"
  local start=$SECONDS
  "$tool" follow "$read" --timeout 20 >"$out.follow" 2>"$out.follow.err" &
  local follow=$!
  "$tool" print "$read" --port "file:$out.printed" --timeout 20 >"$out.print" 2>"$out.print.err" &
  local print=$!
  "$writer" "$kind" "$written" "$sections" 40 250 "$@" 2>"$out.writer.err" || {
    cat "$out.writer.err" >&2
    fail "$name: the writer failed"
  }
  wait "$follow" || { cat "$out.follow.err" >&2; fail "$name: follow failed"; }
  wait "$print" || { cat "$out.print.err" >&2; fail "$name: print failed"; }

  # The finished job, read through the writer's mount.
  "$tool" sections "$written" >"$out.sections" || fail "$name: sections"
  "$tool" raw "$written" --out "$out.raw" >/dev/null || fail "$name: raw"
  [ "$(grep -c . "$out.sections")" -eq $((sections + 1)) ] || fail "$name: the job does not have $sections sections"
  head -n -1 "$out.follow" | cmp -s - "$out.sections" || {
    diff "$out.sections" "$out.follow" >&2
    fail "$name: follow did not show every section as written"
  }
  [ "$(tail -n 1 "$out.follow")" = "job complete: $sections sections" ] || fail "$name: follow did not end complete"
  cmp "$out.printed" "$out.raw" || fail "$name: the printed bytes differ from raw"
  if grep -qiE "damage|invalid|error" "$out.follow.err" "$out.print.err"; then
    cat "$out.follow.err" "$out.print.err" >&2
    fail "$name: a reader reported damage"
  fi
  echo "ok: $name ($kind writer${*:+ $*}): $sections sections followed and $(stat -c %s "$out.printed") bytes printed" \
    "through the other mount in $((SECONDS - start)) s"
}

run_case library library
run_case plain plain
run_case replaced library --replace-after 5

if [ -n "$bench" ]; then
  KVX_BENCH_DIR="$root/mnt-writer" KVX_BENCH_FOLLOW_DIR="$root/mnt-reader" \
    "$bench" --benchmark_filter='BM_SectionLatency/2' --benchmark_repetitions=1
fi
echo "PASS: GlusterFS shared spool folder"
