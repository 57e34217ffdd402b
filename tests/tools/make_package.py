#!/usr/bin/python3
"""Builds firmware packages for tests, the demo and benchmarks.

A package is a bzip2-compressed tar archive holding "PackageDesc.xml", the
release notes "ReleaseNotes.txt" and the image files the descriptor names;
"zvfc2.img" is itself a bzip2-compressed tar of the ZV-FC2 image tree. Sign
the result with make_signed.py. Switches leave out or spoil one part so that
tests can show the loader refuses it.

  make_package.py OUT --image ZV-ENET:4.10:zvenet.img:PN1,PN2 [--image ...]
"""
import argparse
import bz2
import io
import sys
import tarfile
import time
from xml.sax.saxutils import escape


def add(tar, name, data):
    info = tarfile.TarInfo(name)
    info.size = len(data)
    info.mtime = int(time.time())
    info.mode = 0o644
    tar.addfile(info, io.BytesIO(data))


def descriptor(images, minimum_tavu, minimum_bw):
    parts = ["<?xml version=\"1.0\"?>\n<PackageDesc>",
             "<TAVU><MinimumVersion>%s</MinimumVersion></TAVU>" % escape(minimum_tavu),
             "<BW><MinimumVersion>%s</MinimumVersion></BW>" % escape(minimum_bw),
             "<WSDL><SupportedVersion>A</SupportedVersion></WSDL><Ipv6Support/><Images>"]
    for kind, version, location, hardware in images:
        parts.append("<Image><ImageType>%s</ImageType><ImageLocation>%s</ImageLocation>"
                     "<Version><VersionID>%s</VersionID><BuildID>B%s</BuildID></Version>"
                     % (escape(kind), escape(location), escape(version), escape(version)))
        parts.extend("<Hardware>%s</Hardware>" % escape(h) for h in hardware)
        parts.append("</Image>")
    parts.append("</Images></PackageDesc>\n")
    return "".join(parts).encode()


def fc2_tree(size):
    out = io.BytesIO()
    with tarfile.open(fileobj=out, mode="w", format=tarfile.GNU_FORMAT) as tar:
        add(tar, "firmware.bin", b"\xa5" * size)
        add(tar, "etc/version.txt", b"1.01\n")
    return bz2.compress(out.getvalue())


def main():
    p = argparse.ArgumentParser()
    p.add_argument("output")
    p.add_argument("--image", action="append", default=[], help="TYPE:VERSION:LOCATION[:PN,PN]")
    p.add_argument("--image-size", type=int, default=4096, help="bytes of each image")
    p.add_argument("--minimum-tavu", default="1.00")
    p.add_argument("--minimum-bw", default="3.00")
    p.add_argument("--no-descriptor", action="store_true")
    p.add_argument("--broken-descriptor", action="store_true", help="cut the descriptor in half")
    p.add_argument("--no-release-notes", action="store_true")
    p.add_argument("--omit-image", action="append", default=[], help="name it, but leave the file out")
    p.add_argument("--member", action="append", default=[], help="NAME=TEXT, an extra member (hostile names)")
    a = p.parse_args()

    images = []
    for spec in a.image:
        fields = spec.split(":")
        hardware = fields[3].split(",") if len(fields) > 3 else ["PN-" + fields[0]]
        images.append((fields[0], fields[1], fields[2], hardware))
    with bz2.open(a.output, "wb") as raw, tarfile.open(fileobj=raw, mode="w", format=tarfile.GNU_FORMAT) as tar:
        desc = descriptor(images, a.minimum_tavu, a.minimum_bw)
        if a.broken_descriptor:
            desc = desc[:len(desc) // 2]
        if not a.no_descriptor:
            add(tar, "PackageDesc.xml", desc)
        if not a.no_release_notes:
            add(tar, "ReleaseNotes.txt", b"<html><body>Release notes</body></html>\n")
        for kind, version, location, _ in images:
            if location in a.omit_image:
                continue
            if location == "zvfc2.img":
                add(tar, location, fc2_tree(a.image_size))
            else:
                add(tar, location, (kind + " " + version + "\n").encode().ljust(a.image_size, b"\x5a"))
        for member in a.member:
            name, _, text = member.partition("=")
            add(tar, name, text.encode())


if __name__ == "__main__":
    sys.exit(main())
