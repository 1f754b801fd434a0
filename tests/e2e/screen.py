"""The screen of an X display as a picture: taken with xwd, read without any
imaging library, and written out as PNG for a person to look at."""

import struct
import subprocess
import zlib


class Picture:
    """The screen's pixels as 0xRRGGBB integers, read straight from the
    xwd dump when asked for."""

    def __init__(self, data):
        fields = struct.unpack(">25I", data[:100])
        header_size, _, pixmap_format, _, self.width, self.height = fields[:6]
        byte_order, bits_per_pixel, self._bytes_per_line = fields[7], fields[11], fields[12]
        masks = fields[14:17]
        ncolors = fields[19]

        if pixmap_format != 2 or bits_per_pixel not in (24, 32) or masks != (0xFF0000, 0xFF00, 0xFF):
            raise ValueError("only 24- and 32-bit true-colour screens are read")

        self._data = data
        self._start = header_size + ncolors * 12
        self._step = bits_per_pixel // 8
        self._big_endian = byte_order != 0

    def at(self, x, y):
        i = self._start + y * self._bytes_per_line + x * self._step
        b = self._data[i:i + 3] if not self._big_endian else self._data[i + self._step - 3:i + self._step][::-1]
        return b[0] | (b[1] << 8) | (b[2] << 16)

    def region(self, x, y, width, height):
        """The pixels of a rectangle, row by row."""
        return [self.at(i, j) for j in range(y, y + height) for i in range(x, x + width)]

    def rgb_row(self, x, y, width):
        """One row of a rectangle as R, G, B bytes."""
        i = self._start + y * self._bytes_per_line + x * self._step
        raw = self._data[i:i + width * self._step]
        rgb = bytearray(3 * width)
        offsets = (2, 1, 0) if not self._big_endian else (self._step - 3, self._step - 2, self._step - 1)
        for channel, offset in enumerate(offsets):
            rgb[channel::3] = raw[offset::self._step]
        return bytes(rgb)

    def write_png(self, path, x=0, y=0, width=None, height=None):
        width = self.width - x if width is None else width
        height = self.height - y if height is None else height
        raw = b"".join(b"\0" + self.rgb_row(x, j, width) for j in range(y, y + height))

        def chunk(kind, body):
            return (struct.pack(">I", len(body)) + kind + body
                    + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF))

        header = struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)
        with open(path, "wb") as f:
            f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header)
                    + chunk(b"IDAT", zlib.compress(raw, 1)) + chunk(b"IEND", b""))


def take(display):
    """The whole screen of the display, as it is now."""
    data = subprocess.run(["xwd", "-root", "-silent", "-display", display],
                          check=True, capture_output=True, timeout=20).stdout
    return Picture(data)
