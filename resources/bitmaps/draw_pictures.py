#!/usr/bin/env python3
"""Draws the first versions of the framework's pixel sources (*.pix).

The .pix files are the sources bmptool compiles; this script only saved
drawing them by hand. Run it from anywhere: it rewrites the .pix files beside
it. Hand edits of a .pix file are lost when the script runs again.
"""
import math
import os

HERE = os.path.dirname(os.path.abspath(__file__))

# ---- the instrument palette (as the library defines it) ----------------------
EXTRA = [(52, 62, 73), (61, 76, 93), (56, 111, 177), (110, 121, 134), (207, 102, 35), (228, 103, 22),
         (40, 228, 5), (153, 161, 170), (168, 174, 181), (182, 186, 190), (232, 173, 131), (246, 182, 47),
         (202, 188, 180), (223, 184, 160), (192, 195, 198), (187, 202, 223), (214, 201, 194), (204, 206, 210),
         (230, 202, 182), (206, 210, 212), (210, 211, 213), (212, 214, 218), (214, 217, 214), (213, 218, 220),
         (232, 213, 199), (212, 219, 228), (218, 218, 218), (218, 218, 222), (225, 217, 212), (218, 222, 222),
         (222, 222, 222), (225, 226, 227), (224, 230, 234), (248, 229, 216), (233, 234, 233), (236, 238, 239),
         (239, 243, 249), (243, 243, 242), (254, 254, 254)]
ALL = [(r * 51, g * 51, b * 51) for r in range(6) for g in range(6) for b in range(6)] + EXTRA
ALL.sort(key=lambda c: 30 * c[0] + 59 * c[1] + 11 * c[2])
PALETTE = ALL + [(0, 0, 0)]


def code(rgb):
    best, bd = 0, None
    for i in range(255):
        c = PALETTE[i]
        d = sum((a - b) ** 2 for a, b in zip(c, rgb))
        if bd is None or d < bd:
            best, bd = i, d
    return best


KEY = 234
BLACK, WHITE = 0, 254
C = {
    'key': KEY, 'black': BLACK, 'white': WHITE,
    'ink': code((30, 36, 44)), 'dark': code((61, 76, 93)), 'grey': code((110, 121, 134)),
    'mid': code((153, 161, 170)), 'light': code((204, 206, 210)), 'pale': code((236, 238, 239)),
    'bar': 228, 'blue': code((0, 102, 204)), 'navy': code((0, 51, 102)), 'sky': code((56, 111, 177)),
    'ice': code((187, 202, 223)), 'teal': code((0, 153, 153)), 'green': code((0, 153, 51)),
    'lime': code((40, 228, 5)), 'red': code((204, 0, 0)), 'orange': code((228, 103, 22)),
    'amber': code((246, 182, 47)), 'yellow': code((255, 204, 0)),
}

# ---- a small 5 x 7 face for labels --------------------------------------------
FONT = {
    '0': ["01110", "10001", "10011", "10101", "11001", "10001", "01110"],
    '1': ["00100", "01100", "00100", "00100", "00100", "00100", "01110"],
    '2': ["01110", "10001", "00001", "00010", "00100", "01000", "11111"],
    '3': ["11110", "00001", "00001", "01110", "00001", "00001", "11110"],
    '4': ["00010", "00110", "01010", "10010", "11111", "00010", "00010"],
    '5': ["11111", "10000", "11110", "00001", "00001", "10001", "01110"],
    '6': ["00110", "01000", "10000", "11110", "10001", "10001", "01110"],
    '7': ["11111", "00001", "00010", "00100", "01000", "01000", "01000"],
    '8': ["01110", "10001", "10001", "01110", "10001", "10001", "01110"],
    '9': ["01110", "10001", "10001", "01111", "00001", "00010", "01100"],
    'A': ["01110", "10001", "10001", "11111", "10001", "10001", "10001"],
    'B': ["11110", "10001", "10001", "11110", "10001", "10001", "11110"],
    'C': ["01110", "10001", "10000", "10000", "10000", "10001", "01110"],
    'E': ["11111", "10000", "10000", "11110", "10000", "10000", "11111"],
    'F': ["11111", "10000", "10000", "11110", "10000", "10000", "10000"],
    'I': ["01110", "00100", "00100", "00100", "00100", "00100", "01110"],
    'L': ["10000", "10000", "10000", "10000", "10000", "10000", "11111"],
    'M': ["10001", "11011", "10101", "10101", "10001", "10001", "10001"],
    'O': ["01110", "10001", "10001", "10001", "10001", "10001", "01110"],
    'Q': ["01110", "10001", "10001", "10001", "10101", "10010", "01101"],
    'R': ["11110", "10001", "10001", "11110", "10100", "10010", "10001"],
    'S': ["01111", "10000", "10000", "01110", "00001", "00001", "11110"],
    'T': ["11111", "00100", "00100", "00100", "00100", "00100", "00100"],
    'U': ["10001", "10001", "10001", "10001", "10001", "10001", "01110"],
    'N': ["10001", "11001", "10101", "10011", "10001", "10001", "10001"],
    'i': ["00100", "00000", "01100", "00100", "00100", "00100", "01110"],
    '!': ["00100", "00100", "00100", "00100", "00100", "00000", "00100"],
    '+': ["00000", "00100", "00100", "11111", "00100", "00100", "00000"],
    '-': ["00000", "00000", "00000", "11111", "00000", "00000", "00000"],
    ' ': ["00000"] * 7,
}
SMALL = {  # 3 x 5 digits
    '0': ["111", "101", "101", "101", "111"], '1': ["010", "110", "010", "010", "111"],
    '2': ["111", "001", "111", "100", "111"], '3': ["111", "001", "111", "001", "111"],
    '4': ["101", "101", "111", "001", "001"], '5': ["111", "100", "111", "001", "111"],
    '6': ["111", "100", "111", "101", "111"], '7': ["111", "001", "010", "010", "010"],
    '8': ["111", "101", "111", "101", "111"], '9': ["111", "101", "111", "001", "111"],
}


class Pic:
    def __init__(self, w, h, fill=KEY):
        self.w, self.h = w, h
        self.px = [[fill] * w for _ in range(h)]

    def set(self, x, y, c):
        x, y = int(round(x)), int(round(y))
        if 0 <= x < self.w and 0 <= y < self.h:
            self.px[y][x] = c

    def fill(self, x, y, w, h, c):
        for j in range(h):
            for i in range(w):
                self.set(x + i, y + j, c)

    def rect(self, x, y, w, h, c):
        for i in range(w):
            self.set(x + i, y, c)
            self.set(x + i, y + h - 1, c)
        for j in range(h):
            self.set(x, y + j, c)
            self.set(x + w - 1, y + j, c)

    def rrect(self, x, y, w, h, r, c, border=None):
        for j in range(h):
            for i in range(w):
                dx = max(r - i, i - (w - 1 - r), 0)
                dy = max(r - j, j - (h - 1 - r), 0)
                d = math.hypot(dx, dy)
                if d <= r + 0.3:
                    edge = border is not None and (i == 0 or j == 0 or i == w - 1 or j == h - 1 or d > r - 0.7)
                    self.set(x + i, y + j, border if edge else c)

    def line(self, x0, y0, x1, y1, c, t=1):
        n = int(max(abs(x1 - x0), abs(y1 - y0)) * 2) + 1
        for k in range(n + 1):
            x = x0 + (x1 - x0) * k / n
            y = y0 + (y1 - y0) * k / n
            if t == 1:
                self.set(x, y, c)
            else:
                self.disc(x, y, t / 2.0, c)

    def disc(self, cx, cy, r, c):
        for y in range(int(cy - r - 1), int(cy + r + 2)):
            for x in range(int(cx - r - 1), int(cx + r + 2)):
                if (x - cx) ** 2 + (y - cy) ** 2 <= r * r + 0.25:
                    self.set(x, y, c)

    def ring(self, cx, cy, r, c, t=1.0, a0=0, a1=360):
        for y in range(int(cy - r - 2), int(cy + r + 3)):
            for x in range(int(cx - r - 2), int(cx + r + 3)):
                d = math.hypot(x - cx, y - cy)
                if r - t / 2 <= d <= r + t / 2:
                    a = math.degrees(math.atan2(cy - y, x - cx)) % 360
                    if (a0 <= a <= a1) if a0 <= a1 else (a >= a0 or a <= a1):
                        self.set(x, y, c)

    def poly(self, pts, c):
        ys = [p[1] for p in pts]
        for y in range(int(min(ys)), int(max(ys)) + 1):
            xs = []
            for i in range(len(pts)):
                (x0, y0), (x1, y1) = pts[i], pts[(i + 1) % len(pts)]
                if (y0 <= y + 0.5 < y1) or (y1 <= y + 0.5 < y0):
                    xs.append(x0 + (y + 0.5 - y0) * (x1 - x0) / (y1 - y0))
            xs.sort()
            for a, b in zip(xs[0::2], xs[1::2]):
                for x in range(int(math.ceil(a - 0.5)), int(math.floor(b - 0.5)) + 1):
                    self.set(x, y, c)

    def text(self, x, y, s, c, scale=1, face=FONT):
        for ch in s:
            g = face[ch]
            for j, row in enumerate(g):
                for i, b in enumerate(row):
                    if b == '1':
                        self.fill(x + i * scale, y + j * scale, scale, scale, c)
            x += (len(g[0]) + 1) * scale

    @staticmethod
    def text_width(s, scale=1, face=FONT):
        return sum((len(face[ch][0]) + 1) * scale for ch in s) - scale

    def ctext(self, cx, y, s, c, scale=1, face=FONT):
        self.text(cx - self.text_width(s, scale, face) // 2, y, s, c, scale, face)

    def vgrad(self, x, y, w, h, top, bottom):
        for j in range(h):
            t = j / max(h - 1, 1)
            rgb = tuple(int(a + (b - a) * t) for a, b in zip(top, bottom))
            self.fill(x, y, w, 1, code(rgb))


SYMBOLS = ".#ox+=-*@%&$abcdefghijklmnopqrstuvwyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789"


def save(name, pic, bw=False, ink='', paper='', note=''):
    used = sorted({v for row in pic.px for v in row}, key=lambda v: (v != KEY, v))
    symbols = {}
    pool = iter(SYMBOLS[1:])
    for v in used:
        symbols[v] = '.' if v == KEY else next(pool)
    named = {v: k for k, v in C.items()}
    lines = ["# %s%s" % (name, (": " + note) if note else "")]
    for v in used:
        lines.append("colour %s %d%s" % (symbols[v], v, "  # " + named[v] if v in named else ""))
    if bw:
        lines.append("variant bw")
    conv = lambda names: ''.join(symbols[C[n]] for n in names if C[n] in symbols)
    if ink and conv(ink):
        lines.append("ink " + conv(ink))
    if paper and conv(paper):
        lines.append("paper " + conv(paper))
    lines.append("pixels")
    for row in pic.px:
        lines.append(''.join(symbols[v] for v in row))
    with open(os.path.join(HERE, name + ".pix"), "w") as f:
        f.write("\n".join(lines) + "\n")


# ---- main menu tiles 48 x 48 ---------------------------------------------------
def tile(focused):
    p = Pic(48, 48)
    if focused:
        p.rrect(1, 1, 46, 46, 8, C['amber'], C['orange'])
    else:
        p.rrect(1, 1, 46, 46, 8, C['blue'], C['navy'])
    return p


def menu_icons():
    for focused in (False, True):
        fg = C['navy'] if focused else C['white']
        suffix = "_f" if focused else ""
        # Survey: an instrument on a tripod.
        p = tile(focused)
        p.rrect(17, 9, 14, 12, 3, fg)
        p.disc(24, 15, 3, C['amber'] if not focused else C['white'])
        p.fill(21, 21, 6, 4, fg)
        p.line(24, 25, 14, 40, fg, 2)
        p.line(24, 25, 34, 40, fg, 2)
        p.line(24, 25, 24, 40, fg, 2)
        save("IconProgramsSurvey" + suffix, p, bw=not focused, ink=['white', 'navy'], paper=['blue', 'amber'])
        # Programs: four application squares.
        p = tile(focused)
        for i in range(2):
            for j in range(2):
                p.rrect(11 + i * 14, 11 + j * 14, 12, 12, 2, fg)
        save("IconPrograms" + suffix, p, bw=not focused, ink=['white', 'navy'], paper=['blue'])
        # Settings: a gear.
        p = tile(focused)
        for k in range(8):
            a = k * math.pi / 4
            p.line(24 + 9 * math.cos(a), 24 + 9 * math.sin(a), 24 + 15 * math.cos(a), 24 + 15 * math.sin(a), fg, 5)
        p.disc(24, 24, 11, fg)
        p.disc(24, 24, 4.5, C['amber'] if focused else C['blue'])
        save("IconSettings" + suffix, p, bw=not focused, ink=['white', 'navy'], paper=['blue'])
        # Manage: a stack of data discs.
        p = tile(focused)
        for k in range(3):
            y = 32 - k * 8
            p.fill(13, y - 4, 22, 8, fg)
            p.disc(24, y + 4, 0, fg)
            for x in range(13, 35):
                p.set(x, y + 4, C['amber'] if focused else C['blue'])
        p.fill(13, 10, 22, 4, fg)
        save("IconManage" + suffix, p, bw=not focused, ink=['white', 'navy'], paper=['blue'])
        # Transfer: two opposite arrows.
        p = tile(focused)
        p.fill(10, 17, 20, 4, fg)
        p.poly([(29, 11), (38, 19), (29, 27)], fg)
        p.fill(18, 28, 20, 4, fg)
        p.poly([(19, 22), (10, 30), (19, 38)], fg)
        save("IconTransfer" + suffix, p, bw=not focused, ink=['white', 'navy'], paper=['blue'])
        # Tools: a wrench.
        p = tile(focused)
        p.line(15, 34, 29, 20, fg, 5)
        p.disc(31, 17, 7, fg)
        p.disc(34, 14, 3, C['amber'] if focused else C['blue'])
        p.disc(14, 35, 3, fg)
        save("IconTools" + suffix, p, bw=not focused, ink=['white', 'navy'], paper=['blue'])


# ---- status bar ----------------------------------------------------------------
def status_icons():
    bg = Pic(320, 32, C['bar'])
    bg.fill(0, 30, 320, 1, C['light'])
    bg.fill(0, 31, 320, 1, C['grey'])
    for x in (48, 150, 208, 244, 280):
        bg.fill(x, 6, 1, 20, C['light'])
    save("Status_Background", bg, note="the status bar; icons' key colour is painted 228 over it")

    ink, acc = C['ink'], C['blue']

    def base(w=32):
        return Pic(w, 32)

    # EDM target and measuring programs, 30 x 32.
    p = base(30)
    p.ring(15, 16, 10, ink, 2)
    p.poly([(15, 9), (22, 21), (8, 21)], acc)
    save("Status_EDM_Prism", p, bw=True)
    p = base(30)
    p.fill(23, 6, 4, 20, ink)
    p.line(3, 16, 20, 16, C['red'], 2)
    p.poly([(20, 12), (23, 16), (20, 20)], C['red'])
    p.text(2, 22, "RL", ink) if False else None
    save("Status_EDM_NonPrism", p, bw=True, ink=['red'])
    meas = {
        "Status_LaserMeas": lambda q: (q.line(4, 16, 22, 16, C['red'], 2), q.disc(24, 16, 3, C['red'])),
        "Status_FastMeas": lambda q: (q.poly([(5, 9), (13, 16), (5, 23)], acc), q.poly([(15, 9), (23, 16), (15, 23)], acc)),
        "Status_TrackingMeas": lambda q: (q.ring(15, 16, 9, acc, 3, 40, 320), q.poly([(22, 4), (27, 12), (18, 12)], acc)),
        "Status_LongRangeMeas": lambda q: (q.fill(3, 15, 20, 3, acc), q.poly([(21, 10), (28, 16), (21, 22)], acc),
                                           q.text(3, 22, "L", ink), q.text(9, 22, "R", ink)),
    }
    for name, draw in meas.items():
        p = base(30)
        draw(p)
        save(name, p, bw=name != "Status_LaserMeas", ink=['red'])
    # Measuring animation: the EDM wave.
    p = base(24)
    for k, c in enumerate((C['red'], C['orange'], C['amber'])):
        p.ring(4, 16, 6 + k * 6, c, 2, 300, 60)
    p.disc(4, 16, 3, C['red'])
    save("MeasAnimation", p)

    p = base(24)
    p.text(3, 6, "+", ink, 2)
    p.fill(4, 24, 14, 2, acc)
    save("Status_Offset_On", p, bw=True)

    # Compensator: a bubble level, 24 x 32.
    for name, kind in (("Status_CompensatorOn", 0), ("Status_CompensatorOff", 1), ("Status_CompensatorOutOfRange", 2)):
        p = base(24)
        p.ring(12, 16, 9, ink, 2)
        p.ring(12, 16, 4, C['grey'], 1)
        if kind == 0:
            p.disc(12, 16, 2.5, C['green'])
        elif kind == 1:
            p.line(4, 24, 20, 8, C['red'], 2)
        else:
            p.disc(18, 11, 3, C['red'])
        save(name, p, bw=True, ink=['green', 'red'])

    # Telescope faces I and II, 28 x 32.
    for name, text in (("Status_Telescope1", "I"), ("Status_Telescope2", "II")):
        p = base(28)
        p.rrect(2, 6, 24, 20, 4, C['white'], ink)
        w = len(text) * 4 + (len(text) - 1) * 2
        for k in range(len(text)):
            p.fill(14 - w // 2 + k * 6, 10, 3, 12, ink)
        save(name, p, bw=True)

    # Communication, 32 x 32.
    def bt_rune(q, c, x=16, y=16, s=1.0):
        q.line(x - 1, y - 10 * s, x - 1, y + 10 * s, c, 2)
        q.line(x - 1, y - 10 * s, x + 6 * s, y - 5 * s, c, 2)
        q.line(x + 6 * s, y - 5 * s, x - 7 * s, y + 6 * s, c, 2)
        q.line(x - 1, y + 10 * s, x + 6 * s, y + 5 * s, c, 2)
        q.line(x + 6 * s, y + 5 * s, x - 7 * s, y - 6 * s, c, 2)

    def wifi(q, c):
        for r in (6, 12, 18):
            q.ring(16, 26, r, c, 2.5, 45, 135)
        q.disc(16, 25, 2, c)

    def cross(q):
        q.line(20, 18, 28, 26, C['red'], 2)
        q.line(28, 18, 20, 26, C['red'], 2)

    comm = {
        "Status_Comm_Auto": lambda q: (q.rrect(4, 8, 24, 16, 3, C['white'], ink), q.ctext(16, 13, "AUTO", ink) if False else q.ctext(16, 13, "A", acc),
                                       q.line(6, 16, 11, 16, ink), q.line(21, 16, 26, 16, ink)),
        "Status_Comm_RS232": lambda q: (q.poly([(4, 9), (28, 9), (24, 23), (8, 23)], ink),
                                        [q.disc(9 + i * 3.5, 13, 1, C['white']) for i in range(5)],
                                        [q.disc(10.5 + i * 3.5, 18, 1, C['white']) for i in range(4)]),
        "Status_Comm_USB": lambda q: (q.line(16, 5, 16, 26, ink, 2), q.poly([(16, 2), (20, 7), (12, 7)], ink),
                                      q.line(16, 20, 9, 14, ink, 2), q.line(9, 14, 9, 11, ink, 2), q.disc(9, 10, 2, ink),
                                      q.line(16, 17, 23, 12, ink, 2), q.fill(21, 8, 4, 4, ink), q.disc(16, 27, 3, ink)),
        "Status_Comm_BTPaired": lambda q: (q.rrect(5, 3, 22, 26, 8, acc), bt_rune(q, C['white'])),
        "Status_Comm_BTNotConnected": lambda q: (bt_rune(q, C['grey'], 14), cross(q)),
        "Status_NoneLayerIcon": lambda q: q.fill(8, 15, 16, 2, C['mid']),
        "Status_Comm_WIFIPaired": lambda q: wifi(q, acc),
        "Status_Comm_WIFINotPaired": lambda q: (wifi(q, C['mid']), cross(q)),
    }
    for name, draw in comm.items():
        p = base()
        draw(p)
        save(name, p, bw=True, ink=['blue', 'red', 'grey', 'mid'], paper=['white'] if 'BTPaired' not in name else [])

    # Battery, 32 x 32: outline, cap and level.
    levels = (("Status_Battery_Critical", -1), ("Status_Battery_0", 0), ("Status_Battery_25", 1),
              ("Status_Battery_50", 2), ("Status_Battery_75", 3), ("Status_Battery_100", 4))
    for name, level in levels:
        p = base()
        p.rrect(2, 9, 26, 15, 2, C['white'], ink)
        p.fill(28, 13, 3, 7, ink)
        colour = C['green'] if level >= 2 else (C['amber'] if level == 1 else C['red'])
        for k in range(max(level, 0)):
            p.fill(5 + k * 5 + k // 2, 12, 5, 9, colour)
        if level == -1:
            p.fill(5, 12, 3, 9, C['red'])
            p.text(13, 12, "!", C['red'])
        save(name, p, bw=True, ink=['green', 'amber', 'red'])

    # Input modes, 32 x 32.
    for name, text in (("Status_AlphanumInput", "ABC"), ("Status_NumericInput", "123")):
        p = base()
        p.rrect(1, 7, 30, 18, 3, C['white'], ink)
        p.ctext(16, 13, text, ink, 1)
        save(name, p, bw=True)

    # Angle direction (monochrome displays).
    p = base(24)
    p.ring(12, 16, 8, ink, 2, 100, 20)
    p.poly([(14, 3), (19, 8), (12, 11)], ink)
    p.text(9, 13, "-", ink) if False else p.fill(9, 15, 7, 2, ink)
    save("Status_Angle_Anticlockwise_bw", p)

    # Prism types, 32 x 32.
    def prism(q, r, c=ink):
        q.ring(16, 16, r, c, 2)
        q.poly([(16, 16 - r * 0.6), (16 + r * 0.55, 16 + r * 0.35), (16 - r * 0.55, 16 + r * 0.35)], acc)

    def hexagon(q, r):
        pts = [(16 + r * math.cos(math.radians(60 * k + 30)), 16 + r * math.sin(math.radians(60 * k + 30))) for k in range(6)]
        for k in range(6):
            q.line(pts[k][0], pts[k][1], pts[(k + 1) % 6][0], pts[(k + 1) % 6][1], ink, 2)
        for k in range(6):
            q.line(16, 16, pts[k][0], pts[k][1], acc)

    prisms = {
        "Status_PrismType_Round": lambda q: prism(q, 11),
        "Status_PrismType_Mini": lambda q: (prism(q, 7), q.fill(15, 24, 2, 7, ink)),
        "Status_PrismType_Mini0": lambda q: (prism(q, 7), q.fill(15, 24, 2, 7, ink), q.text(24, 2, "0", ink)),
        "Status_PrismType_360": lambda q: hexagon(q, 12),
        "Status_PrismType_Tape": lambda q: (q.fill(6, 6, 20, 20, C['white']), q.rect(6, 6, 20, 20, ink),
                                            q.fill(6, 6, 10, 10, ink), q.fill(16, 16, 10, 10, ink)),
        "Status_PrismType_None": lambda q: (q.fill(6, 5, 20, 22, C['light']), q.rect(6, 5, 20, 22, C['grey']),
                                            q.disc(16, 16, 2, C['red'])),
        "Status_PrismType_JpMini": lambda q: (prism(q, 7), q.fill(15, 24, 2, 7, ink), q.disc(25, 6, 2.5, C['red'])),
        "Status_PrismType_360Mini": lambda q: hexagon(q, 8),
        "Status_PrismType_Lirrow": lambda q: (q.poly([(4, 16), (16, 6), (28, 16), (16, 26)], acc),
                                              q.poly([(10, 16), (16, 11), (22, 16), (16, 21)], C['white'])),
        "Status_PrismType_User1": lambda q: (prism(q, 11), q.text(2, 24, "1", ink)),
        "Status_PrismType_User2": lambda q: (prism(q, 11), q.text(2, 24, "2", ink)),
        "Status_PrismType_User_Icon1": lambda q: (q.rrect(4, 4, 24, 24, 5, C['white'], ink), q.text(8, 12, "U", acc), q.text(19, 12, "1", ink)),
        "Status_PrismType_User_Icon2": lambda q: (q.rrect(4, 4, 24, 24, 5, C['white'], ink), q.text(8, 12, "U", acc), q.text(19, 12, "2", ink)),
    }
    for name, draw in prisms.items():
        p = base()
        draw(p)
        colour_only = name in ("Status_PrismType_User1", "Status_PrismType_User2")
        save(name, p, bw=not colour_only, ink=['blue', 'red'], paper=['white', 'light'])

    for name, on in (("Status_QuickCode_On", True), ("Status_QuickCode_Off", False)):
        p = base(30)
        p.rrect(1, 7, 28, 18, 3, C['green'] if on else C['light'], ink)
        p.ctext(15, 13, "QC", C['white'] if on else C['grey'])
        save(name, p, bw=True, paper=['light'])


# ---- dialog frame: title, tabs, softkeys, page ----------------------------------
def frame_pictures():
    for name, kind in (("IconTitle", 0), ("IconTitle_information", 1), ("IconTitle_warning", 2)):
        p = Pic(320, 20, C['ice'])
        p.vgrad(0, 0, 320, 19, (224, 230, 234), (187, 202, 223))
        p.fill(0, 19, 320, 1, C['sky'])
        if kind == 1:
            p.disc(308, 10, 7, C['blue'])
            p.fill(307, 9, 3, 6, C['white'])
            p.fill(307, 5, 3, 2, C['white'])
        elif kind == 2:
            p.poly([(308, 2), (316, 17), (300, 17)], C['amber'])
            p.fill(307, 7, 2, 6, C['ink'])
            p.fill(307, 14, 2, 2, C['ink'])
        save(name, p)

    bar = Pic(320, 23, C['pale'])
    bar.fill(0, 22, 320, 1, C['sky'])
    save("IconTabBar", bar)

    def tab(active, left_round, right_edge):
        p = Pic(80, 23, C['pale'])
        if active:
            p.rrect(0, 1, 80, 26, 4, C['white'], C['sky'])
            p.fill(1, 22, 78, 1, C['white'])
        else:
            p.rrect(1, 4, 78, 24, 3, C['light'], C['mid'])
            p.fill(0, 22, 80, 1, C['sky'])
        if not left_round:
            p.fill(0, 4 if not active else 1, 1, 18 if not active else 21, C['mid'] if not active else C['sky'])
        if right_edge == 'joined':
            p.fill(79, 5, 1, 17, C['mid'])
        return p

    pieces = {
        "IconTabOnePage": tab(True, True, None),
        "IconTabActive_first": tab(True, True, None),
        "IconTabInactive_first": tab(False, True, 'joined'),
        "IconTabInactive_first_2Active": tab(False, True, None),
        "IconTabActive_last": tab(True, False, None),
        "IconTabInactive_last": tab(False, False, None),
        "IconTabActive2Inactive": tab(True, False, None),
        "IconTabInactive2Inactive": tab(False, False, 'joined'),
        "IconTabInactive2Active": tab(False, False, None),
    }
    for name, p in pieces.items():
        save(name, p)
    for name, left, right in (("IconTabShowNext", True, True), ("IconTabShowNextLeftDisabled", False, True),
                              ("IconTabShowNextRightDisabled", True, False)):
        p = Pic(32, 21, C['pale'])
        p.rrect(0, 0, 32, 21, 3, C['white'], C['mid'])
        p.fill(16, 3, 1, 15, C['light'])
        p.poly([(11, 4), (11, 16), (4, 10)], C['blue'] if left else C['light'])
        p.poly([(21, 4), (21, 16), (28, 10)], C['blue'] if right else C['light'])
        save(name, p)

    # Softkey bar: four keys of 77 pixels with 4-pixel gaps, 24 high.
    p = Pic(320, 24, C['dark'])
    for i in range(4):
        x = i * 81
        p.rrect(x, 1, 77, 23, 3, C['pale'], C['grey'])
        p.vgrad(x + 2, 3, 73, 19, (243, 243, 242), (210, 211, 213))
    save("IconSoftkeyBar", p, bw=True, ink=['dark'], paper=['pale', 'grey', 'light'])

    bgp = Pic(320, 141, WHITE)
    bgp.vgrad(0, 90, 320, 51, (254, 254, 254), (236, 238, 239))
    save("PageBackground", bgp)


def small_pictures():
    p = Pic(16, 16)
    p.ring(8, 8, 6, C['red'], 2)
    p.line(4, 12, 12, 4, C['red'], 2)
    save("IconDisableFlag", p, bw=True, ink=['red'])
    # Folder glyph for character 162: as tall as the default font's cell.
    for h, fname, bw in ((14, "IconFolder", False), (12, "IconFolder_bw", True)):
        p = Pic(h + 2, h)
        top = h // 4
        p.fill(1, top, h // 2, 2, C['amber'] if not bw else C['ink'])
        p.rrect(1, top + 1, h, h - top - 2, 1, C['amber'] if not bw else C['white'], C['orange'] if not bw else C['ink'])
        save(fname, p)
    for i in range(1, 10):
        for name, text in (("IconNum%d" % i, str(i)), ("IconNum0%d" % i, "0%d" % i)):
            p = Pic(16, 16)
            p.rrect(0, 0, 16, 16, 4, C['blue'], C['navy'])
            if len(text) == 1:
                p.ctext(8, 4, text, C['white'])
            else:
                p.ctext(8, 5, text, C['white'], 1, SMALL)
            save(name, p, bw=True, paper=['blue'], ink=['navy', 'white'])
    # Selection-list arrows for each cell height in use (12, 14 and the
    # built-in 16, 18).
    for h in (12, 14, 16, 18):
        for side in ("Left", "Right"):
            for grey in (False, True):
                p = Pic(8, h)
                c = C['mid'] if grey else C['blue']
                m = h // 2
                s = min(4, m - 1)
                if side == "Left":
                    p.poly([(6, m - s - 0.5), (6, m + s + 0.5), (1, m)], c)
                else:
                    p.poly([(1, m - s - 0.5), (1, m + s + 0.5), (6, m)], c)
                name = "IconSelectionListArrow%s%s_%d" % (side, "_grey" if grey else "", h)
                save(name, p, bw=not grey and h in (12, 16), ink=['blue'])


def busy_animation():
    frames, w, h = 9, 50, 64
    p = Pic(w, h * frames, WHITE)
    for f in range(frames):
        y0 = f * h
        p.ctext(25, y0 + 52, "BUSY" if False else "", C['grey'])
        for k in range(9):
            a = math.radians(90 - k * 40)
            d = (k - f) % 9
            colour = C['blue'] if d == 0 else (C['sky'] if d == 8 else (C['ice'] if d == 7 else C['light']))
            r = 4.5 if d == 0 else (4 if d >= 7 else 3)
            p.disc(25 + 15 * math.cos(a), y0 + 28 - 15 * math.sin(a), r, colour)
    save("BusyAnim2", p, bw=True, ink=['blue', 'sky'], paper=['ice', 'light'],
         note="9 frames of 50 x 64, first frame at the top")


def full_screens():
    def wordmark(q, y, colour):
        q.ctext(160, y, "OMBRIEL", colour, 4, FONT)

    def mark(q, cx, cy, colour, accent):
        q.poly([(cx, cy - 34), (cx + 32, cy + 22), (cx - 32, cy + 22)], colour)
        q.poly([(cx, cy - 18), (cx + 18, cy + 14), (cx - 18, cy + 14)], WHITE)
        q.disc(cx, cy + 3, 6, accent)

    p = Pic(320, 240, WHITE)
    mark(p, 160, 80, BLACK, BLACK)
    wordmark(p, 140, BLACK)
    p.ctext(160, 190, "TOTAL STATION", BLACK, 2) if all(ch in FONT for ch in "TOTAL STATION") else None
    save("Ombriel_BootLogo", p)

    p = Pic(320, 240, WHITE)
    p.vgrad(0, 0, 320, 240, (254, 254, 254), (187, 202, 223))
    mark(p, 160, 80, C['navy'], C['amber'])
    wordmark(p, 140, C['navy'])
    p.ctext(160, 190, "TOTAL STATION", C['sky'], 2)
    save("Ombriel_BootLogoColor", p)

    p = Pic(320, 240, WHITE)
    p.rrect(120, 40, 80, 110, 30, C['blue'])
    s = 2.8
    x, y, c = 158, 95, C['white']
    p.line(x, y - 32, x, y + 32, c, 5)
    p.line(x, y - 32, x + 18, y - 15, c, 5)
    p.line(x + 18, y - 15, x - 18, y + 17, c, 5)
    p.line(x, y + 32, x + 18, y + 15, c, 5)
    p.line(x + 18, y + 15, x - 18, y - 17, c, 5)
    p.ctext(160, 180, "BLUETOOTH", C['navy'], 2) if all(ch in FONT for ch in "BLUETOOTH") else None
    save("bt_lss", p, note="full-screen picture of the Bluetooth link")


# ---- electronic level and instrument of the level dialog ----------------------
def level_pictures():
    """Scales 86 x 16 and 16 x 86 (bubble travel 33 px each way from their
    base at 35 px), circular levels 91 x 96 (colour) and 91 x 84 (mono)
    with the bubble's base at (38, 41) and (38, 35), bubbles, arrows and the
    instrument beside them."""
    def hscale(frame):
        p = Pic(86, 16)
        p.rrect(0, 0, 86, 16, 7, C['pale'], frame)
        for x in (35, 50):
            p.fill(x, 2, 1, 12, frame)
        return p

    def vscale(frame):
        p = Pic(16, 86)
        p.rrect(0, 0, 16, 86, 7, C['pale'], frame)
        for y in (35, 50):
            p.fill(2, y, 12, 1, frame)
        return p

    def clevel(frame, h, cy, r=42):
        p = Pic(91, h)
        p.disc(45, cy, r, C['pale'])
        p.ring(45, cy, r, frame, 2.0)
        p.ring(45, cy, 10, frame, 1.0)
        p.fill(45, cy - r + 2, 1, 6, frame)
        p.fill(45, cy + r - 7, 1, 6, frame)
        p.fill(47 - r, cy, 6, 1, frame)
        p.fill(38 + r, cy, 6, 1, frame)
        return p

    save("IconLevel_HScale", hscale(C['ink']), bw=True, ink=['ink'], paper=['pale'])
    save("IconLevel_VScale", vscale(C['ink']), bw=True, ink=['ink'], paper=['pale'])
    save("IconLevel_HScaleRed", hscale(C['red']))
    save("IconLevel_VScaleRed", vscale(C['red']))
    hb = Pic(16, 10)
    hb.rrect(0, 0, 16, 10, 4, C['lime'], C['green'])
    save("IconLevel_HBubble", hb, bw=True, ink=['lime', 'green'])
    vb = Pic(10, 16)
    vb.rrect(0, 0, 10, 16, 4, C['lime'], C['green'])
    save("IconLevel_VBubble", vb, bw=True, ink=['lime', 'green'])
    rb = Pic(15, 15)
    rb.disc(7, 7, 6.6, C['green'])
    rb.disc(7, 7, 5.4, C['lime'])
    save("IconLevel_RoundBubble", rb, bw=True, ink=['lime', 'green'])
    save("IconLevel_CLevel", clevel(C['ink'], 96, 48))
    # Monochrome: a smaller ring keeps the row of switches above it clear.
    save("IconLevel_CLevel_bw", clevel(C['ink'], 84, 42, 37), ink=['ink'], paper=['pale'])
    save("IconLevel_CLevelRed", clevel(C['red'], 96, 48))

    def arrows(up):
        p = Pic(16, 16)
        for x0 in (1, 9):
            tip, base = (2, 9) if up else (13, 6)
            p.poly([(x0, base), (x0 + 6, base), (x0 + 3, tip)], C['ink'])
            p.fill(x0 + 2, min(base, 13) if up else 2, 2, 5, C['ink'])
        return p

    save("IconLevel_Arrows_BottomUp", arrows(True), bw=True, ink=['ink'])
    save("IconLevel_Arrows_BottomDown", arrows(False), bw=True, ink=['ink'])
    for name, left in (("IconLevel_Arrow_TopLeft", True), ("IconLevel_Arrow_TopRight", False)):
        p = Pic(16, 16)
        if left:
            p.poly([(1, 1), (10, 1), (1, 10)], C['ink'])
            p.line(3, 3, 14, 14, C['ink'], 2)
        else:
            p.poly([(14, 1), (5, 1), (14, 10)], C['ink'])
            p.line(12, 3, 1, 14, C['ink'], 2)
        save(name, p, bw=True, ink=['ink'])

    # The instrument on its tripod with the plummet's beam.
    def instrument(h, top=0):
        p = Pic(80, h)
        p.rrect(22, top + 4, 36, 10, 3, C['mid'], C['ink'])
        p.rrect(16, top + 14, 48, 30, 4, C['light'], C['ink'])
        p.rrect(30, top + 20, 20, 12, 2, C['navy'], C['ink'])
        p.fill(14, top + 44, 52, 6, C['dark'])
        p.line(24, top + 50, 6, h - 2, C['ink'], 3)
        p.line(56, top + 50, 74, h - 2, C['ink'], 3)
        p.line(40, top + 50, 40, h - 8, C['ink'], 3)
        for y in range(top + 50, h - 4, 3):
            p.set(40, y, C['red'])
        p.disc(40, h - 4, 2.5, C['red'])
        return p

    save("IconLevel_Instrument", instrument(110))
    # Monochrome: drawn at (180, 25), below the dialog's row of switches.
    save("IconLevel_Instrument_bw", instrument(96, 12), ink=['ink', 'dark', 'navy', 'red', 'mid'], paper=['light'])


# ---- stake-out graph and the plan views' background ----------------------------
def stakeout_pictures():
    """The stake-out graph: a panel of 122 x 141 (colour) or 108 x 122
    (mono), the instrument at its foot, arrows of the far view, and the near
    view's cross-hair (its width stands for one metre: 90 px colour, 80 mono)
    with its scale, target, prism and ticks. The plan views' background
    (194) is colour only."""
    for suffix, w, h in (("", 122, 141), ("_bw", 108, 122)):
        p = Pic(w, h, C['pale'] if not suffix else C['white'])
        p.rect(0, 0, w, h, C['grey'] if not suffix else C['ink'])
        save("IconStakeout_Background" + suffix, p, ink=['ink', 'grey'], paper=['pale', 'white'])

    # The instrument on its tripod, seen from behind.
    def instrument(ground):
        ins = Pic(15, 16)
        ins.rrect(3, 0, 9, 7, 2, C['mid'], C['ink'])
        ins.fill(6, 2, 3, 3, C['navy'])
        ins.fill(2, 7, 11, 2, C['dark'])
        ins.line(4, 9, 1, 15, C['ink'])
        ins.line(10, 9, 13, 15, C['ink'])
        ins.line(7, 9, 7, 15, C['ink'])
        if ground:
            ins.fill(0, 15, 15, 1, C['ink'])
        return ins

    save("IconStakeout_Instrument", instrument(False))
    # Monochrome: its foot row lies on the panel's frame (drawn opaque), so
    # the row is ink and the frame stays whole.
    save("IconStakeout_Instrument_bw", instrument(True), ink=['ink', 'dark', 'navy', 'mid'])

    # The point to stake out: a peg with a cross over its head.
    tg = Pic(13, 13)
    tg.ring(6, 5, 4.6, C['red'], 1.2)
    tg.fill(6, 0, 1, 11, C['red'])
    tg.fill(1, 5, 11, 1, C['red'])
    tg.fill(5, 11, 3, 2, C['red'])
    save("IconStakeout_Target", tg, bw=True, ink=['red'])

    # The reflector on its pole.
    pr = Pic(11, 17)
    pr.disc(5, 4, 4.6, C['ink'])
    pr.disc(5, 4, 3.0, C['amber'])
    pr.fill(5, 9, 1, 8, C['ink'])
    save("IconStakeout_Prism", pr, bw=True, ink=['ink'], paper=['amber'])

    # Cross-hair one metre wide, ticks every decimetre.
    for suffix, n in (("", 90), ("_bw", 80)):
        ch = Pic(n + 1, n + 1)
        c = n // 2
        ch.ring(c, c, n / 2 - 0.5, C['grey'] if not suffix else C['ink'], 1.0)
        ch.fill(0, c, n + 1, 1, C['ink'])
        ch.fill(c, 0, 1, n + 1, C['ink'])
        for k in range(1, 5):
            d = round(k * n / 10)
            for t in (c - d, c + d):
                ch.fill(t, c - 2, 1, 5, C['ink'])
                ch.fill(c - 2, t, 5, 1, C['ink'])
        save("IconStakeout_CrossHair" + suffix, ch, ink=['ink', 'grey'])
        sc = Pic(20, n + 1)
        sc.fill(2, 0, 1, n + 1, C['ink'])
        for k in range(11):
            y = round(k * n / 10)
            sc.fill(2, y, 7 if k % 5 == 0 else 4, 1, C['ink'])
        sc.text(10, c - 10, "1", C['ink'])
        sc.text(10, c + 4, "M", C['ink'])
        save("IconStakeout_CrossHairScale" + suffix, sc, ink=['ink'])

    def tick(colour):
        t = Pic(14, 12)
        t.line(1, 6, 5, 10, colour, 2)
        t.line(5, 10, 12, 1, colour, 2)
        return t

    save("IconStakeout_PosTick", tick(C['green']), bw=True, ink=['green'])
    save("IconStakeout_HeightTick", tick(C['blue']), bw=True, ink=['blue'])

    def arrow(direction, length, width, colour):
        """A block arrow pointing left, right, up or down."""
        horizontal = direction in ('left', 'right')
        w, h = (length, width) if horizontal else (width, length)
        a = Pic(w, h)
        head = width // 2 + 2
        half = width // 2
        if horizontal:
            shaft = (0, half - 3, length - head, 6) if direction == 'left' else (0, half - 3, length - head, 6)
            if direction == 'left':
                a.poly([(0, half), (head, 0), (head, width)], colour)
                a.fill(head, half - 3, length - head, 7, colour)
            else:
                a.poly([(length, half), (length - head, 0), (length - head, width)], colour)
                a.fill(0, half - 3, length - head, 7, colour)
        else:
            if direction == 'up':
                a.poly([(half, 0), (0, head), (width, head)], colour)
                a.fill(half - 3, head, 7, length - head, colour)
            else:
                a.poly([(half, length), (0, length - head), (width, length - head)], colour)
                a.fill(half - 3, 0, 7, length - head, colour)
        return a

    save("IconStakeout_PosArrowLeft", arrow('left', 40, 24, C['blue']), bw=True, ink=['blue'])
    save("IconStakeout_PosArrowRight", arrow('right', 40, 24, C['blue']), bw=True, ink=['blue'])
    # Backward: towards the instrument (down the picture); forward: away.
    save("IconStakeout_PosArrowBackward", arrow('down', 40, 24, C['orange']), bw=True, ink=['orange'])
    save("IconStakeout_PosArrowForward", arrow('up', 40, 24, C['orange']), bw=True, ink=['orange'])
    # Height: a bar the arrow points to (fill up, cut down).
    for name, up in (("IconStakeout_HeightArrowUp", True), ("IconStakeout_HeightArrowDown", False)):
        a = Pic(14, 28)
        body = arrow('up' if up else 'down', 24, 14, C['teal'])
        for y in range(24):
            for x in range(14):
                v = body.px[y][x]
                if v != KEY:
                    a.set(x, y + (4 if up else 0), v)
        a.fill(0, 0 if up else 26, 14, 2, C['ink'])
        save(name, a, bw=True, ink=['teal', 'ink'])

    bg = Pic(132, 141, C['pale'])
    bg.rect(0, 0, 132, 141, C['grey'])
    save("IconMeas_Background", bg, note="the plan views' panel, colour displays only")


# ---- the plan views' points, instrument and small background --------------------
def plan_pictures():
    """The plan views' point symbols 9 x 9 (fixed 190, measured 191, new 192,
    centre 193), drawn transparent and centred on their point, the
    instrument 11 x 14 standing on its point (196, with the colour-only
    out-of-area look 197) and the small panel 122 x 141 of the arc and
    spiral views (195, colour only)."""
    def rows(lines, colours):
        pic = Pic(len(lines[0]), len(lines))
        for y, row in enumerate(lines):
            for x, ch in enumerate(row):
                if ch in colours:
                    pic.set(x, y, colours[ch])
        return pic

    fx = rows(["....o....", "...ooo...", "...o#o...", "..o###o..", "..o#x#o..", ".o#####o.", ".o#####o.",
               "o#######o", "ooooooooo"], {'o': C['ink'], '#': C['navy'], 'x': C['white']})
    save("IconPointFix", fx, bw=True, ink=['ink', 'navy'], paper=['white'])
    ms = rows(["..#####..", ".##...##.", "##.....##", "#...#...#", "#..###..#", "#...#...#", "##.....##",
               ".##...##.", "..#####.."], {'#': C['green']})
    save("IconPointMeas", ms, bw=True, ink=['green'])
    nw = rows(["#########", "#########", "##.....##", "##.###.##", "##.###.##", "##.###.##", "##.....##",
               "#########", "#########"], {'#': C['red']})
    save("IconPointNew", nw, bw=True, ink=['red'])
    ce = rows(["....#....", "..#####..", ".#..#..#.", ".#..#..#.", "#########", ".#..#..#.", ".#..#..#.",
               "..#####..", "....#...."], {'#': C['ink']})
    save("IconPointCenter", ce, bw=True, ink=['ink'])

    def instrument(body, glass, legs):
        ins = Pic(11, 14)
        ins.rrect(2, 0, 7, 6, 2, body, legs)
        ins.fill(4, 2, 3, 2, glass)
        ins.fill(1, 6, 9, 2, legs)
        ins.line(3, 8, 0, 13, legs)
        ins.line(7, 8, 10, 13, legs)
        ins.line(5, 8, 5, 13, legs)
        return ins

    save("IconMeas_Instrument", instrument(C['mid'], C['navy'], C['ink']), bw=True,
         ink=['ink', 'navy'], paper=['mid'])
    save("IconMeas_Instrument_OOR", instrument(C['pale'], C['red'], C['red']),
         note="the instrument outside the picture, colour displays only")

    bg = Pic(122, 141, C['pale'])
    bg.rect(0, 0, 122, 141, C['grey'])
    save("IconMeas_Background_Small", bg, note="the arc and spiral views' panel, colour displays only")


for extra in "HDGKPVWXYZ":
    pass
FONT.update({
    'H': ["10001", "10001", "10001", "11111", "10001", "10001", "10001"],
    'D': ["11110", "10001", "10001", "10001", "10001", "10001", "11110"],
    'Y': ["10001", "10001", "01010", "00100", "00100", "00100", "00100"],
})


# ---- program, settings and tools icons 48 x 48 ----------------------------------
FONT.update({
    'G': ["01110", "10001", "10000", "10111", "10001", "10001", "01111"],
    'J': ["00111", "00010", "00010", "00010", "00010", "10010", "01100"],
    'K': ["10001", "10010", "10100", "11000", "10100", "10010", "10001"],
    'P': ["11110", "10001", "10001", "11110", "10000", "10000", "10000"],
    'V': ["10001", "10001", "10001", "10001", "10001", "01010", "00100"],
    'W': ["10001", "10001", "10001", "10101", "10101", "10101", "01010"],
    'X': ["10001", "10001", "01010", "00100", "01010", "10001", "10001"],
    'Z': ["11111", "00001", "00010", "00100", "01000", "10000", "11111"],
})

# name, label, pictogram
LABELLED_ICONS = [
    ("IconProgramsTpsSetup", "STN", 'tripod'),
    ("IconProgramsStakeout", "SO", 'arrow'),
    ("IconProgramsRefLine", "RL", 'line'),
    ("IconProgramsRefArc", "RA", 'arc'),
    ("IconProgramsTieDist", "TD", 'line'),
    ("IconProgramsAreaVol", "AV", 'box'),
    ("IconProgramsRemoteHeight", "RH", 'up'),
    ("IconProgramsConstruction", "CON", 'box'),
    ("IconProgramsCogo", "CG", 'cross'),
    ("IconProgramsRoad2d", "2D", 'road'),
    ("IconProgramsRoad3d", "3D", 'road'),
    ("IconProgramsTraverse", "TRV", 'zigzag'),
    ("IconProgramsRefPlane", "RP", 'box'),
    ("IconProgramsMiningPegSurvey", "PEG", 'up'),
    ("IconProgramsMiningFLP", "FLP", 'line'),
    ("IconProgramsMiningGradeOffset", "GRD", 'slope'),
    ("IconProgramsMiningDefineTol", "TOL", 'cross'),
    ("IconProgramsChineseRoad", "IP", 'road'),
    ("IconProgramsChineseTraverse", "TR2", 'zigzag'),
    ("IconProgramsChineseSetsOfAngles", "SA", 'arc'),
    ("IconSettingsWork", "WRK", 'tripod'),
    ("IconSettingsRegional", "REG", 'cross'),
    ("IconSettingsData", "DAT", 'box'),
    ("IconSettingsScreenAudio", "SCR", 'box'),
    ("IconSettingsEdm", "EDM", 'arrow'),
    ("IconSettingsCommunication", "COM", 'zigzag'),
    ("IconToolsAdjust", "ADJ", 'cross'),
    ("IconToolsStartup", "RUN", 'arrow'),
    ("IconToolsSysInfo", "INF", 'box'),
    ("IconToolsPin", "PIN", 'box'),
    ("IconToolsLoadFw", "FW", 'up'),
    ("IconToolsMiningPin", "TOL", 'box'),
]


def pictogram(p, kind, fg):
    """A small sign under the label, in the lower third of the tile."""
    y = 34
    if kind == 'tripod':
        p.fill(21, y - 2, 6, 3, fg)
        p.line(24, y, 17, y + 8, fg)
        p.line(24, y, 31, y + 8, fg)
        p.line(24, y, 24, y + 8, fg)
    elif kind == 'arrow':
        p.fill(12, y + 3, 18, 3, fg)
        p.poly([(29, y), (36, y + 4.5), (29, y + 9)], fg)
    elif kind == 'line':
        p.line(11, y + 7, 37, y + 1, fg, 2)
        p.disc(11, y + 7, 2, fg)
        p.disc(37, y + 1, 2, fg)
    elif kind == 'arc':
        p.ring(24, y + 16, 13, fg, 2.0, 30, 150)
    elif kind == 'box':
        p.rect(15, y, 18, 9, fg)
        p.rect(16, y + 1, 16, 7, fg)
    elif kind == 'up':
        p.fill(22, y + 2, 4, 8, fg)
        p.poly([(17, y + 3), (24, y - 3), (31, y + 3)], fg)
    elif kind == 'cross':
        p.fill(14, y + 3, 20, 3, fg)
        p.fill(22, y - 2, 4, 12, fg)
    elif kind == 'road':
        p.line(16, y + 9, 21, y - 1, fg, 2)
        p.line(32, y + 9, 27, y - 1, fg, 2)
        p.fill(23, y + 1, 2, 2, fg)
        p.fill(23, y + 5, 2, 3, fg)
    elif kind == 'zigzag':
        pts = [(10, y + 8), (18, y), (26, y + 8), (34, y), (38, y + 4)]
        for a, b in zip(pts, pts[1:]):
            p.line(a[0], a[1], b[0], b[1], fg, 2)
    elif kind == 'slope':
        p.poly([(12, y + 9), (36, y + 9), (36, y)], fg)


def labelled_icons(only=None):
    for name, label, kind in LABELLED_ICONS:
        if only and name not in only:
            continue
        for focused in (False, True):
            fg = C['navy'] if focused else C['white']
            p = tile(focused)
            scale = 2
            p.ctext(24, 9, label, fg, scale)
            pictogram(p, kind, fg)
            save(name + ("_f" if focused else ""), p, bw=not focused, ink=['white', 'navy'],
                 paper=['blue', 'amber'])

# ---- function-key menu icons 48 x 48 (bitmap ids 56 to 72) ---------------------
# name, label, pictogram, monochrome twin. The touch icon has no monochrome
# twin: the monochrome menu never shows touch input.
FNC_ICONS = [
    ("IconFncLevel", "LEV", 'bubble', True),
    ("IconFncOffset", "OFS", 'cross', True),
    ("IconFncPrismToggle", "TGT", 'arrow', True),
    ("IconFncDelLastRec", "DEL", 'x', True),
    ("IconFncFreeCode", "COD", 'line', True),
    ("IconFncLaserpointer", "LSR", 'beam', True),
    ("IconFncLight", "LGT", 'sun', True),
    ("IconFncPin", "PIN", 'box', True),
    ("IconFncHeightTransfer", "HT", 'up', True),
    ("IconFncHiddenPt", "HP", 'line', True),
    ("IconFncCheckTie", "CT", 'line', True),
    ("IconFncBsCheck", "BS", 'arrow', True),
    ("IconFncEdmTracking", "TRK", 'zigzag', True),
    ("IconFncMainMenu", "MM", 'box', True),
    ("IconFncTouch", "TCH", 'up', False),
    ("IconFncEdmSignalRefl", "EDM", 'arc', True),
    ("IconFncChineseOffset", "OF2", 'cross', True),
]


def fnc_tile(focused):
    p = Pic(48, 48)
    if focused:
        p.rrect(1, 1, 46, 46, 8, C['amber'], C['orange'])
    else:
        p.rrect(1, 1, 46, 46, 8, C['teal'], C['navy'])
    return p


def fnc_pictogram(p, kind, fg):
    y = 34
    if kind == 'bubble':
        p.rect(10, y, 28, 9, fg)
        p.disc(24, y + 4, 2.5, fg)
    elif kind == 'x':
        p.line(17, y - 1, 31, y + 9, fg, 2)
        p.line(31, y - 1, 17, y + 9, fg, 2)
    elif kind == 'beam':
        p.disc(12, y + 4, 3, fg)
        p.line(15, y + 4, 37, y + 4, fg, 2)
    elif kind == 'sun':
        p.disc(24, y + 4, 3.5, fg)
        for a in range(0, 360, 45):
            r = math.radians(a)
            p.line(24 + 5.5 * math.cos(r), y + 4 + 5.5 * math.sin(r), 24 + 8 * math.cos(r), y + 4 + 8 * math.sin(r), fg)
    else:
        pictogram(p, kind, fg)


def fnc_icons():
    for name, label, kind, mono in FNC_ICONS:
        for focused in (False, True):
            fg = C['navy'] if focused else C['white']
            p = fnc_tile(focused)
            p.ctext(24, 9, label, fg, 2)
            fnc_pictogram(p, kind, fg)
            save(name + ("_f" if focused else ""), p, bw=mono and not focused, ink=['white', 'navy'],
                 paper=['teal', 'amber'])


# ---- data manager menu icons 48 x 48 (bitmap ids 14 to 20) ---------------------
MANAGE_ICONS = [
    ("IconManageJobs", "JOB", 'box'),
    ("IconManageFixpoints", "FIX", 'cross'),
    ("IconManageMeasurements", "MEA", 'tripod'),
    ("IconManageCodes", "COD", 'line'),
    ("IconManageFormats", "FMT", 'zigzag'),
    ("IconManageDeleteData", "DEL", 'slope'),
    ("IconManageFileManager", "FIL", 'up'),
]


def manage_icons():
    for name, label, kind in MANAGE_ICONS:
        for focused in (False, True):
            fg = C['navy'] if focused else C['white']
            p = tile(focused)
            p.ctext(24, 9, label, fg, 2)
            pictogram(p, kind, fg)
            save(name + ("_f" if focused else ""), p, bw=not focused, ink=['white', 'navy'],
                 paper=['blue', 'amber'])


if __name__ == "__main__":
    import sys
    # "draw_pictures.py labelled" draws only the program, settings and tools
    # icons, leaving every other source as it is.
    if sys.argv[1:] == ["labelled"]:
        labelled_icons()
        sys.exit(0)
    # "draw_pictures.py fnc" draws only the function-key menu's icons.
    if sys.argv[1:] == ["fnc"]:
        fnc_icons()
        sys.exit(0)
    # "draw_pictures.py manage" draws only the data manager menu's icons.
    if sys.argv[1:] == ["manage"]:
        manage_icons()
        sys.exit(0)
    for f in os.listdir(HERE):
        if f.endswith(".pix"):
            os.remove(os.path.join(HERE, f))
    menu_icons()
    status_icons()
    frame_pictures()
    small_pictures()
    busy_animation()
    full_screens()
    level_pictures()
    stakeout_pictures()
    labelled_icons()
    fnc_icons()
    manage_icons()
    plan_pictures()
