#!/usr/bin/env python3
"""Rewrites a "settings.dat" that the game wrote so that every field holds an extreme value of its type, the record
staying whole (so the game reads every field of it rather than rejecting the file).

    extreme_settings.py IN OUT high|low

high: int32 fields 2147483647, floats 3.4e38 or +inf, bytes 255, long texts, full top lists and roster.
low:  int32 fields -2147483648, floats -3.4e38, -inf or NaN, bytes 255.
The version and the record's own counts stay as they must be for the record to be read.
"""
import math
import struct
import sys

# The fixed part of the record after the version, in order: i int32, b uint8, f float32, s text, r reserved int32
# (read and dropped, left as written).
FIELDS = ("i" + "b" * 6 + "iiii" + "b" + "iii" + "bb" + "i" * 8 + "b" * 5 + "iii" + "bb" + "i" + "b" + "iii" + "bb"
          + "iii" + "b" * 5 + "ff" + "r" * 12 + "i" + "f" * 6 + "ii" + "b" * 7
          + "ss" + "fibbfbiibbsisiiiiffi" + "b" * 6)


class Reader:
    def __init__(self, data):
        self.data, self.at = data, 0

    def take(self, n):
        chunk = self.data[self.at:self.at + n]
        if len(chunk) != n:
            sys.exit("settings.dat ends early at %d" % self.at)
        self.at += n
        return chunk

    def i32(self):
        return struct.unpack("<i", self.take(4))[0]

    def text(self):
        end = self.data.index(b"\0", self.at)
        value = self.data[self.at:end]
        self.at = end + 1
        return value


def main():
    source, target, mode = sys.argv[1], sys.argv[2], sys.argv[3]
    high = mode == "high"
    r = Reader(open(source, "rb").read())
    out = bytearray(r.take(4))          # the version
    floats = [3.4e38, math.inf] if high else [-3.4e38, -math.inf, math.nan]
    n_float = 0
    for kind in FIELDS:
        if kind in "ir":
            r.take(4)
            out += struct.pack("<i", 2147483647 if high else -2147483648) if kind == "i" else b"\0" * 4
        elif kind == "b":
            r.take(1)
            out += b"\xff"
        elif kind == "f":
            r.take(4)
            out += struct.pack("<f", floats[n_float % len(floats)])
            n_float += 1
        else:
            r.text()
            out += (b"\xe9" * 300 if high else b"") + b"\0"

    long_name = b"\xff" * 200

    def strings(items):
        return struct.pack("<i", len(items)) + b"".join(s + b"\0" for s in items)

    def ints(items):
        return struct.pack("<i", len(items)) + b"".join(struct.pack("<i", v) for v in items)

    extreme = 2147483647 if high else -2147483648
    # The roster: version 2, keys, values (texts) and ints; written again full of long names and extreme numbers.
    version = r.i32()
    for _ in range(2):
        for _ in range(r.i32()):
            r.text()
    r.take(4 * r.i32())
    names = [long_name] * 40 if high else []
    out += struct.pack("<i", version) + strings(names) + strings(names) + ints([extreme] * len(names))
    # The two top lists: version 1, reserved, names, values.
    for _ in range(2):
        version, reserved = r.i32(), r.i32()
        count = r.i32()
        for _ in range(count):
            r.text()
        count = r.i32()
        r.take(4 * count)
        out += struct.pack("<ii", version, reserved)
        entries = 8 if high else 3
        out += strings([long_name] * entries) + ints([extreme] * entries)
    for _ in range(2):
        count = r.i32()
        r.take(count)
        out += struct.pack("<i", count) + b"\xff" * count
    if r.at != len(r.data):
        sys.exit("settings.dat has %d bytes after its record" % (len(r.data) - r.at))
    open(target, "wb").write(bytes(out))


if __name__ == "__main__":
    main()
