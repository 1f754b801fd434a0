#!/usr/bin/env python3
"""Plays the installed Standalone application as a player would, in a real
window on a display of its own, and checks what it shows and what it writes.

    python3 tests/e2e/standalone_e2e.py [--app PATH] [--artefacts DIR]
                                        [--without-window-manager]

It starts its own Xvfb with a small window manager (openbox), as on a
player's desktop, starts the program with HOME pointed at a new temporary
folder (so the player's own presets are never touched), moves the display's
real pointer and types with xdotool, and reads the screen with xwd. The
program runs without any audio device.

The steps: the window opens at 450 x 780 showing the pedal; a click on the
footswitch turns the LED off and another turns it on again; a drag on the
Drive knob turns it; "Save" on the factory preset asks for a name, and the
name typed and Return write that preset into presets.xml; ">" steps away and
the browser, opened from the name, picks it back; the gear menu switches to
Large and the window follows (600 x 1040).

The screenshots of every step are written to the artefacts folder (a new
temporary one unless given); it is removed after a pass unless it was given,
and kept, with the program's output, after a failure.
"""

import argparse
import os
import select
import shutil
import subprocess
import sys
import tempfile
import time
import traceback
import xml.etree.ElementTree as ElementTree

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "..", "..", "resources"))
import layout  # noqa: E402
import screen  # noqa: E402

# Big enough for the Large window below its title bar, wherever it opens.
SCREEN_SIZE = (1024, 1400)


PRESET_NAME = "E2E Crunch"
STORED_PARAMETERS = {"drive", "tone", "level", "bypassMode", "oversampling", "diodeMode"}

# The window a new editor opens at (Medium) and the one the gear menu is
# asked for, from the editor's layout.
LAYOUT = layout.Layout()
OPENING_SIZE = LAYOUT.default_window_size()
LARGE_SIZE = LAYOUT.window_size("Large")

# The editor's children in its own coordinates at the opening size (x, y,
# width, height), as its layout places them: the pedal's controls and the
# bar's buttons by the editor's own names ("driveKnob", "gear", "label"...),
# and the overlays' parts, which the overlays place themselves.
MEDIUM = dict(LAYOUT.children(*OPENING_SIZE), **{
    # The browser's card, and in it the USER row and the first preset row.
    "browser card": (35, 210, 380, 360),
    "browser USER row": (35, 346, 130, 26),
    "browser first preset": (166, 242, 249, 26),
    # The name prompt's card and its name field.
    "prompt card": (45, 285, 360, 210),
    "prompt name field": (61, 407, 328, 28),
})

BAR_SEPARATOR = 0x444444
DIALOG_CARD = 0x1A1A1A
MENU_HIGHLIGHT = 0x333333
BROWSER_CARD = 0x0D0D0D


class Failure(Exception):
    pass


def centre(box):
    x, y, w, h = box
    return x + w // 2, y + h // 2


def channels(c):
    return (c >> 16) & 255, (c >> 8) & 255, c & 255


def brightness(pixels):
    return sum(sum(channels(c)) for c in pixels) / (3.0 * len(pixels))


def changed_share(a, b, tolerance=24):
    """The share of pixels of two equal regions that differ visibly."""
    differing = sum(1 for p, q in zip(a, b)
                    if max(abs(x - y) for x, y in zip(channels(p), channels(q))) > tolerance)
    return differing / float(len(a))


class Session:
    """The display, the program on it and the player's hands."""

    def __init__(self, app, artefacts):
        self.app = app
        self.artefacts = artefacts
        self.home = tempfile.mkdtemp(prefix="tarnhowl-e2e-home-")
        self.started = time.monotonic()
        self.shots = 0
        self.xvfb = None
        self.window_manager = None
        self.program = None
        self.window = None
        self.editor = None
        self.display = None

    # -- the display and the program --------------------------------------

    def start_display(self):
        read_end, write_end = os.pipe()
        log = open(os.path.join(self.artefacts, "xvfb.log"), "w")
        self.xvfb = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_end), "-screen", "0", "%dx%dx24" % SCREEN_SIZE,
             "-nolisten", "tcp", "-noreset"],
            pass_fds=(write_end,), stdout=log, stderr=log)
        os.close(write_end)

        number = b""
        deadline = time.monotonic() + 15
        while not number.endswith(b"\n"):
            ready, _, _ = select.select([read_end], [], [], max(0.0, deadline - time.monotonic()))
            if not ready:
                raise Failure("Xvfb did not start within 15 s (see xvfb.log)")
            chunk = os.read(read_end, 16)
            if not chunk:
                raise Failure("Xvfb ended at once (see xvfb.log)")
            number += chunk
        os.close(read_end)
        self.display = ":" + number.decode().strip()

    def start_window_manager(self):
        """A small window manager, as on a player's desktop, where a window
        that grows is configured by the window manager."""
        log = open(os.path.join(self.artefacts, "openbox.log"), "w")
        env = dict(os.environ, DISPLAY=self.display, HOME=self.home)
        self.window_manager = subprocess.Popen(["openbox", "--sm-disable"], env=env, stdin=subprocess.DEVNULL,
                                               stdout=log, stderr=log)
        deadline = time.monotonic() + 15
        while True:
            out = subprocess.run(["xprop", "-root", "-display", self.display, "_NET_SUPPORTING_WM_CHECK"],
                                 capture_output=True, text=True, timeout=10).stdout
            if "window id" in out:
                return
            if self.window_manager.poll() is not None or time.monotonic() > deadline:
                raise Failure("openbox did not start within 15 s (see openbox.log)")
            time.sleep(0.05)

    def start_program(self):
        if not os.access(self.app, os.X_OK):
            raise Failure("no program at %s: run tools/build-and-install.sh first, or pass --app" % self.app)

        env = dict(os.environ, DISPLAY=self.display, HOME=self.home,
                   XDG_CONFIG_HOME=os.path.join(self.home, ".config"))
        self.program_log = open(os.path.join(self.artefacts, "program.log"), "w")
        self.program = subprocess.Popen([self.app], env=env, stdin=subprocess.DEVNULL,
                                        stdout=self.program_log, stderr=subprocess.STDOUT)

        found = self.xdotool("search", "--sync", "--onlyvisible", "--name", "^Tarnhowl 2$", timeout=30,
                             what="the window \"Tarnhowl 2\" did not appear within 30 s")
        self.window = found.split()[0]

    def stop(self):
        for process in (self.program, self.window_manager, self.xvfb):
            if process is not None and process.poll() is None:
                process.terminate()
                try:
                    process.wait(timeout=5)
                except subprocess.TimeoutExpired:
                    process.kill()
                    process.wait()
        shutil.rmtree(self.home, ignore_errors=True)

    def check_program_alive(self):
        if self.program is not None and self.program.poll() is not None:
            raise Failure("the program ended (exit code %s; see program.log)" % self.program.returncode)

    # -- input and output ----------------------------------------------------

    def xdotool(self, *args, timeout=10, what=None):
        try:
            result = subprocess.run(["xdotool"] + list(args), env=dict(os.environ, DISPLAY=self.display),
                                    capture_output=True, text=True, timeout=timeout)
        except subprocess.TimeoutExpired:
            raise Failure(what or "xdotool %s took longer than %d s" % (" ".join(args), timeout))
        if result.returncode != 0:
            raise Failure(what or "xdotool %s failed: %s" % (" ".join(args), result.stderr.strip()))
        return result.stdout

    def window_geometry(self, window=None):
        out = self.xdotool("getwindowgeometry", "--shell", window or self.window)
        values = dict(line.split("=", 1) for line in out.split() if "=" in line)
        return int(values["X"]), int(values["Y"]), int(values["WIDTH"]), int(values["HEIGHT"])

    def screenshot(self):
        self.check_program_alive()
        return screen.take(self.display)

    def save_screenshot(self, picture, name):
        self.shots += 1
        path = os.path.join(self.artefacts, "%02d-%s.png" % (self.shots, name))
        picture.write_png(path)
        return path

    def on_screen(self, point):
        """A point of the editor (its own coordinates) on the screen."""
        return self.editor[0] + point[0], self.editor[1] + point[1]

    def move_pointer(self, x, y):
        """Moves the display's pointer to a point of the screen and waits
        until it is there (xdotool's wait never ends for a pointer that is
        there already)."""
        out = self.xdotool("getmouselocation", "--shell")
        where = dict(line.split("=", 1) for line in out.split() if "=" in line)
        if (int(where["X"]), int(where["Y"])) != (x, y):
            self.xdotool("mousemove", "--sync", str(x), str(y))

    def click(self, point):
        self.move_pointer(*self.on_screen(point))
        self.xdotool("click", "1")

    def drag(self, start, end, steps=10):
        x0, y0 = self.on_screen(start)
        x1, y1 = self.on_screen(end)
        self.move_pointer(x0, y0)
        self.xdotool("mousedown", "1")
        for i in range(1, steps + 1):
            self.move_pointer(x0 + (x1 - x0) * i // steps, y0 + (y1 - y0) * i // steps)
            time.sleep(0.02)
        self.xdotool("mouseup", "1")

    def editor_region(self, picture, box):
        x, y = self.on_screen(box[:2])
        return picture.region(x, y, box[2], box[3])

    def wait_for(self, what, condition, timeout=10.0):
        """Takes screenshots until condition(picture) holds; returns that
        picture, or fails with the last one saved."""
        deadline = time.monotonic() + timeout
        while True:
            picture = self.screenshot()
            if condition(picture):
                return picture
            if time.monotonic() > deadline:
                path = self.save_screenshot(picture, "failed")
                raise Failure("%s: not seen within %.0f s (screen in %s)" % (what, timeout, path))
            time.sleep(0.1)

    # -- finding things on the screen ---------------------------------------

    def find_editor(self, picture):
        """The editor's rectangle on the screen, found by the preset bar's
        separator line (its bar's last row, as wide as the editor) below the
        bar's grey gradient; its bottom is the window's inner bottom edge."""
        wx, wy, ww, wh = self.window_geometry()
        for y in range(wy, min(wy + wh, picture.height)):
            run, start = 0, 0
            for x in range(wx, min(wx + ww, picture.width)):
                if picture.at(x, y) == BAR_SEPARATOR:
                    run += 1
                    if run == 1:
                        start = x
                else:
                    if run >= 200:
                        break
                    run = 0
            if run >= 200:
                top = y
                while top > wy and self._is_bar_grey(picture.at(start, top - 1)):
                    top -= 1
                border = start - wx
                return start, top, run, wy + wh - border - top, y - top + 1
        return None

    @staticmethod
    def _is_bar_grey(c):
        r, g, b = channels(c)
        return r == g == b and r <= 0x1A

    def menus(self):
        """The pop-up menu windows on the screen, as (x, y, width, height)."""
        try:
            out = self.xdotool("search", "--onlyvisible", "--name", "^menu$")
        except Failure:
            return []
        return [self.window_geometry(w) for w in out.split()]

    @staticmethod
    def menu_rows(picture, menu):
        """The vertical centres of a menu's rows of white text, top to bottom."""
        x, y, w, h = menu
        rows, band = [], None
        for j in range(1, h - 1):
            lit = any(min(channels(c)) > 0xA0 for c in picture.region(x + 2, y + j, w - 4, 1))
            if lit and band is None:
                band = j
            elif not lit and band is not None:
                rows.append(y + (band + j) // 2)
                band = None
        return rows


# -- the steps ------------------------------------------------------------------


def step_opens(s):
    picture = s.wait_for("the editor's preset bar", lambda p: s.find_editor(p) is not None, timeout=20)
    x, y, width, height, bar = s.find_editor(picture)
    s.editor = (x, y)
    s.save_screenshot(picture, "opened")

    if (width, height) != OPENING_SIZE or bar != LAYOUT.bar_height(OPENING_SIZE[1]):
        raise Failure("the editor is %d x %d with a %d px bar, not %d x %d with a %d px bar"
                      % ((width, height, bar) + OPENING_SIZE + (LAYOUT.bar_height(OPENING_SIZE[1]),)))

    body = picture.region(x, y + bar, width, height - bar)
    colours = len(set(body[::7]))
    if colours < 500:
        raise Failure("the pedal is not drawn (%d colours in the body): are its pictures installed beside "
                      "the program (../share/Tarnhowl2)?" % colours)
    return "%d x %d, the pedal drawn (%d colours)" % (width, height, colours)


def led_glow(s, picture):
    """How many of the LED's pixels glow red."""
    return sum(1 for r, g, b in map(channels, s.editor_region(picture, MEDIUM["led"])) if r > 150 and r > g + 70)


def step_footswitch(s):
    picture = s.screenshot()
    lit = led_glow(s, picture)
    if lit < 40:
        raise Failure("the LED does not glow at the start (%d red pixels)" % lit)
    footswitch = s.editor_region(picture, MEDIUM["footswitch"])

    s.click(centre(MEDIUM["footswitch"]))
    picture = s.wait_for("the LED going dark", lambda p: led_glow(s, p) == 0)
    s.save_screenshot(picture, "bypassed")
    if changed_share(s.editor_region(picture, MEDIUM["footswitch"]), footswitch) < 0.01:
        raise Failure("the footswitch does not show that it was pressed")

    s.click(centre(MEDIUM["footswitch"]))
    picture = s.wait_for("the LED lit again", lambda p: led_glow(s, p) >= lit - 5)
    s.save_screenshot(picture, "engaged")
    return "%d red pixels at the LED, none after the first click, %d after the second" % (lit, led_glow(s, picture))


def step_drive(s):
    before = s.screenshot()
    knob = s.editor_region(before, MEDIUM["driveKnob"])
    tone = s.editor_region(before, MEDIUM["toneKnob"])

    start = centre(MEDIUM["driveKnob"])
    s.drag(start, (start[0], start[1] - 100))
    # The pointer line moves: a few hundred of the knob's pixels change.
    picture = s.wait_for("the Drive knob turned",
                         lambda p: changed_share(s.editor_region(p, MEDIUM["driveKnob"]), knob) > 0.005)
    s.save_screenshot(picture, "drive-turned")

    if changed_share(s.editor_region(picture, MEDIUM["toneKnob"]), tone) > 0.005:
        raise Failure("dragging Drive changed the Tone knob too")
    return "%.1f %% of the knob's pixels changed" % (100 * changed_share(s.editor_region(picture, MEDIUM["driveKnob"]), knob))


def presets_file(s):
    return os.path.join(s.home, ".config", "Kelvara", "Tarnhowl2", "presets.xml")


def saved_preset(s):
    try:
        root = ElementTree.parse(presets_file(s)).getroot()
    except (OSError, ElementTree.ParseError):
        return None
    for preset in root.findall("Preset"):
        if preset.get("name") == PRESET_NAME:
            return preset
    return None


def step_save(s):
    before = s.screenshot()
    body_point = s.on_screen((20, 700))
    body_brightness = brightness([before.at(*body_point)])

    s.click(centre(MEDIUM["save"]))
    picture = s.wait_for("the name prompt over the dimmed pedal",
                         lambda p: brightness([p.at(*body_point)]) < body_brightness * 0.7
                         and p.at(*s.on_screen((MEDIUM["prompt card"][0] + 4, MEDIUM["prompt card"][1] + 120)))
                         == DIALOG_CARD)
    s.save_screenshot(picture, "name-prompt")

    s.xdotool("type", "--delay", "20", PRESET_NAME)
    field = MEDIUM["prompt name field"]
    typed = s.wait_for("the typed name in the prompt's field",
                       lambda p: sum(1 for c in s.editor_region(p, field) if min(channels(c)) > 0xB0) > 40)
    s.save_screenshot(typed, "name-typed")
    s.xdotool("key", "Return")

    deadline = time.monotonic() + 10
    while saved_preset(s) is None:
        if time.monotonic() > deadline:
            raise Failure("no preset \"%s\" in %s after Return" % (PRESET_NAME, presets_file(s)))
        time.sleep(0.1)

    preset = saved_preset(s)
    ids = {param.get("id") for param in preset.findall("Param")}
    if ids != STORED_PARAMETERS:
        raise Failure("the saved preset holds %s, not %s" % (sorted(ids), sorted(STORED_PARAMETERS)))

    picture = s.wait_for("the prompt gone", lambda p: abs(brightness([p.at(*body_point)]) - body_brightness) < 4)
    s.save_screenshot(picture, "saved")
    s.saved_label = s.editor_region(picture, MEDIUM["label"])
    s.saved_drive = s.editor_region(picture, MEDIUM["driveKnob"])
    drive = [p.get("value") for p in preset.findall("Param") if p.get("id") == "drive"][0]
    return "presets.xml holds \"%s\" with its six parameters (drive %s)" % (PRESET_NAME, drive)


def step_browser(s):
    s.click(centre(MEDIUM["next"]))
    picture = s.wait_for("the next preset's name",
                         lambda p: changed_share(s.editor_region(p, MEDIUM["label"]), s.saved_label) > 0.01)
    s.save_screenshot(picture, "next-preset")
    stepped_drive = s.editor_region(picture, MEDIUM["driveKnob"])

    card = MEDIUM["browser card"]
    card_corner = s.on_screen((card[0] + 4, card[1] + card[3] - 4))
    s.click(centre(MEDIUM["label"]))
    picture = s.wait_for("the preset browser", lambda p: p.at(*card_corner) == BROWSER_CARD)
    s.save_screenshot(picture, "browser")

    s.click(centre(MEDIUM["browser USER row"]))
    first = MEDIUM["browser first preset"]
    picture = s.wait_for("the user presets listed",
                         lambda p: any(min(channels(c)) > 0x90 for c in s.editor_region(p, first)))
    s.save_screenshot(picture, "browser-user")

    s.click(centre(first))
    picture = s.wait_for("the browser closed on the picked preset",
                         lambda p: p.at(*card_corner) != BROWSER_CARD
                         and changed_share(s.editor_region(p, MEDIUM["label"]), s.saved_label) < 0.005)
    s.save_screenshot(picture, "picked-back")

    if changed_share(s.editor_region(picture, MEDIUM["driveKnob"]), s.saved_drive) > 0.005:
        raise Failure("the picked preset did not bring the saved Drive setting back")
    moved = changed_share(stepped_drive, s.saved_drive) > 0.005
    return "the name and the Drive knob as saved%s" % (" (the step had moved the knob)" if moved else "")


def wait_for_menus(s, count, what):
    """The menu windows once there are that many on the screen."""
    deadline = time.monotonic() + 10
    while len(s.menus()) != count:
        if time.monotonic() > deadline:
            raise Failure("%s: not seen within 10 s (screen in %s)"
                          % (what, s.save_screenshot(s.screenshot(), "failed")))
        time.sleep(0.05)
    # A menu takes a click only once it has been up for a quarter of a second.
    time.sleep(0.3)
    return s.menus()


def point_at_row(s, menu, row_y, what):
    """Rests the pointer on a menu row until the menu shows it highlighted,
    as a player would before clicking."""
    s.move_pointer(menu[0] + menu[2] // 2, row_y)
    return s.wait_for(what + " highlighted", lambda p: p.at(menu[0] + 4, row_y) == MENU_HIGHLIGHT)


def step_large(s):
    s.click(centre(MEDIUM["gear"]))
    menu = wait_for_menus(s, 1, "the gear menu")[0]
    picture = s.wait_for("the gear menu's three rows (Size, Help, About)", lambda p: len(s.menu_rows(p, menu)) == 3)
    s.save_screenshot(picture, "gear-menu")
    size_row = s.menu_rows(picture, menu)[0]

    point_at_row(s, menu, size_row, "\"Size\"")
    sizes = [m for m in wait_for_menus(s, 2, "the sizes beside \"Size\"") if m != menu][0]
    picture = s.wait_for("the three sizes", lambda p: len(s.menu_rows(p, sizes)) == 3)
    s.save_screenshot(picture, "size-menu")

    picture = point_at_row(s, sizes, s.menu_rows(picture, sizes)[2], "\"Large\"")
    s.save_screenshot(picture, "large-highlighted")
    s.xdotool("click", "1")

    # The window measures 2 px more across than the editor it holds.
    deadline = time.monotonic() + 10
    while s.window_geometry()[2] != LARGE_SIZE[0] + 2 or s.menus():
        if time.monotonic() > deadline:
            raise Failure("the window did not become Large: %s (screen in %s)"
                          % (s.window_geometry(), s.save_screenshot(s.screenshot(), "failed")))
        time.sleep(0.05)

    picture = s.wait_for("the Large editor", lambda p: (s.find_editor(p) or (0,) * 5)[2] == LARGE_SIZE[0])
    x, y, width, height, bar = s.find_editor(picture)
    s.save_screenshot(picture, "large")
    if (width, height) != LARGE_SIZE or bar != LAYOUT.bar_height(LARGE_SIZE[1]):
        raise Failure("the editor is %d x %d with a %d px bar, not %d x %d with a %d px bar"
                      % ((width, height, bar) + LARGE_SIZE + (LAYOUT.bar_height(LARGE_SIZE[1]),)))
    return "%d x %d, window %d x %d" % ((width, height) + s.window_geometry()[2:])


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--app", default=os.path.expanduser("~/.local/bin/Tarnhowl 2"),
                        help="the Standalone program (default: the one tools/build-and-install.sh installs)")
    parser.add_argument("--artefacts", help="folder for the screenshots and logs (kept)")
    parser.add_argument("--without-window-manager", action="store_true",
                        help="a bare display, as the unit tests have it")
    args = parser.parse_args()

    for tool in ("Xvfb", "openbox", "xprop", "xdotool", "xwd"):
        if shutil.which(tool) is None:
            print("not ok - %s is missing: run tools/setup.sh" % tool)
            return 1

    keep = args.artefacts is not None
    artefacts = os.path.abspath(args.artefacts) if keep else tempfile.mkdtemp(prefix="tarnhowl-e2e-")
    os.makedirs(artefacts, exist_ok=True)

    steps = [("the window opens at Medium showing the pedal", step_opens),
             ("the footswitch turns the LED off and on", step_footswitch),
             ("a drag turns the Drive knob", step_drive),
             ("\"Save\" on a factory preset writes the named preset", step_save),
             ("the browser picks the saved preset back", step_browser),
             ("the gear menu makes the window Large", step_large)]

    session = Session(os.path.abspath(args.app), artefacts)
    passed = 0
    current = "the display and the program start"
    try:
        session.start_display()
        if not args.without_window_manager:
            session.start_window_manager()
        session.start_program()
        for number, (current, step) in enumerate(steps, 1):
            began = time.monotonic()
            detail = step(session)
            print("ok %d - %s: %s (%.1f s)" % (number, current, detail, time.monotonic() - began), flush=True)
            passed += 1
    except Failure as failure:
        print("not ok %d - %s: %s" % (passed + 1, current, failure))
        keep = True
    except Exception:
        print("not ok %d - %s: the script broke:\n%s" % (passed + 1, current, traceback.format_exc()))
        keep = True
    finally:
        session.stop()

    print("played end to end in %.1f s" % (time.monotonic() - session.started))
    failed = len(steps) - passed
    print("e2e: %d passed, %d failed" % (passed, failed))
    if keep:
        print("screenshots and logs in %s" % artefacts)
    else:
        shutil.rmtree(artefacts, ignore_errors=True)
    return 0 if failed == 0 else 1


if __name__ == "__main__":
    sys.exit(main())
