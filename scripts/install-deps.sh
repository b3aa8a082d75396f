#!/usr/bin/env bash
# Installs the Debian packages that building, testing, benchmarking and
# fuzzing need. Idempotent: installs only what is missing.
set -euo pipefail

packages=(
  build-essential cmake pkg-config
  libgtest-dev libgmock-dev libbenchmark-dev
  nlohmann-json3-dev libcli11-dev libtinyxml2-dev libmd-dev
  clang libclang-rt-14-dev locales
  # The print service's durable queue (kvxspool serve).
  libsqlite3-dev
  # The CUPS backend: libcups to build it, cupsd and its clients for its system tests.
  cups cups-client libcups2-dev
  # The SNMP status sensor (net-snmp) and its tests: a private snmpd, the snmp
  # clients, and python3 for the test's pass_persist Printer-MIB agent.
  libsnmp-dev snmpd snmp python3
  # A real GlusterFS (server and FUSE client) for the shared-spool-folder test,
  # which gives it a loopback address of its own in a network namespace (ip).
  glusterfs-server glusterfs-client iproute2
  # bench/compare.sh: the reference side of the tcp pair (a listener and a sender)
  socat
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if ((${#missing[@]})); then
  echo "installing: ${missing[*]}"
  sudo_cmd=()
  if [ "$(id -u)" != 0 ]; then sudo_cmd=(sudo); fi
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# A locale whose decimal separator is a comma, so the tests can show that
# numbers in printer commands and journals never follow the process's locale.
if ! locale -a 2>/dev/null | grep -qi '^de_DE\.utf-\?8$'; then
  echo "generating the de_DE.UTF-8 locale"
  sudo_cmd=()
  if [ "$(id -u)" != 0 ]; then sudo_cmd=(sudo); fi
  "${sudo_cmd[@]}" localedef -i de_DE -f UTF-8 de_DE.UTF-8
fi
