#!/usr/bin/python3
"""Builds firmware packages for tests, the demo and benchmarks.

A package is a bzip2-compressed tar archive holding "PackageDesc.xml", the
release notes "ReleaseNotes.txt" and the image files the descriptor names;
"zvfc2.img" is itself a bzip2-compressed tar of the ZV-FC2 image tree. Sign
the result with make_signed.py. Switches leave out or spoil one part so that
tests can show the loader refuses it.

  make_package.py OUT --image ZV-ENET:4.10:zvenet.img:PN1,PN2 [--image ...]

A damaged archive (--damage) is built whole in memory before it is
compressed; every other package streams.
"""
import argparse
import bz2
import io
import os
import sys
import tarfile
from xml.sax.saxutils import escape

# A fixed time, so the same arguments always make the same bytes.
MTIME = 1700000000


def add(tar, name, data):
    info = tarfile.TarInfo(name)
    info.size = len(data)
    info.mtime = MTIME
    info.mode = 0o644
    tar.addfile(info, io.BytesIO(data))


def descriptor(images, minimum_tavu, minimum_bw, build_id=None):
    parts = ["<?xml version=\"1.0\"?>\n<PackageDesc>",
             "<TAVU><MinimumVersion>%s</MinimumVersion></TAVU>" % escape(minimum_tavu),
             "<BW><MinimumVersion>%s</MinimumVersion></BW>" % escape(minimum_bw),
             "<WSDL><SupportedVersion>A</SupportedVersion></WSDL><Ipv6Support/><Images>"]
    for kind, version, location, hardware in images:
        parts.append("<Image><ImageType>%s</ImageType><ImageLocation>%s</ImageLocation>"
                     "<Version><VersionID>%s</VersionID><BuildID>%s</BuildID></Version>"
                     % (escape(kind), escape(location), escape(version),
                        escape(build_id if build_id is not None else "B" + version)))
        parts.extend("<Hardware>%s</Hardware>" % escape(h) for h in hardware)
        parts.append("</Image>")
    parts.append("</Images></PackageDesc>\n")
    return "".join(parts).encode()


def add_link(tar, name, target, kind):
    info = tarfile.TarInfo(name)
    info.type = kind
    info.linkname = target
    info.mtime = MTIME
    tar.addfile(info)


def add_links(tar, specs, kind):
    for spec in specs:
        name, _, target = spec.partition("=")
        add_link(tar, name, target, kind)


def fc2_tree(size, members, symlinks, depth=0, trailing_zeros=0):
    """The ZV-FC2 image: a bzip2-compressed tar of the image tree, with a file
    `depth` directories deep when asked, and `trailing_zeros` zero bytes after
    the compressed stream (which the decoder never reads, but which make the
    image look that much larger)."""
    out = io.BytesIO()
    with tarfile.open(fileobj=out, mode="w", format=tarfile.GNU_FORMAT) as tar:
        add(tar, "firmware.bin", b"\xa5" * size)
        add(tar, "etc/version.txt", b"1.01\n")
        add_links(tar, symlinks, tarfile.SYMTYPE)
        for member in members:
            name, _, text = member.partition("=")
            add(tar, name, text.encode())
        if depth:
            add(tar, "d/" * (depth - 1) + "deep.txt", b"deep\n")
    return bz2.compress(out.getvalue()) + bytes(trailing_zeros)


def damage(archive, member, how):
    """Spoils a finished tar archive at `member`: "cut" ends the archive
    halfway through its content (its size then runs past the end); "next"
    flips a byte of the block right after its content (the next header, whose
    check sum then fails, or the end block)."""
    at = 0
    while at + 512 <= len(archive):
        header = tarfile.TarInfo.frombuf(archive[at:at + 512], tarfile.ENCODING, "surrogateescape")
        content = at + 512
        following = content + (header.size + 511) // 512 * 512
        if header.name == member:
            if how == "cut":
                return archive[:content + header.size // 2]
            spoiled = bytearray(archive)
            spoiled[following] ^= 0x01
            return bytes(spoiled)
        at = following
    raise SystemExit("no member %s to damage" % member)


def image_bytes(kind, version, size, random_content, runs=False):
    head = (kind + " " + version + "\n").encode()
    if runs:
        return head + run_bytes(max(size - len(head), 0))
    if random_content:
        return head + os.urandom(max(size - len(head), 0))
    return head.ljust(size, b"\x5a")


def run_bytes(size):
    """Runs of 12 equal random bytes, each followed by one other random byte:
    bzip2 keeps such a 13 as 6 bytes, so a level-9 block (900 kB so kept)
    decodes to just under 2 MB, the most a decoding thread keeps of a block,
    and the package still expands less than its load allows."""
    runs = [bytes((v,)) * 12 for v in range(256)]
    pieces, last = [], 0
    noise = os.urandom(2 * (size // 13 + 1))
    for i in range(0, len(noise), 2):
        value = (last + 1 + noise[i] % 255) % 256
        last = (value + 1 + noise[i + 1] % 255) % 256
        pieces.append(runs[value])
        pieces.append(bytes((last,)))
    return b"".join(pieces)[:size]


def main():
    p = argparse.ArgumentParser()
    p.add_argument("output")
    p.add_argument("--image", action="append", default=[], help="TYPE:VERSION:LOCATION[:PN,PN]")
    p.add_argument("--image-size", type=int, default=4096, help="bytes of each image")
    p.add_argument("--size-of", action="append", default=[],
                   help="LOCATION=BYTES, that image's size instead")
    p.add_argument("--tree-size", type=int, help="bytes of the zvfc2.img tree's firmware "
                   "(default: --image-size)")
    p.add_argument("--minimum-tavu", default="1.00")
    p.add_argument("--minimum-bw", default="3.00")
    p.add_argument("--build-id", help="every image's BuildID (default: B and its version)")
    p.add_argument("--no-descriptor", action="store_true")
    p.add_argument("--broken-descriptor", action="store_true", help="cut the descriptor in half")
    p.add_argument("--no-release-notes", action="store_true")
    p.add_argument("--omit-image", action="append", default=[], help="name it, but leave the file out")
    p.add_argument("--member", action="append", default=[], help="NAME=TEXT, an extra member (hostile names)")
    p.add_argument("--symlink", action="append", default=[], help="NAME=TARGET, a symbolic link member")
    p.add_argument("--tree-member", action="append", default=[], help="NAME=TEXT in the zvfc2.img tree")
    p.add_argument("--tree-symlink", action="append", default=[], help="NAME=TARGET in the zvfc2.img tree")
    p.add_argument("--random-images", action="store_true", help="incompressible image contents")
    p.add_argument("--run-images", action="store_true",
                   help="images of runs of random bytes: blocks that decode to just under 2 MB")
    p.add_argument("--bomb", type=int, default=0, help="an extra member of this many zero bytes")
    p.add_argument("--bomb-tree", type=int, default=0, help="zero bytes in the zvfc2.img tree")
    p.add_argument("--tree-depth", type=int, default=0,
                   help="a file this many directories deep in the zvfc2.img tree")
    p.add_argument("--tree-trailing-zeros", type=int, default=0,
                   help="zero bytes after the zvfc2.img tree's bzip2 stream")
    p.add_argument("--damage", help="LOCATION:cut or LOCATION:next, a spoiled member (damage())")
    a = p.parse_args()

    sizes = {}
    for spec in a.size_of:
        location, _, size = spec.partition("=")
        sizes[location] = int(size)
    images = []
    for spec in a.image:
        fields = spec.split(":")
        hardware = fields[3].split(",") if len(fields) > 3 else ["PN-" + fields[0]]
        images.append((fields[0], fields[1], fields[2], hardware))
    plain = io.BytesIO() if a.damage else None
    with (plain if plain else bz2.open(a.output, "wb")) as raw, \
            tarfile.open(fileobj=raw, mode="w", format=tarfile.GNU_FORMAT) as tar:
        desc = descriptor(images, a.minimum_tavu, a.minimum_bw, a.build_id)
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
                members = a.tree_member + (["zero.bin=" + "\0" * a.bomb_tree] if a.bomb_tree else [])
                tree_size = a.image_size if a.tree_size is None else a.tree_size
                add(tar, location, fc2_tree(tree_size, members, a.tree_symlink, a.tree_depth,
                                            a.tree_trailing_zeros))
            else:
                size = sizes.get(location, a.image_size)
                add(tar, location, image_bytes(kind, version, size, a.random_images, a.run_images))
        for member in a.member:
            name, _, text = member.partition("=")
            add(tar, name, text.encode())
        add_links(tar, a.symlink, tarfile.SYMTYPE)
        if a.bomb:
            add(tar, "zero.bin", bytes(a.bomb))
        if plain:
            tar.close()
            member, _, how = a.damage.rpartition(":")
            with open(a.output, "wb") as out:
                out.write(bz2.compress(damage(plain.getvalue(), member, how)))


if __name__ == "__main__":
    sys.exit(main())
