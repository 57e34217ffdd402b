#!/usr/bin/python3
"""Builds signed files for tests, the demo and benchmarks.

Wraps a payload with a context block, a fingerprint block carrying the
signature, and the signer's certificate chain, in front of the payload
("bottom": payload below the blocks) or behind it ("top"). The tamper
switches change one thing after signing so tests can show it is caught.
"""
import argparse
import base64
import subprocess
import sys

CONTEXT_BEGIN = b"--=</Begin QV Signed File Context\\>=--\n"
CONTEXT_END = b"--=</End QV Signed File Context\\>=--\n"
FP_BEGIN = b"--=</Begin QV Signed File Fingerprint\\>=--\n"
FP_END = b"--=</End QV Signed File Fingerprint\\>=--\n"


def block(begin, label, body, end):
    # The length counts the whole block, its own length line included; the
    # six-digit field keeps that length fixed whatever the value.
    size = len(begin) + len(label) + 9 + len(body) + len(end)
    return begin + label + b": %06d\n" % size + body + end


def sign(key, data, hash_name):
    return subprocess.run(["openssl", "dgst", "-" + hash_name.strip().lower(), "-sign", key],
                          input=data, stdout=subprocess.PIPE, check=True).stdout


def flip(data, at):
    data = bytearray(data)
    data[at] ^= 0x01
    return bytes(data)


def main():
    p = argparse.ArgumentParser()
    p.add_argument("payload")
    p.add_argument("output")
    p.add_argument("--cert", action="append", required=True, help="PEM chain, the signer's first")
    p.add_argument("--key", required=True)
    p.add_argument("--position", choices=["top", "bottom"], default="top")
    p.add_argument("--no-context", action="store_true")
    p.add_argument("--hash", default="sha512", help="digest used and the Hash line's text")
    p.add_argument("--no-signature", action="store_true")
    p.add_argument("--tamper", choices=["payload", "context", "signature", "longsig"])
    p.add_argument("--truncate", type=int, default=0, help="drop this many bytes from the end")
    a = p.parse_args()

    payload = open(a.payload, "rb").read()
    context = b""
    if not a.no_context:
        context = block(CONTEXT_BEGIN, b"Context Length",
                        b"Key: test-key\nHash: sha512\nExt-Records: Ext-Info: test\n", CONTEXT_END)
    signed = context + payload if a.position == "bottom" else payload + context
    sig = sign(a.key, signed, a.hash)
    if a.tamper == "signature":
        sig = flip(sig, len(sig) // 2)
    if a.tamper == "longsig":
        sig = sig + sig
    fields = b"Key: test-key\nHash: " + a.hash.encode() + b"\n"
    if not a.no_signature:
        fields += b"Signature: " + base64.b64encode(sig) + b"\n"
    fingerprint = block(FP_BEGIN, b"Fingerprint Length", fields, FP_END)
    chain = b"".join(open(c, "rb").read() for c in a.cert)
    if a.tamper == "payload":
        payload = flip(payload, len(payload) // 2)
    if a.tamper == "context":
        context = context.replace(b"Ext-Info: test", b"Ext-Info: tesu")
    blocks = context + fingerprint + chain
    out = blocks + payload if a.position == "bottom" else payload + blocks
    if a.truncate:
        out = out[:-a.truncate]
    open(a.output, "wb").write(out)


if __name__ == "__main__":
    sys.exit(main())
