#!/usr/bin/env python3
"""The editor's geometry (resources/layout.toml) for the Python side.

    python3 resources/layout.py header OUTPUT   writes the editor's C++ header of the
                                                numbers (the build runs this)
    python3 resources/layout.py bounds [OUTPUT] prints (or writes) where the editor puts
                                                each child at each window size

The art generator and the end-to-end script import it. It lays the editor out
with the editor's own arithmetic, in 32-bit floats with the same grouping and
rounding (editor/EditorLayout.cpp); a unit test holds the two to the same
bounds. Only the standard library is used (tomllib: Python 3.11 or later).
"""

import argparse
import decimal
import math
import os
import struct
import sys
import tomllib

LAYOUT_FILE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "layout.toml")

# The children of the preset bar, left to right, as `bounds` names them.
BAR_CHILDREN = ("gear", "previous", "label", "next", "save", "remove")


def f32(x):
    """x rounded to a 32-bit float."""
    return struct.unpack("f", struct.pack("f", x))[0]


def nearest(v):
    """Nearest whole number, halves away from zero (std::round)."""
    return int(math.floor(v + 0.5)) if v >= 0 else -int(math.floor(-v + 0.5))


def round_to_int(v):
    """Nearest whole number, halves to even (juce::roundToInt)."""
    return round(v)


def _number(value):
    return float(value) if isinstance(value, decimal.Decimal) else value


class Layout:
    """The numbers of layout.toml, with the editor's layout arithmetic."""

    def __init__(self, path=LAYOUT_FILE):
        # Decimals keep the text of each fractional number for the header.
        with open(path, "rb") as source:
            self.source = tomllib.load(source, parse_float=decimal.Decimal)

        window = self.source["window"]
        self.window_sizes = [(size["name"], size["width"], size["height"]) for size in window["sizes"]]
        names = [name for name, _, _ in self.window_sizes]
        if window["default_size"] not in names:
            raise ValueError("the default window size %r is not one of %s" % (window["default_size"], names))
        self.default_size_index = names.index(window["default_size"])

        self.bar = {key: _number(value) for key, value in self.source["bar"].items()}
        self.body = {key: _number(value) for key, value in self.source["body"].items()}
        self.controls = {}
        for control in self.source["control"]:
            (cx, cy), (w, h) = control["centre"], control["size"]
            self.controls[control["name"]] = tuple(float(v) for v in (cx, cy, w, h))

    def window_size(self, name):
        """(width, height) of the named window size."""
        for size_name, width, height in self.window_sizes:
            if size_name == name:
                return width, height
        raise KeyError("no window size %r" % name)

    def default_window_size(self):
        return self.window_sizes[self.default_size_index][1:]

    def bar_height(self, window_height):
        return max(self.bar["min_bar_height"],
                   round_to_int(f32(f32(window_height) * f32(self.bar["bar_height_share"]))))

    def body_size(self, window_width, window_height):
        """The pedal body's size in pixels: the window below its bar."""
        return window_width, window_height - self.bar_height(window_height)

    def control_bounds(self, name, window_width, window_height):
        """The control's bounds (x, y, width, height) in a window of that size."""
        cx, cy, w, h = (f32(v) for v in self.controls[name])
        bar = self.bar_height(window_height)
        b = f32(bar)
        sx = f32(f32(window_width) / f32(self.body["body_design_width"]))
        sy = f32(f32(window_height - bar) / f32(self.body["body_design_height"]))
        x = nearest(f32(f32(cx * sx) - f32(f32(w * sx) * f32(0.5))))
        y = nearest(f32(f32(f32(cy * sy) + b) - f32(f32(h * sy) * f32(0.5))))
        return x, y, nearest(f32(w * sx)), nearest(f32(h * sy))

    def preset_bar(self, window_width, window_height):
        """The bar's children's bounds by name (BAR_CHILDREN), and the label's
        font height as "labelFontHeight"."""
        k = self.bar
        width = window_width
        bar = self.bar_height(window_height)
        h = min(k["max_button_height"], bar - k["button_height_margin"])
        y = (bar - h) // 2
        s = f32(f32(width) / f32(k["bar_reference_width"]))

        gear_w = max(k["min_gear_width"], round_to_int(f32(f32(k["gear_width"]) * s)))
        arrow_w = max(k["min_arrow_width"], round_to_int(f32(f32(k["arrow_width"]) * s)))
        button_w = max(k["min_button_width"], round_to_int(f32(f32(k["button_width"]) * s)))
        edge, gap = k["bar_edge"], k["bar_gap"]

        label_left = edge + gear_w + gap + arrow_w + gap
        label_right = width - edge - 2 * button_w - gap - arrow_w - 2 * gap
        return {
            "gear": (edge, y, gear_w, h),
            "previous": (edge + gear_w + gap, y, arrow_w, h),
            "label": (label_left, y, max(k["min_label_width"], label_right - label_left), h),
            "next": (width - 2 * button_w - arrow_w - edge - 2 * gap, y, arrow_w, h),
            "save": (width - 2 * button_w - edge - gap, y, button_w, h),
            "remove": (width - button_w - edge, y, button_w, h),
            "labelFontHeight": max(f32(k["min_label_font_height"]), f32(f32(k["label_font_height"]) * s)),
        }

    def children(self, window_width, window_height):
        """Every control's and bar child's bounds by name."""
        placed = {name: self.control_bounds(name, window_width, window_height) for name in self.controls}
        bar = self.preset_bar(window_width, window_height)
        placed.update((name, bar[name]) for name in BAR_CHILDREN)
        return placed


# ---------------------------------------------------------------------------------------
# The C++ header.

def _cpp_name(key):
    return "k" + "".join(part[:1].upper() + part[1:] for part in key.split("_"))


def _cpp_float(value):
    text = str(value) if isinstance(value, decimal.Decimal) else "%d.0" % value
    return text + "f"


def _cpp_constant(key, value):
    if isinstance(value, bool) or not isinstance(value, (int, decimal.Decimal)):
        raise ValueError("%s is neither a whole nor a fractional number" % key)
    if isinstance(value, int):
        return "inline constexpr int %s = %d;" % (_cpp_name(key), value)
    return "inline constexpr float %s = %s;" % (_cpp_name(key), _cpp_float(value))


def header(layout):
    source = layout.source
    lines = [
        "// Made by resources/layout.py from resources/layout.toml when the",
        "// plug-in is built: change that file, not this one. Included by",
        "// editor/EditorLayout.h, which declares the types.",
        "#pragma once",
        "",
        "#include <array>",
        "",
        "namespace EditorLayout",
        "{",
        "    inline constexpr std::array<WindowSize, %d> kWindowSizes {" % len(layout.window_sizes),
        "        { " + ", ".join('{ "%s", %d, %d }' % size for size in layout.window_sizes) + " }",
        "    };",
        "    inline constexpr int kDefaultWindowSize = %d;" % layout.default_size_index,
    ]
    for section in ("bar", "body"):
        lines.append("")
        lines += ["    " + _cpp_constant(key, value) for key, value in source[section].items()]
    lines.append("")
    for control in source["control"]:
        values = ", ".join(_cpp_float(v) for v in list(control["centre"]) + list(control["size"]))
        lines.append("    inline constexpr DesignBox %s { %s };" % (_cpp_name(control["name"]), values))
    lines.append("}")
    return "\n".join(lines) + "\n"


def write_if_changed(path, text):
    """Leaves an unchanged file alone, so that nothing that includes it is rebuilt."""
    try:
        with open(path, encoding="utf-8") as existing:
            if existing.read() == text:
                return
    except FileNotFoundError:
        pass
    os.makedirs(os.path.dirname(os.path.abspath(path)), exist_ok=True)
    with open(path, "w", encoding="utf-8") as out:
        out.write(text)


def bounds(layout):
    """One line per child and window size: size, child, x, y, width, height;
    and the label's font height."""
    lines = []
    for name, width, height in layout.window_sizes:
        for child, (x, y, w, h) in layout.children(width, height).items():
            lines.append("%s %s %d %d %d %d" % (name, child, x, y, w, h))
        lines.append("%s labelFontHeight %.9g" % (name, layout.preset_bar(width, height)["labelFontHeight"]))
    return "\n".join(lines) + "\n"


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    commands = parser.add_subparsers(dest="command", required=True)
    commands.add_parser("header", help="write the C++ header").add_argument("output")
    commands.add_parser("bounds", help="print every child's bounds at each window size").add_argument(
        "output", nargs="?", help="write them into this file instead")
    args = parser.parse_args()

    try:
        layout = Layout()
        if args.command == "header":
            write_if_changed(args.output, header(layout))
        elif args.output:
            write_if_changed(args.output, bounds(layout))
        else:
            sys.stdout.write(bounds(layout))
    except (OSError, KeyError, ValueError, tomllib.TOMLDecodeError) as error:
        print("%s: %s" % (LAYOUT_FILE, error), file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
