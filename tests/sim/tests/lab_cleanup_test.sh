#!/usr/bin/env bash
# The lab returns its command's exit code and leaves nothing behind: no
# process in its network namespace, no scratch directory, no mount, and no
# simulated address on this machine's own loopback device.
#   lab_cleanup_test.sh LAB SIMULATOR
set -uo pipefail

lab=$1
sim=$2
if [[ $(id -u) -ne 0 ]]; then
    [[ ${TAVU_REQUIRE_E2E:-} == 1 ]] && { echo "FAIL: the lab needs root" >&2; exit 1; }
    echo "skipped: the lab needs root" >&2
    exit 77
fi

# The mount check compares this process's mount table before and after each
# lab. Other work on the machine mounts and unmounts in the host's namespace
# at any time, so the test runs in a mount namespace of its own, cut off from
# the host's changes (private) and then shared again: a lab that let a mount
# escape its own namespace would still propagate it here.
if [[ ${TAVU_CLEANUP_OWN_MOUNTS:-} != 1 ]]; then
    exec env TAVU_CLEANUP_OWN_MOUNTS=1 unshare --mount --propagation private -- \
        sh -ec 'mount --make-rshared / && exec "$0" "$@"' "$0" "$@"
fi
clock_ticks=$(getconf CLK_TCK)

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
    echo "FAIL [$case_name]: $*" >&2
    failures=$((failures + 1))
}

# name | expected exit code | lab options | command run inside (sh -c)
# Every command records its namespace and scratch directory first, and
# leaves a process behind that tries to outlive the lab.
cases=(
    "exit code passes through|7||echo \$TAVU_SIM_DIR >$work/dir; setsid sleep 600 & exit 7"
    "success|0||echo \$TAVU_SIM_DIR >$work/dir; sleep 600 & exit 0"
    "command out of time|124|--timeout 1|echo \$TAVU_SIM_DIR >$work/dir; exec sleep 60"
    # An SFTP session to a module still open when the command ends.
    "module session left open|0||echo \$TAVU_SIM_DIR >$work/dir; d=\$TAVU_SIM_DIR; printf '#!/bin/sh\\necho modpass1\\n' >\$d/ask; chmod 700 \$d/ask; mkfifo \$d/in; sleep 600 >\$d/in & SSH_ASKPASS=\$d/ask SSH_ASKPASS_REQUIRE=force DISPLAY=: setsid sftp -o StrictHostKeyChecking=no -o UserKnownHostsFile=/dev/null zvmadm_@127.0.10.11 <\$d/in >\$d/sftp.out 2>&1 & sleep 2; grep -q Connected \$d/sftp.out"
    "unknown scenario|125|--scenario no-such-scenario|true"
)

# True when process $1 started before the lab ended (or cannot be told).
started_before_the_end() {
    local stat
    stat=$(cat "/proc/$1/stat" 2>/dev/null) || return 1
    # Field 22, counted after the command name, which may hold blanks.
    awk -v ticks="$(echo "${stat##*) }" | cut -d' ' -f20)" -v hz="$clock_ticks" -v ended="$ended" \
        'BEGIN { exit !(ticks / hz <= ended) }'
}

mounts_before=$(wc -l </proc/self/mountinfo)
for entry in "${cases[@]}"; do
    IFS='|' read -r case_name expected options command <<<"$entry"
    rm -f "$work/net" "$work/dir"
    start=$(date +%s)
    # shellcheck disable=SC2086 # options are words on purpose
    "$lab" --sim "$sim" $options -- sh -c "readlink /proc/self/ns/net >$work/net; $command" \
        >"$work/out" 2>&1
    status=$?
    # Seconds since boot when the lab had ended: a process started later is
    # not the lab's, even in a namespace that took the lab's freed number.
    ended=$(cut -d' ' -f1 /proc/uptime)
    elapsed=$(($(date +%s) - start))
    [[ $status == "$expected" ]] || fail "exit code $status, expected $expected: $(cat "$work/out")"
    ((elapsed < 30)) || fail "took $elapsed s"
    if [[ -s $work/net ]]; then
        namespace=$(cat "$work/net")
        [[ $namespace != "$(readlink /proc/self/ns/net)" ]] || fail "the command ran in this namespace"
        # One stat for all processes: the namespace's inode is in its link text.
        inode=${namespace//[^0-9]/}
        while read -r found path; do
            if [[ $found == "$inode" ]]; then
                pid=${path#/proc/}
                pid=${pid%%/*}
                started_before_the_end "$pid" || continue
                fail "process $pid ($(tr '\0' ' ' </proc/$pid/cmdline 2>/dev/null)) is still in the lab's namespace"
            fi
        done < <(stat -L -c '%i %n' /proc/[0-9]*/ns/net 2>/dev/null)
    elif [[ $expected != 125 ]]; then
        fail "the command did not run"
    fi
    if [[ -s $work/dir && -e $(cat "$work/dir") ]]; then
        fail "the scratch directory $(cat "$work/dir") is still there"
    fi
    [[ $(wc -l </proc/self/mountinfo) == "$mounts_before" ]] || fail "the mounts changed"
    if ip -4 -o address show dev lo | grep -q '127\.0\.10\.2/32'; then
        fail "a simulated address is on this machine's loopback device"
    fi
done

if ((failures > 0)); then
    echo "$failures failed" >&2
    exit 1
fi
echo "lab cleanup: ${#cases[@]} cases passed"
