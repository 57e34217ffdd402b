#!/usr/bin/python3
"""Seeds of the parallel bzip2 decoder's fuzz target, each under 64 kB: one
byte of choices (see ParallelBunzip2Fuzz.cpp), then streams of several
blocks, with a block magic or an end marker inside a block's data, a wrong
block CRC, a wrong stream CRC, cut short, followed by a second stream and a
trailer, and an empty one; a late block damaged (in its data, its CRC, cut),
where the one-thread decoder takes up the stream after the blocks before it;
two streams of several blocks joined; and level-9 blocks that each decode
to just under 2 MB, the most a decoding thread keeps of a block.

  make_bzip2_seeds.py DIR
"""
import bz2
import os
import sys

BLOCK_MAGIC = 0x314159265359
END_MAGIC = 0x177245385090


def text(size):
    """Compressible text: level-1 blocks of 100 kB shrink to a few kB."""
    lines, n = [], 0
    while sum(map(len, lines)) < size:
        lines.append(b"line %d of the release notes\n" % (n % 5000))
        n += 1
    return b"".join(lines)[:size]


def planted(magic, size):
    """Bytes of the values whose usage map in a block header spells `magic`
    in its first three 16-bit groups (the other groups name one value each);
    no value repeats at once, and a period of 997 keeps it compressible."""
    values = []
    for group in range(16):
        bits = (magic >> (32 - 16 * group)) & 0xFFFF if group < 3 else 0x8000
        values += [group * 16 + bit for bit in range(16) if bits & (0x8000 >> bit)]
    out, index, state = bytearray(), 0, 7
    for i in range(size):
        if i % 997 == 0:
            index, state = 0, 7
        state = state * 1103515245 + 12345 & 0xFFFFFFFF
        index = (index + 1 + (state >> 16) % (len(values) - 1)) % len(values)
        out.append(values[index])
    return bytes(out)


def long_blocks_bytes(size):
    """Runs of 12 equal bytes, each followed by one other byte, from a short
    cycle: bzip2 keeps each 13 as 6 bytes, so a level-9 block decodes to just
    under 2 MB, and the cycle makes it compress to a few kB."""
    out = bytearray()
    for i in range(size // 13 + 1):
        value = (i * 7) % 61 + 1
        out += bytes((value,)) * 12 + bytes((value + 100,))
    return bytes(out[:size])


def magics(stream):
    """Bit positions of the block magics and the end marker."""
    bits = "".join(format(byte, "08b") for byte in stream)
    found = []
    for magic in (BLOCK_MAGIC, END_MAGIC):
        pattern, at = format(magic, "048b"), bits.find(format(magic, "048b"), 32)
        while at >= 0:
            found.append(at)
            at = bits.find(pattern, at + 1)
    return sorted(found)


def flip(stream, bit):
    out = bytearray(stream)
    out[bit // 8] ^= 0x80 >> (bit % 8)
    return bytes(out)


def main():
    directory = sys.argv[1]
    os.makedirs(directory, exist_ok=True)
    blocks = bz2.compress(text(350000), 1)
    found = magics(blocks)
    # Two blocks of just under 2 MB and a small one: within the target's
    # 4 MB bound.
    long_blocks = bz2.compress(long_blocks_bytes(2 * 1949948 + 50000), 9)
    long_found = magics(long_blocks)
    assert len(long_found) == 4, long_found
    seeds = {
        "blocks": b"\x00" + blocks,
        "blocks-kept-1k": b"\x05" + blocks,
        "blocks-limit": b"\x13" + blocks,
        "planted-block-magic": b"\x01" + bz2.compress(text(120000) + planted(BLOCK_MAGIC, 150000), 1),
        "planted-end-marker": b"\x06" + bz2.compress(planted(END_MAGIC, 150000) + text(90000), 1),
        "block-crc": b"\x02" + flip(blocks, found[1] + 48 + 9),
        "stream-crc": b"\x03" + flip(blocks, found[-1] + 48 + 1),
        "cut": b"\x02" + blocks[: len(blocks) * 2 // 3],
        "second-stream": b"\x01" + blocks + bz2.compress(b"second", 9) + b"trailer" * 40,
        "empty": b"\x00" + bz2.compress(b"", 9),
        "late-block-data": b"\x03" + flip(blocks, found[-2] + 48 + 32 + 700),
        "late-block-crc": b"\x07" + flip(blocks, found[-2] + 48 + 3),
        "late-block-cut": b"\x01" + blocks[: (found[-2] + found[-1]) // 16],
        "joined-streams": b"\x02" + blocks + bz2.compress(text(250000), 1),
        "joined-streams-second-damaged": b"\x03" + blocks + flip(bz2.compress(text(250000), 1), 900),
        "long-blocks": b"\x03" + long_blocks,
        "long-blocks-late-damage": b"\x02" + flip(long_blocks, long_found[-2] + 48 + 32 + 400),
    }
    for name, data in seeds.items():
        assert len(data) < 65536, name
        with open(os.path.join(directory, "seed-" + name), "wb") as f:
            f.write(data)


if __name__ == "__main__":
    main()
