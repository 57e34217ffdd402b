#!/usr/bin/env bash
# Runs COMMAND inside a private network namespace with only its loopback
# device up (all of 127.0.0.0/8 is local there). Exit 77 (skip) where the
# machine cannot make the namespace, unless TAVU_REQUIRE_E2E=1.
set -euo pipefail
if [[ ${1:-} != --inside ]]; then
    if [[ $(id -u) -ne 0 ]] || ! unshare -n true 2>/dev/null; then
        if [[ ${TAVU_REQUIRE_E2E:-} == 1 ]]; then
            echo "netns: cannot make a network namespace (TAVU_REQUIRE_E2E=1)" >&2
            exit 1
        fi
        echo "netns: skipped: cannot make a network namespace" >&2
        exit 77
    fi
    exec unshare -n "$0" --inside "$@"
fi
shift
ip link set lo up
# Outgoing connections take their local ports above every port the tests
# listen on (the FTP server's data ports from 41000, a configured control
# port of 45021): a connection the test made earlier, or one it has not
# closed yet, could otherwise hold the very port that a server binds next.
echo "50000 60999" >/proc/sys/net/ipv4/ip_local_port_range
exec "$@"
