#!/usr/bin/env bash
# Runs the download tests against real servers in a private network and
# mount namespace: the scripted web and FTP peers (peers.py), vsftpd for an
# anonymous login over IPv4 and IPv6 and vsftpd for a local account.
#
#   download_lab.sh TEST_BINARY [ARG...]
#
# Exit code: the test binary's; 77 when this machine cannot make the
# namespaces (not root, no unshare) unless TAVU_REQUIRE_E2E=1, which turns
# that into a failure; 125 when a peer does not come up.
set -euo pipefail

readonly SKIPPED=77
readonly SETUP_FAILED=125
# Wall-clock seconds for a peer to come up: a loaded machine can stretch a
# start many times over.
readonly READY_WAIT_SECONDS=60

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

if [[ ${DOWNLOAD_LAB_INSIDE:-} != 1 ]]; then
    if [[ $(id -u) -ne 0 ]] || ! command -v unshare >/dev/null || ! command -v vsftpd >/dev/null; then
        if [[ ${TAVU_REQUIRE_E2E:-} == 1 ]]; then
            echo "download lab: needs root, unshare and vsftpd (TAVU_REQUIRE_E2E=1)" >&2
            exit "$SETUP_FAILED"
        fi
        echo "download lab: skipped: needs root, unshare and vsftpd" >&2
        exit "$SKIPPED"
    fi
    export DOWNLOAD_LAB_INSIDE=1
    exec unshare --net --mount --pid --fork --propagation private "$0" "$@"
fi

die() {
    echo "download lab: $*" >&2
    exit "$SETUP_FAILED"
}

T=$(mktemp -d /tmp/tavu-download-lab.XXXXXX)
trap 'rm -rf "$T"' EXIT
chmod 755 "$T"
ip link set lo up

# Content: a small package and one larger than any buffer of the clients.
mkdir -p "$T/www" "$T/anon" "$T/home" "$T/empty"
head -c 300000 /dev/urandom >"$T/www/pkg.bin"
printf 'package' >"$T/www/small.bin"
: >"$T/www/empty.bin"
cp "$T/www/pkg.bin" "$T/www/small.bin" "$T/anon/"
install -d -m 755 -o 4243 -g 4243 "$T/home/pkguser"
cp "$T/www/pkg.bin" "$T/home/pkguser/account.bin"
chmod 644 "$T"/anon/* "$T"/home/pkguser/*
openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -keyout "$T/key.pem" \
    -out "$T/cert.pem" -days 3 -subj /CN=localhost \
    -addext 'subjectAltName=DNS:localhost,IP:127.0.0.1' 2>/dev/null

# The local account exists only in this mount namespace.
cp /etc/passwd "$T/passwd"
cp /etc/shadow "$T/shadow"
echo "pkguser:x:4243:4243:download test:$T/home/pkguser:/bin/sh" >>"$T/passwd"
echo "pkguser:$(openssl passwd -6 pkg-pass):19000:0:99999:7:::" >>"$T/shadow"
printf 'auth required pam_unix.so nodelay\naccount required pam_unix.so\nsession required pam_permit.so\n' \
    >"$T/pam-vsftpd"
mount --bind "$T/passwd" /etc/passwd
mount --bind "$T/shadow" /etc/shadow
mount --bind "$T/pam-vsftpd" /etc/pam.d/vsftpd

vsftpd_conf() { # name, listen lines...
    local name=$1
    shift
    {
        printf '%s\n' "$@"
        cat <<CONF
background=NO
pasv_enable=YES
secure_chroot_dir=$T/empty
seccomp_sandbox=NO
write_enable=NO
xferlog_enable=NO
vsftpd_log_file=$T/$name.log
CONF
    } >"$T/$name.conf"
}
vsftpd_conf anon4 listen=YES listen_ipv6=NO listen_address=127.0.30.2 listen_port=21 \
    anonymous_enable=YES anon_root="$T/anon" no_anon_password=YES local_enable=NO \
    pasv_address=127.0.30.2
vsftpd_conf anon6 listen=NO listen_ipv6=YES listen_address6=::1 listen_port=2121 \
    anonymous_enable=YES anon_root="$T/anon" no_anon_password=YES local_enable=NO
vsftpd_conf account listen=YES listen_ipv6=NO listen_address=127.0.30.3 listen_port=21 \
    anonymous_enable=NO local_enable=YES check_shell=NO pam_service_name=vsftpd \
    chroot_local_user=YES allow_writeable_chroot=YES pasv_address=127.0.30.3

pids=()
start_ready() { # name, command... -> waits for its "READY" line
    local name=$1
    shift
    "$@" >"$T/$name.out" 2>"$T/$name.err" &
    pids+=($!)
    local deadline=$((SECONDS + READY_WAIT_SECONDS))
    while ((SECONDS <= deadline)); do
        grep -q READY "$T/$name.out" 2>/dev/null && return 0
        kill -0 "${pids[-1]}" 2>/dev/null || die "$name ended: $(cat "$T/$name.err")"
        sleep 0.02
    done
    die "$name did not come up within $READY_WAIT_SECONDS s"
}
start_listening() { # address, port, command...
    local address=$1 port=$2
    shift 2
    "$@" >/dev/null 2>&1 &
    pids+=($!)
    local deadline=$((SECONDS + READY_WAIT_SECONDS))
    while ((SECONDS <= deadline)); do
        ss -Hltn "sport = :$port" | grep -q "$address" && return 0
        kill -0 "${pids[-1]}" 2>/dev/null || die "$* ended"
        sleep 0.02
    done
    die "$* did not come up within $READY_WAIT_SECONDS s"
}

py=/usr/bin/python3
start_ready http $py "$here/peers.py" http 127.0.30.1 8080 "$T/www"
start_ready https $py "$here/peers.py" https 127.0.30.1 8443 "$T/www" "$T/cert.pem" "$T/key.pem"
# "localhost" resolves to either loopback address.
start_ready https4 $py "$here/peers.py" https 127.0.0.1 8443 "$T/www" "$T/cert.pem" "$T/key.pem"
start_ready https6 $py "$here/peers.py" https ::1 8443 "$T/www" "$T/cert.pem" "$T/key.pem"
start_ready ftp $py "$here/peers.py" ftp 127.0.30.4 21 "$T/www"
start_ready ftp6 $py "$here/peers.py" ftp ::1 2122 "$T/www"
start_ready ftpbusy $py "$here/peers.py" ftp 127.0.30.5 21 "$T/www" --greeting "421 Too many users."
start_listening 127.0.30.2 21 vsftpd "$T/anon4.conf"
start_listening '::1' 2121 vsftpd "$T/anon6.conf"
start_listening 127.0.30.3 21 vsftpd "$T/account.conf"

export DOWNLOAD_LAB_FILES="$T/www"
status=0
"$@" || status=$?
kill "${pids[@]}" 2>/dev/null || true
wait 2>/dev/null || true
exit "$status"
