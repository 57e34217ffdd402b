#!/usr/bin/env bash
# Run inside the simulator's lab: starts formpeer.py in front of the
# simulated domain manager and runs the form-post tests.
#   formpost_lab.sh TEST_BINARY [ARG...]
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
out="$TAVU_SIM_DIR/formpeer"
mkdir -p "$out"
openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -keyout "$out/key.pem" \
    -out "$out/cert.pem" -days 3 -subj /CN=formpeer 2>/dev/null
/usr/bin/python3 "$here/formpeer.py" 127.0.10.90 "$out" "$out/cert.pem" "$out/key.pem" \
    127.0.10.11 "$TAVU_SIM_CONTROL" >"$out/peer.out" 2>"$out/peer.err" &
peer=$!
trap 'kill $peer 2>/dev/null || true' EXIT
# Wall-clock seconds: a loaded machine can stretch the peer's start.
deadline=$((SECONDS + 60))
while ((SECONDS <= deadline)); do
    grep -q READY "$out/peer.out" 2>/dev/null && break
    kill -0 $peer 2>/dev/null || { echo "formpeer ended: $(cat "$out/peer.err")" >&2; exit 125; }
    sleep 0.02
done
grep -q READY "$out/peer.out" || { echo "formpeer did not come up within 60 s" >&2; exit 125; }
export FORM_PEER_DIR="$out"
"$@"
