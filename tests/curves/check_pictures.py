#!/usr/bin/env python3
"""Runs the chart tool into a fresh folder and checks that it writes both
pictures as complete PNGs: every chunk's checksum right, 8-bit RGBA at the
stated size, and image data that inflates to exactly that many rows."""

import pathlib
import struct
import subprocess
import sys
import tempfile
import zlib

PICTURES = ("curves-voices.png", "curves-tone.png")
# 900 x 420 points drawn at two pixels per point.
WIDTH, HEIGHT = 1800, 840
PNG_SIGNATURE = b"\x89PNG\r\n\x1a\n"
RGBA, BIT_DEPTH = 6, 8


def check_png(path):
    data = path.read_bytes()
    if not data.startswith(PNG_SIGNATURE):
        return "not a PNG"

    pos, header, idat, ended = len(PNG_SIGNATURE), None, b"", False
    while pos + 12 <= len(data):
        (length,) = struct.unpack(">I", data[pos:pos + 4])
        kind = data[pos + 4:pos + 8]
        if pos + 12 + length > len(data):
            return f"chunk {kind!r} is cut short"
        body = data[pos + 8:pos + 8 + length]
        (crc,) = struct.unpack(">I", data[pos + 8 + length:pos + 12 + length])
        if zlib.crc32(kind + body) != crc:
            return f"chunk {kind!r} is damaged"
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat += body
        elif kind == b"IEND":
            ended = True
            break
        pos += 12 + length

    if header is None or not ended:
        return "no header or no end chunk"
    width, height, depth, colour, _, _, interlace = header
    if (width, height) != (WIDTH, HEIGHT):
        return f"size {width} x {height}, expected {WIDTH} x {HEIGHT}"
    if (depth, colour, interlace) != (BIT_DEPTH, RGBA, 0):
        return f"bit depth {depth}, colour type {colour}, interlace {interlace}: expected 8-bit RGBA"
    # One filter byte and four bytes per pixel on every row.
    if len(zlib.decompress(idat)) != height * (1 + 4 * width):
        return "image data does not fill the picture"
    return None


def main():
    program = sys.argv[1]
    with tempfile.TemporaryDirectory() as folder:
        result = subprocess.run([program, folder], capture_output=True, text=True)
        if result.returncode != 0:
            print(f"{program} exited with {result.returncode}:\n{result.stderr}")
            return 1

        failures = []
        for name in PICTURES:
            path = pathlib.Path(folder, name)
            problem = check_png(path) if path.is_file() else "missing"
            if problem:
                failures.append(f"{name}: {problem}")

        if not failures and pathlib.Path(folder, PICTURES[0]).read_bytes() == pathlib.Path(folder, PICTURES[1]).read_bytes():
            failures.append("both pictures are the same")

        for failure in failures:
            print(failure)
        return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
