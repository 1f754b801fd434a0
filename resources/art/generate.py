#!/usr/bin/env python3
"""Renders the pedal's pictures from the SVG sources beside this script.

    python3 resources/art/generate.py           writes resources/pictures/
    python3 resources/art/generate.py --check   renders into a temporary folder and
                                                compares with resources/pictures/

Every control frame is a picture of the whole pedal body at the Medium window size
(450 x 726), transparent except where the control is drawn: the editor stretches each
frame over the body and clips it to the control's bounds. The baseplate is rendered at
the Large body size (600 x 968) so that it stays crisp there. The window sizes, the
bar's height and where each control lies come from the editor's layout
(resources/layout.toml, read through resources/layout.py).

Only the standard library and librsvg's rsvg-convert are used. rsvg-convert runs with a
private fontconfig setup (fonts.conf) so that the installed fonts and the user's
settings cannot change the text. The pictures are written as 8-bit RGBA PNGs with zlib
level 1 and no row filter, which the plug-in decodes fastest.
"""

import argparse
import concurrent.futures
import math
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import time
import xml.etree.ElementTree as ET
import zlib
from itertools import accumulate

ART_DIR = os.path.dirname(os.path.abspath(__file__))
RESOURCES_DIR = os.path.dirname(ART_DIR)
PICTURES_DIR = os.path.join(RESOURCES_DIR, "pictures")

sys.path.insert(0, RESOURCES_DIR)
import layout  # noqa: E402

LAYOUT = layout.Layout()

SVG_NS = "http://www.w3.org/2000/svg"
ET.register_namespace("", SVG_NS)
ET.register_namespace("xlink", "http://www.w3.org/1999/xlink")

# The window sizes the editor offers; a frame must survive the rounding of each.
WINDOW_SIZES = [(width, height) for _, width, height in LAYOUT.window_sizes]

# The body of the window a new editor opens at (Medium), where the frames land one to
# one: the size of every control frame and the pixels of the SVG sources. The
# baseplate is drawn for the largest body.
FRAME_WIDTH, FRAME_HEIGHT = LAYOUT.body_size(*LAYOUT.default_window_size())
BASEPLATE_WIDTH, BASEPLATE_HEIGHT = LAYOUT.body_size(*max(WINDOW_SIZES))

BODY_DESIGN_WIDTH = LAYOUT.body["body_design_width"]
BODY_DESIGN_HEIGHT = LAYOUT.body["body_design_height"]

# Pixels kept free inside the bounds at every size, so rounding and resampling never cut a control.
SAFETY_MARGIN = 2

# Highest alpha allowed on the edge of a control's drawing area: anything more means the
# drawing runs into the bounds and would be cut.
EDGE_ALPHA_LIMIT = 4

# Largest difference, in levels of 255, that --check accepts in any premultiplied channel.
CHECK_TOLERANCE = 2

KNOB_FRAMES = 31
KNOB_SWEEP_DEGREES = 135.0


def knob_angles():
    return [-KNOB_SWEEP_DEGREES + 2.0 * KNOB_SWEEP_DEGREES * i / (KNOB_FRAMES - 1)
            for i in range(KNOB_FRAMES)]


SELECTOR_ANGLES = [-50.0, 0.0, 50.0]

# folder, template, the control in the editor's layout, how the frames vary
CONTROLS = [
    ("Knob_Drive", "knob.svg", "driveKnob", ("rotate", knob_angles())),
    ("Knob_Tone", "knob.svg", "toneKnob", ("rotate", knob_angles())),
    ("Knob_Level", "knob.svg", "levelKnob", ("rotate", knob_angles())),
    ("Selector_DiodeMode", "selector.svg", "diodeModeSelector", ("rotate", SELECTOR_ANGLES)),
    ("Selector_Oversampling", "selector.svg", "oversamplingSelector", ("rotate", SELECTOR_ANGLES)),
    ("Toggle_BypassMode", "toggle.svg", "bypassModeToggle", ("states", 2)),
    ("LED", "led.svg", "led", ("states", 2)),
    ("Footswitch", "footswitch.svg", "footswitch", ("states", 2)),
]

# Marks a baseplate element that belongs to a control: its x and y are offsets from
# that control's centre.
CONTROL_ATTRIBUTE = "data-control"


# ---------------------------------------------------------------------------------------
# Geometry: where the editor puts each control (resources/layout.py).

def safe_area(control):
    """The part of a frame (integer rectangle) that is inside the control's bounds at
    every window size, less the safety margin: where the control may draw."""
    left, top, right, bottom = -1e9, -1e9, 1e9, 1e9
    for width, height in WINDOW_SIZES:
        x, y, w, h = LAYOUT.control_bounds(control, width, height)
        body_top = LAYOUT.bar_height(height)
        scale_x = FRAME_WIDTH / width
        scale_y = FRAME_HEIGHT / (height - body_top)
        left = max(left, x * scale_x)
        top = max(top, (y - body_top) * scale_y)
        right = min(right, (x + w) * scale_x)
        bottom = min(bottom, (y + h - body_top) * scale_y)
    x0 = math.ceil(left) + SAFETY_MARGIN
    y0 = math.ceil(top) + SAFETY_MARGIN
    x1 = math.floor(right) - SAFETY_MARGIN
    y1 = math.floor(bottom) - SAFETY_MARGIN
    return x0, y0, x1 - x0, y1 - y0


def design_centre(control):
    """The control's centre in frame pixels (the Medium body)."""
    cx, cy = LAYOUT.controls[control][:2]
    return cx * FRAME_WIDTH / BODY_DESIGN_WIDTH, cy * FRAME_HEIGHT / BODY_DESIGN_HEIGHT


# ---------------------------------------------------------------------------------------
# PNG reading and writing (8-bit RGB or RGBA, not interlaced: what rsvg-convert writes).

def _paeth_row(line, prev, bpp):
    for i in range(len(line)):
        if i >= bpp:
            a = line[i - bpp]
            c = prev[i - bpp]
        else:
            a = c = 0
        b = prev[i]
        p = a + b - c
        pa = abs(p - a)
        pb = abs(p - b)
        pc = abs(p - c)
        if pa <= pb and pa <= pc:
            pred = a
        elif pb <= pc:
            pred = b
        else:
            pred = c
        line[i] = (line[i] + pred) & 255


def _unfilter(raw, width, height, bpp):
    stride = width * bpp
    out = bytearray(height * stride)
    prev = bytearray(stride)
    pos = 0
    filters = set()
    for y in range(height):
        kind = raw[pos]
        line = bytearray(raw[pos + 1:pos + 1 + stride])
        pos += 1 + stride
        filters.add(kind)
        if kind == 1:
            for c in range(bpp):
                line[c::bpp] = bytes(v & 255 for v in accumulate(line[c::bpp]))
        elif kind == 2:
            line = bytearray((a + b) & 255 for a, b in zip(line, prev))
        elif kind == 3:
            for i in range(stride):
                left = line[i - bpp] if i >= bpp else 0
                line[i] = (line[i] + ((left + prev[i]) >> 1)) & 255
        elif kind == 4:
            _paeth_row(line, prev, bpp)
        elif kind != 0:
            raise ValueError("bad PNG row filter %d" % kind)
        out[y * stride:(y + 1) * stride] = line
        prev = line
    return out, filters


class Picture:
    """Straight (not premultiplied) 8-bit RGBA pixels."""

    def __init__(self, width, height, rgba):
        self.width = width
        self.height = height
        self.rgba = rgba


def read_png(data):
    """Returns (Picture, info) where info tells how the file was encoded."""
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError("not a PNG file")
    pos = 8
    header = None
    idat = []
    while pos < len(data):
        (length,) = struct.unpack(">I", data[pos:pos + 4])
        kind = data[pos + 4:pos + 8]
        body = data[pos + 8:pos + 8 + length]
        pos += 12 + length
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat.append(body)
        elif kind == b"IEND":
            break
    if header is None:
        raise ValueError("PNG without header")
    width, height, depth, colour, _, _, interlace = header
    if depth != 8 or colour not in (2, 6) or interlace != 0:
        raise ValueError("unsupported PNG (depth %d, colour type %d, interlace %d)"
                         % (depth, colour, interlace))
    bpp = 4 if colour == 6 else 3
    pixels, filters = _unfilter(zlib.decompress(b"".join(idat)), width, height, bpp)
    if bpp == 3:
        rgba = bytearray(width * height * 4)
        for c in range(3):
            rgba[c::4] = pixels[c::3]
        rgba[3::4] = b"\xff" * (width * height)
        pixels = rgba
    return Picture(width, height, pixels), {"colour": colour, "filters": filters}


def _chunk(kind, body):
    return (struct.pack(">I", len(body)) + kind + body
            + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF))


def write_png(path, picture):
    """8-bit RGBA, every row with filter type 0, zlib level 1."""
    stride = picture.width * 4
    rows = bytearray()
    for y in range(picture.height):
        rows += b"\x00"
        rows += picture.rgba[y * stride:(y + 1) * stride]
    header = struct.pack(">IIBBBBB", picture.width, picture.height, 8, 6, 0, 0, 0)
    with open(path, "wb") as out:
        out.write(b"\x89PNG\r\n\x1a\n")
        out.write(_chunk(b"IHDR", header))
        out.write(_chunk(b"IDAT", zlib.compress(bytes(rows), 1)))
        out.write(_chunk(b"IEND", b""))


# ---------------------------------------------------------------------------------------
# Rendering.

def rsvg_environment(work_dir):
    env = dict(os.environ)
    env["FONTCONFIG_FILE"] = os.path.join(ART_DIR, "fonts.conf")
    env["XDG_CACHE_HOME"] = os.path.join(work_dir, "cache")
    env["LC_ALL"] = "C"
    env.pop("FONTCONFIG_PATH", None)
    return env


def rsvg(svg_bytes, work_dir, width=None, height=None):
    command = ["rsvg-convert", "--format", "png", "--accept-language", "en"]
    if width is not None:
        command += ["--width", str(width), "--height", str(height)]
    try:
        done = subprocess.run(command, input=svg_bytes, capture_output=True,
                              env=rsvg_environment(work_dir), check=False)
    except FileNotFoundError:
        raise SystemExit("rsvg-convert not found: install librsvg2-bin (tools/setup.sh)")
    if done.returncode != 0:
        raise RuntimeError("rsvg-convert failed: " + done.stderr.decode(errors="replace"))
    picture, _ = read_png(done.stdout)
    return picture


def instantiate(template_path, variation, frame, centre, area):
    """The template's SVG for one frame, with its view box set to the drawing area of
    the frame (the template's origin is the control's centre)."""
    tree = ET.parse(template_path)
    root = tree.getroot()
    kind, values = variation
    if kind == "rotate":
        rotors = [e for e in root.iter() if "rotor" in e.get("class", "").split()]
        if not rotors:
            raise ValueError(template_path + " has no element of class 'rotor'")
        for element in rotors:
            element.set("transform", "rotate(%.6f)" % values[frame])
    else:
        for state in range(values):
            groups = [e for e in root.iter() if "state-%d" % state in e.get("class", "").split()]
            if not groups:
                raise ValueError("%s has no element of class 'state-%d'" % (template_path, state))
            for group in groups:
                group.set("display", "inline" if state == frame else "none")
    x, y, w, h = area
    root.set("viewBox", "%.6f %.6f %d %d" % (x - centre[0], y - centre[1], w, h))
    root.set("width", str(w))
    root.set("height", str(h))
    return ET.tostring(root, encoding="utf-8")


def edge_alpha(picture):
    """Highest alpha on the outermost rows and columns."""
    w, h, a = picture.width, picture.height, picture.rgba[3::4]
    edge = list(a[:w]) + list(a[(h - 1) * w:]) + list(a[0::w]) + list(a[w - 1::w])
    return max(edge)


def place(picture, area):
    """A transparent frame with the picture put into the given area."""
    x, y, w, h = area
    frame = bytearray(FRAME_WIDTH * FRAME_HEIGHT * 4)
    for row in range(h):
        start = ((y + row) * FRAME_WIDTH + x) * 4
        frame[start:start + w * 4] = picture.rgba[row * w * 4:(row + 1) * w * 4]
    return Picture(FRAME_WIDTH, FRAME_HEIGHT, frame)


def render_frame(job):
    folder, template, control, variation, frame, out_dir, work_dir = job
    area = safe_area(control)
    svg = instantiate(os.path.join(ART_DIR, template), variation, frame,
                      design_centre(control), area)
    picture = rsvg(svg, work_dir)
    if (picture.width, picture.height) != (area[2], area[3]):
        raise RuntimeError("%s frame %d rendered at the wrong size" % (folder, frame))
    if edge_alpha(picture) > EDGE_ALPHA_LIMIT:
        raise RuntimeError("%s frame %d reaches the edge of its bounds (alpha %d): it would be cut"
                           % (folder, frame, edge_alpha(picture)))
    name = os.path.join(folder, "frame_%02d.png" % frame)
    write_png(os.path.join(out_dir, name), place(picture, area))
    return name


def pixels(value):
    """A coordinate as the SVG sources write it: to a thousandth of a pixel."""
    return ("%.3f" % value).rstrip("0").rstrip(".")


def baseplate_svg():
    """baseplate.svg with each element that belongs to a control moved to the control's
    centre."""
    path = os.path.join(ART_DIR, "baseplate.svg")
    root = ET.parse(path).getroot()
    if root.get("viewBox") != "0 0 %d %d" % (FRAME_WIDTH, FRAME_HEIGHT):
        raise ValueError("%s is not drawn for the %d x %d body" % (path, FRAME_WIDTH, FRAME_HEIGHT))
    for element in root.iter():
        control = element.attrib.pop(CONTROL_ATTRIBUTE, None)
        if control is None:
            continue
        if control not in LAYOUT.controls:
            raise ValueError("%s: no control %r in the layout" % (path, control))
        centre = design_centre(control)
        for axis, origin in zip(("x", "y"), centre):
            element.set(axis, pixels(origin + float(element.get(axis, "0"))))
    return ET.tostring(root, encoding="utf-8")


def render_baseplate(job):
    out_dir, work_dir = job
    picture = rsvg(baseplate_svg(), work_dir, BASEPLATE_WIDTH, BASEPLATE_HEIGHT)
    write_png(os.path.join(out_dir, "baseplate.png"), picture)
    return "baseplate.png"


def frame_count(variation):
    kind, values = variation
    return len(values) if kind == "rotate" else values


def expected_files():
    names = ["baseplate.png"]
    for folder, _, _, variation in CONTROLS:
        names += [os.path.join(folder, "frame_%02d.png" % i) for i in range(frame_count(variation))]
    return names


def render_all(out_dir, work_dir, workers):
    os.makedirs(os.path.join(work_dir, "cache"), exist_ok=True)
    for folder, _, _, _ in CONTROLS:
        os.makedirs(os.path.join(out_dir, folder), exist_ok=True)
    jobs = []
    for folder, template, control, variation in CONTROLS:
        for frame in range(frame_count(variation)):
            jobs.append((folder, template, control, variation, frame, out_dir, work_dir))
    with concurrent.futures.ProcessPoolExecutor(max_workers=workers) as pool:
        baseplate = pool.submit(render_baseplate, (out_dir, work_dir))
        names = list(pool.map(render_frame, jobs))
        names.append(baseplate.result())
    return names


# ---------------------------------------------------------------------------------------
# Checking.

def premultiplied_difference(a, b):
    """Largest difference between two straight-alpha RGBA buffers, compared premultiplied."""
    worst = 0
    for i in range(0, len(a), 4):
        if a[i:i + 4] == b[i:i + 4]:
            continue
        alpha_a, alpha_b = a[i + 3], b[i + 3]
        worst = max(worst, abs(alpha_a - alpha_b))
        for c in range(3):
            worst = max(worst, abs((a[i + c] * alpha_a + 127) // 255 - (b[i + c] * alpha_b + 127) // 255))
    return worst


def compare(name, fresh_dir):
    """None when the committed picture matches the fresh one, else what differs."""
    committed_path = os.path.join(PICTURES_DIR, name)
    if not os.path.isfile(committed_path):
        return "missing"
    with open(committed_path, "rb") as f:
        committed, info = read_png(f.read())
    with open(os.path.join(fresh_dir, name), "rb") as f:
        fresh, _ = read_png(f.read())
    if info["colour"] != 6 or info["filters"] != {0}:
        return "not written as RGBA without row filters"
    if (committed.width, committed.height) != (fresh.width, fresh.height):
        return "size %dx%d, sources give %dx%d" % (committed.width, committed.height,
                                                   fresh.width, fresh.height)
    if committed.rgba == fresh.rgba:
        return None
    worst = premultiplied_difference(committed.rgba, fresh.rgba)
    if worst <= CHECK_TOLERANCE:
        return None
    return "pixels differ by up to %d levels" % worst


def unexpected_files():
    expected = set(expected_files())
    found = []
    for folder, _, files in os.walk(PICTURES_DIR):
        for file in files:
            name = os.path.relpath(os.path.join(folder, file), PICTURES_DIR)
            if name not in expected:
                found.append(name)
    return sorted(found)


def check(workers):
    started = time.monotonic()
    with tempfile.TemporaryDirectory(prefix="tarnhowl-art-") as temp:
        fresh_dir = os.path.join(temp, "pictures")
        render_all(fresh_dir, os.path.join(temp, "work"), workers)
        names = expected_files()
        with concurrent.futures.ProcessPoolExecutor(max_workers=workers) as pool:
            results = list(pool.map(compare, names, [fresh_dir] * len(names)))
    problems = [(n, r) for n, r in zip(names, results) if r is not None]
    problems += [(n, "not made from the sources") for n in unexpected_files()]
    for name, problem in problems:
        print("%s: %s" % (name, problem))
    print("%d pictures checked against their sources in %.1f s: %d differ"
          % (len(names), time.monotonic() - started, len(problems)))
    return 1 if problems else 0


def generate(workers):
    started = time.monotonic()
    with tempfile.TemporaryDirectory(prefix="tarnhowl-art-") as temp:
        fresh_dir = os.path.join(temp, "pictures")
        names = render_all(fresh_dir, os.path.join(temp, "work"), workers)
        if os.path.isdir(PICTURES_DIR):
            shutil.rmtree(PICTURES_DIR)
        shutil.copytree(fresh_dir, PICTURES_DIR)
    print("%d pictures written to %s in %.1f s" % (len(names), PICTURES_DIR, time.monotonic() - started))
    return 0


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--check", action="store_true",
                        help="compare the committed pictures with fresh renders; exit 1 on a difference")
    parser.add_argument("--jobs", type=int, default=min(4, os.cpu_count() or 1),
                        help="parallel workers (default: up to 4)")
    args = parser.parse_args()
    try:
        return check(args.jobs) if args.check else generate(args.jobs)
    except (RuntimeError, ValueError, OSError) as error:
        print("error: %s" % error, file=sys.stderr)
        return 1


if __name__ == "__main__":
    sys.exit(main())
