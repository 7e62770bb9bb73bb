#!/usr/bin/env python3
"""Draws the icons of this folder.

Plain Python, no imaging library: each icon is a few filled shapes, rendered
with 4x4 supersampling and written as a 32x32 RGBA PNG (the pencil also as a
32-bit ICO). Run it in this folder to redraw them.
"""
import math
import struct
import zlib

SIZE = 32
SUB = 4


class Canvas:
    def __init__(self):
        self.px = [[(0.0, 0.0, 0.0, 0.0) for _ in range(SIZE)] for _ in range(SIZE)]

    def fill(self, inside, color):
        r, g, b, a = [c / 255.0 for c in color]
        for y in range(SIZE):
            for x in range(SIZE):
                hits = 0
                for sy in range(SUB):
                    for sx in range(SUB):
                        if inside(x + (sx + 0.5) / SUB, y + (sy + 0.5) / SUB):
                            hits += 1
                if not hits:
                    continue
                cover = a * hits / (SUB * SUB)
                pr, pg, pb, pa = self.px[y][x]
                out = cover + pa * (1 - cover)
                mix = lambda c, p: (c * cover + p * pa * (1 - cover)) / out
                self.px[y][x] = (mix(r, pr), mix(g, pg), mix(b, pb), out)

    def rgba_rows(self):
        return [bytes(int(round(c * 255)) for p in row for c in p) for row in self.px]


def polygon(points):
    def inside(x, y):
        result = False
        j = len(points) - 1
        for i, (xi, yi) in enumerate(points):
            xj, yj = points[j]
            if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
                result = not result
            j = i
        return result
    return inside


def circle(cx, cy, radius):
    return lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= radius * radius


def rounded(x0, y0, x1, y1, radius):
    def inside(x, y):
        if not (x0 <= x <= x1 and y0 <= y <= y1):
            return False
        dx = max(x0 + radius - x, 0, x - (x1 - radius))
        dy = max(y0 + radius - y, 0, y - (y1 - radius))
        return dx * dx + dy * dy <= radius * radius
    return inside


def line(ax, ay, bx, by, width):
    def inside(x, y):
        vx, vy = bx - ax, by - ay
        t = max(0.0, min(1.0, ((x - ax) * vx + (y - ay) * vy) / (vx * vx + vy * vy)))
        return math.hypot(x - ax - t * vx, y - ay - t * vy) <= width / 2
    return inside


def arrow_along(c, ax, ay, bx, by, color):
    """An arrow from (ax, ay) to (bx, by), the head at b."""
    length = math.hypot(bx - ax, by - ay)
    dx, dy = (bx - ax) / length, (by - ay) / length
    sx, sy = bx - 5 * dx, by - 5 * dy
    c.fill(line(ax, ay, sx, sy, 3.2), color)
    c.fill(polygon([(sx - 5.5 * dy, sy + 5.5 * dx), (sx + 5.5 * dy, sy - 5.5 * dx), (bx + dx, by + dy)]), color)


def arrow(c, x, y0, y1, color):
    """A vertical arrow from y0 to y1 (the head at y1)."""
    arrow_along(c, x, y0, x, y1, color)


def receiver(c, dx=0, dy=0):
    c.fill(rounded(2 + dx, 3 + dy, 22 + dx, 17 + dy, 2.5), (70, 76, 84, 255))
    c.fill(rounded(4.5 + dx, 5.5 + dy, 15 + dx, 10 + dy, 1), (120, 220, 140, 255))
    c.fill(circle(18.5 + dx, 7.5 + dy, 1.6), (230, 230, 230, 255))
    c.fill(line(5 + dx, 14 + dy, 19 + dx, 14 + dy, 1.2), (150, 156, 164, 255))


def tool(c, dx=0, dy=0):
    c.fill(rounded(1 + dx, 8 + dy, 25 + dx, 15 + dy, 3.5), (64, 110, 170, 255))
    for x in (7, 13, 19):
        c.fill(line(x + dx, 8.5 + dy, x + dx, 14.5 + dy, 1.2), (35, 70, 115, 255))
    c.fill(polygon([(25 + dx, 9 + dy), (29 + dx, 11.5 + dy), (25 + dx, 14 + dy)]), (150, 160, 170, 255))


GREEN = (46, 160, 67, 255)
BLUE = (25, 118, 210, 255)


def information_balloon(c):
    c.fill(rounded(2, 3, 30, 23, 6), (25, 118, 210, 255))
    c.fill(polygon([(8, 21), (16, 21), (7, 30)]), (25, 118, 210, 255))
    c.fill(circle(16, 8.5, 2.2), (255, 255, 255, 255))
    c.fill(rounded(14, 12, 18, 20.5, 1), (255, 255, 255, 255))


def exclamation(c):
    c.fill(polygon([(16, 2), (31, 29), (1, 29)]), (245, 180, 0, 255))
    c.fill(polygon([(14, 10), (18, 10), (17.2, 21), (14.8, 21)]), (40, 40, 40, 255))
    c.fill(circle(16, 25, 1.9), (40, 40, 40, 255))


def edit_mode(c):
    c.fill(polygon([(22, 3), (29, 10), (12, 27), (5, 20)]), (245, 190, 40, 255))
    c.fill(polygon([(22, 3), (29, 10), (26, 13), (19, 6)]), (230, 120, 140, 255))
    c.fill(polygon([(5, 20), (12, 27), (2, 30)]), (240, 215, 170, 255))
    c.fill(polygon([(3.5, 25.5), (6.5, 28.5), (2, 30)]), (40, 40, 40, 255))


def terminal(c):
    c.fill(rounded(1, 4, 31, 28, 3), (60, 64, 70, 255))
    c.fill(rounded(3, 6, 29, 26, 1.5), (20, 22, 26, 255))
    c.fill(polygon([(6, 10), (13, 15), (6, 20), (6, 17.5), (9.8, 15), (6, 12.5)]), (102, 187, 106, 255))
    c.fill(line(15, 20, 23, 20, 2.2), (102, 187, 106, 255))


def pencil_small(c):
    c.fill(polygon([(21, 6), (26, 11), (13, 24), (8, 19)]), (245, 190, 40, 255))
    c.fill(polygon([(21, 6), (26, 11), (24, 13), (19, 8)]), (230, 120, 140, 255))
    c.fill(polygon([(8, 19), (13, 24), (6, 26)]), (240, 215, 170, 255))
    c.fill(polygon([(7, 23.5), (9.5, 25.5), (6, 26)]), (40, 40, 40, 255))


def dashboard_pencil(c):
    """A pressure gauge with a pencil: the transducer's calibration."""
    c.fill(circle(13, 14, 12), (70, 76, 84, 255))
    c.fill(circle(13, 14, 10), (240, 240, 240, 255))
    for angle in range(-135, 136, 45):
        a = math.radians(angle - 90)
        c.fill(line(13 + 7.5 * math.cos(a), 14 + 7.5 * math.sin(a), 13 + 9.5 * math.cos(a), 14 + 9.5 * math.sin(a), 1.2),
               (70, 76, 84, 255))
    c.fill(line(13, 14, 18.5, 8.5, 1.8), (200, 40, 40, 255))
    c.fill(circle(13, 14, 1.8), (70, 76, 84, 255))
    c.fill(polygon([(26, 14), (31, 19), (20, 30), (15, 25)]), (245, 190, 40, 255))
    c.fill(polygon([(15, 25), (20, 30), (13, 31.5)]), (240, 215, 170, 255))


def arrow_resize(c):
    """A double arrow: switch the unit of a value."""
    c.fill(line(8, 24, 24, 8, 3), BLUE)
    c.fill(polygon([(27, 5), (26.5, 15), (17, 5.5)]), BLUE)
    c.fill(polygon([(5, 27), (5.5, 17), (15, 26.5)]), BLUE)


def util_sql(c):
    """A database drum with a command prompt in front."""
    body, top = (84, 110, 140, 255), (140, 170, 200, 255)
    c.fill(rounded(4, 5, 24, 25, 0.5), body)
    c.fill(lambda x, y: ((x - 14) / 10) ** 2 + ((y - 25) / 3.5) ** 2 <= 1, body)
    c.fill(lambda x, y: ((x - 14) / 10) ** 2 + ((y - 5) / 3.5) ** 2 <= 1, top)
    for y in (12, 19):
        c.fill(lambda x, y_, y=y: ((x - 14) / 10) ** 2 + ((y_ - y) / 3.5) ** 2 <= 1
               and ((x - 14) / 10) ** 2 + ((y_ - y) / 3.5) ** 2 >= 0.7 and y_ > y, (60, 80, 105, 255))
    c.fill(rounded(14, 16, 31, 30, 2), (20, 22, 26, 255))
    c.fill(polygon([(17, 19.5), (22, 23), (17, 26.5), (17, 24.8), (19.6, 23), (17, 21.2)]), (102, 187, 106, 255))
    c.fill(line(23, 26.5, 28, 26.5, 1.8), (102, 187, 106, 255))


def page(c):
    """A sheet with its top right corner folded."""
    c.fill(polygon([(6, 2), (20, 2), (27, 9), (27, 30), (6, 30)]), (120, 124, 130, 255))
    c.fill(polygon([(7.2, 3.2), (19.5, 3.2), (25.8, 9.5), (25.8, 28.8), (7.2, 28.8)]), (250, 250, 250, 255))
    c.fill(polygon([(19.5, 3.2), (25.8, 9.5), (19.5, 9.5)]), (200, 204, 210, 255))


def doc_text(c):
    """A text file: a sheet with lines."""
    page(c)
    for y in (13, 17, 21, 25):
        c.fill(line(10, y, 23, y, 1.4), (90, 96, 104, 255))


def doc_pdf_export(c):
    """A sheet with a red band and an arrow out of it: export to PDF."""
    page(c)
    c.fill(rounded(2, 14, 20, 22, 1), (200, 40, 40, 255))
    c.fill(line(10, 25.5, 18, 25.5, 1.4), (90, 96, 104, 255))
    c.fill(line(17, 11, 26, 11, 2.6), GREEN)
    c.fill(polygon([(25, 6.5), (31, 11), (25, 15.5)]), GREEN)


def load_from_receiver(c):
    receiver(c)
    arrow(c, 24, 14, 30, GREEN)


def store_to_receiver(c):
    receiver(c, dy=12)
    arrow(c, 24, 16, 1, BLUE)


def load_from_tool(c):
    tool(c, dy=-4)
    arrow(c, 22, 13, 30, GREEN)


def store_to_tool(c):
    tool(c, dy=14)
    arrow(c, 16, 18, 1, BLUE)


def store_to_both(c):
    receiver(c, dx=-1, dy=-2)
    tool(c, dy=14)
    arrow(c, 27, 28, 2, BLUE)


def compare_both(c):
    receiver(c, dx=-1, dy=-2)
    tool(c, dy=14)
    c.fill(line(24, 17, 31, 17, 2), (200, 60, 60, 255))
    c.fill(line(24, 21, 31, 21, 2), (200, 60, 60, 255))


def dpclb_model(c):
    """The directional probe under its matrix of sensor coefficients."""
    c.fill(rounded(3, 1, 29, 20, 1.5), (120, 124, 130, 255))
    c.fill(rounded(4.2, 2.2, 27.8, 18.8, 1), (250, 250, 250, 255))
    for column in range(3):
        for row in range(3):
            x, y = 7 + 7 * column, 4.5 + 4.8 * row
            c.fill(rounded(x, y, x + 4.5, y + 2.8, 0.5), BLUE if row == column else (150, 156, 164, 255))
    tool(c, dx=1, dy=14)


def wellpath(c):
    """A rig on the ground and the hole building from vertical to horizontal."""
    c.fill(line(1, 8, 31, 8, 1.6), (121, 85, 72, 255))
    c.fill(polygon([(5, 8), (8, 1), (11, 8)]), (90, 96, 104, 255))
    points = [(8, 8)] + [(8 + 20 * (1 - math.cos(a)), 12 + 16 * math.sin(a))
                         for a in (k * math.pi / 2 / 8 for k in range(9))]
    points[1] = (8, 12)
    for (ax, ay), (bx, by) in zip(points, points[1:]):
        c.fill(line(ax, ay, bx, by, 2.6), (25, 118, 210, 255))
    c.fill(circle(28, 28, 2.4), (198, 40, 40, 255))


# The tool test utility's icons.

def world_link(c):
    """A globe: the connection to the bus server."""
    c.fill(circle(16, 16, 13.5), BLUE)
    c.fill(circle(16, 16, 11.8), (144, 202, 249, 255))
    c.fill(lambda x, y: ((x - 16) / 5.5) ** 2 + ((y - 16) / 11.8) ** 2 <= 1
           and ((x - 16) / 4) ** 2 + ((y - 16) / 11.8) ** 2 >= 1, BLUE)
    c.fill(line(16, 3, 16, 29, 1.6), BLUE)
    for y in (10, 16, 22):
        c.fill(line(4.5, y, 27.5, y, 1.4), BLUE)


def tool_not_connected(c):
    """A downhole tool crossed out in red."""
    tool(c, dx=1, dy=4)
    c.fill(line(5, 5, 27, 27, 2.6), (198, 40, 40, 255))
    c.fill(line(27, 5, 5, 27, 2.6), (198, 40, 40, 255))


def file_new(c):
    page(c)
    c.fill(circle(24, 24, 6.5), (245, 180, 0, 255))
    c.fill(line(24, 20, 24, 28, 2), (255, 255, 255, 255))
    c.fill(line(20, 24, 28, 24, 2), (255, 255, 255, 255))


def folder(c):
    c.fill(rounded(2, 7, 14, 13, 1.5), (230, 160, 30, 255))
    c.fill(rounded(2, 10, 30, 27, 1.5), (245, 190, 60, 255))


def file_open(c):
    folder(c)
    c.fill(polygon([(6, 15), (31, 15), (27, 27), (2, 27)]), (250, 210, 110, 255))


def floppy(c):
    c.fill(polygon([(3, 3), (25, 3), (29, 7), (29, 29), (3, 29)]), BLUE)
    c.fill(rounded(8, 3, 22, 11, 0.5), (230, 236, 242, 255))
    c.fill(rounded(17, 4.5, 20, 9.5, 0.5), (25, 80, 150, 255))
    c.fill(rounded(7, 16, 25, 29, 0.5), (250, 250, 250, 255))


def file_save(c):
    floppy(c)


def file_save_as(c):
    floppy(c)
    c.fill(polygon([(24, 12), (30, 18), (19, 29), (13, 23)]), (245, 190, 40, 255))
    c.fill(polygon([(13, 23), (19, 29), (11, 31)]), (240, 215, 170, 255))


def gear(c, cx, cy, radius, color):
    teeth = [(cx + (radius + 2.5) * math.cos(a), cy + (radius + 2.5) * math.sin(a))
             for a in (k * math.pi / 4 for k in range(8))]
    for x, y in teeth:
        c.fill(line(cx, cy, x, y, 3.6), color)
    c.fill(circle(cx, cy, radius), color)
    c.fill(circle(cx, cy, radius / 2.4), (250, 250, 250, 255))


def file_setup(c):
    page(c)
    gear(c, 22, 22, 5, (90, 96, 104, 255))


def file_presets(c):
    """A stack of sheets: the built-in test scripts."""
    for d in (0, 3, 6):
        c.fill(rounded(2 + d, 8 - d, 22 + d, 30 - d, 1), (120, 124, 130, 255))
        c.fill(rounded(3 + d, 9 - d, 21 + d, 29 - d, 0.5), (250, 250, 250, 255))
    for y in (8, 12, 16):
        c.fill(line(12, y, 25, y, 1.4), GREEN)


def play(c):
    c.fill(circle(16, 16, 14), GREEN)
    c.fill(polygon([(12, 8.5), (24, 16), (12, 23.5)]), (255, 255, 255, 255))


def arrow_090(c):
    """Move the row up."""
    arrow(c, 16, 28, 4, BLUE)


def arrow_270(c):
    """Move the row down."""
    arrow(c, 16, 4, 28, BLUE)


def arrow_000_medium(c):
    """Data out to a file: an arrow to the right."""
    arrow_along(c, 5, 16, 27, 16, BLUE)


def arrow_180_medium(c):
    """Data in from a file: an arrow to the left."""
    arrow_along(c, 27, 16, 5, 16, BLUE)


def key_solid(c):
    """A key: a fixed row of a table."""
    gold = (214, 158, 22, 255)
    bow = circle(9.5, 16, 7.5)
    hole = circle(7.5, 16, 2.6)
    c.fill(lambda x, y: bow(x, y) and not hole(x, y), gold)
    c.fill(rounded(15, 14, 30, 18.5, 1), gold)
    c.fill(rounded(22, 17, 25, 23, 0.5), gold)
    c.fill(rounded(27, 17, 30, 21.5, 0.5), gold)


def table_export(c, band):
    """A table with a coloured band and an arrow out of it."""
    c.fill(rounded(2, 4, 24, 28, 1), (120, 124, 130, 255))
    c.fill(rounded(3, 5, 23, 27, 0.5), (250, 250, 250, 255))
    c.fill(rounded(3, 5, 23, 10, 0.5), band)
    for y in (15, 21):
        c.fill(line(3, y, 23, y, 1), (160, 164, 170, 255))
    c.fill(line(12, 10, 12, 27, 1), (160, 164, 170, 255))
    c.fill(line(18, 18, 27, 18, 2.6), BLUE)
    c.fill(polygon([(26, 13.5), (31.5, 18), (26, 22.5)]), BLUE)


def csv_export(c):
    table_export(c, (120, 124, 130, 255))


def xls_export(c):
    table_export(c, GREEN)


def error(c):
    """A red disc with a white cross: the reply did not evaluate."""
    c.fill(circle(16, 16, 13.5), (198, 40, 40, 255))
    c.fill(line(10.5, 10.5, 21.5, 21.5, 3.2), (255, 255, 255, 255))
    c.fill(line(21.5, 10.5, 10.5, 21.5, 3.2), (255, 255, 255, 255))


def log_trace(c, color):
    """A wiggly log curve down a sheet."""
    points = [(12, 12), (17, 14), (11, 17), (19, 20), (13, 23), (16, 26)]
    for (ax, ay), (bx, by) in zip(points, points[1:]):
        c.fill(line(ax, ay, bx, by, 1.6), color)


def doc_las(c):
    """A LAS file: a sheet with a log curve."""
    page(c)
    log_trace(c, (46, 125, 50, 255))


def doc_las_export(c):
    """A LAS sheet with an arrow out of it."""
    doc_las(c)
    c.fill(line(17, 11, 26, 11, 2.6), GREEN)
    c.fill(polygon([(25, 6.5), (31, 11), (25, 15.5)]), GREEN)


def plus_small(c):
    c.fill(line(16, 7, 16, 25, 4.5), GREEN)
    c.fill(line(7, 16, 25, 16, 4.5), GREEN)


def cross_small(c):
    red = (211, 47, 47, 255)
    c.fill(line(9, 9, 23, 23, 4.2), red)
    c.fill(line(23, 9, 9, 23, 4.2), red)


def text_field_select(c):
    """A text field with its text selected."""
    c.fill(rounded(2, 9, 30, 23, 2), (120, 124, 130, 255))
    c.fill(rounded(3.2, 10.2, 28.8, 21.8, 1.5), (250, 250, 250, 255))
    c.fill(rounded(6, 12.5, 20, 19.5, 0.5), (66, 133, 244, 255))
    c.fill(line(23, 12, 23, 20, 1.4), (40, 40, 40, 255))


def printer(c):
    """A printer with a sheet in and a sheet out."""
    c.fill(polygon([(9, 3), (23, 3), (23, 12), (9, 12)]), (250, 250, 250, 255))
    c.fill(rounded(3, 11, 29, 24, 2), (90, 96, 104, 255))
    c.fill(circle(24.5, 15, 1.3), GREEN)
    c.fill(polygon([(8, 19), (24, 19), (24, 30), (8, 30)]), (250, 250, 250, 255))
    for y in (23, 26):
        c.fill(line(11, y, 21, y, 1.2), (120, 124, 130, 255))


def lwd_functions(c):
    """A log curve beside a gear: the plot's settings."""
    doc_las(c)
    gear(c, 23, 23, 7, (90, 96, 104, 255))


def arc(cx, cy, radius, width, start, end):
    """A ring segment from angle start to end (degrees, counter-clockwise, y down)."""
    def inside(x, y):
        if abs(math.hypot(x - cx, y - cy) - radius) > width / 2:
            return False
        angle = math.degrees(math.atan2(cy - y, x - cx)) % 360
        return (angle - start) % 360 <= (end - start) % 360
    return inside


def refresh(c):
    """Two arrows chasing each other round a circle: list again."""
    for start, tip in ((20, 160), (200, 340)):
        c.fill(arc(16, 16, 10, 3.4, start, tip), BLUE)
        a = math.radians(tip)
        x, y = 16 + 10 * math.cos(a), 16 - 10 * math.sin(a)
        # The head points along the turn (counter-clockwise).
        tx, ty = -math.sin(a), -math.cos(a)
        nx, ny = math.cos(a), -math.sin(a)
        c.fill(polygon([(x + 5 * nx, y + 5 * ny), (x - 5 * nx, y - 5 * ny), (x + 6 * tx, y + 6 * ty)]), BLUE)


def dev_usb(c):
    """A USB plug with the trident mark: a port on a USB adapter."""
    grey = (90, 96, 104, 255)
    c.fill(rounded(9, 2, 23, 13, 1.5), (176, 182, 190, 255))
    c.fill(polygon([(11.5, 5), (14.5, 5), (14.5, 8), (11.5, 8)]), grey)
    c.fill(polygon([(17.5, 5), (20.5, 5), (20.5, 8), (17.5, 8)]), grey)
    c.fill(rounded(7, 12, 25, 22, 2.5), grey)
    c.fill(line(16, 22, 16, 30, 3), grey)
    c.fill(line(16, 20, 16, 14, 1.4), (250, 250, 250, 255))
    c.fill(line(16, 18, 12, 15.5, 1.2), (250, 250, 250, 255))
    c.fill(line(16, 17, 20, 15, 1.2), (250, 250, 250, 255))


def dev_bluetooth(c):
    """The bluetooth rune on a blue oval: a port over bluetooth."""
    c.fill(rounded(7, 2, 25, 30, 8), BLUE)
    white = (250, 250, 250, 255)
    for ax, ay, bx, by in ((16, 6, 16, 26), (16, 6, 21, 11), (21, 11, 11, 21), (16, 26, 21, 21), (21, 21, 11, 11)):
        c.fill(line(ax, ay, bx, by, 2.2), white)


def dev_card(c):
    """A serial port (DE-9) on a card: a port of the machine itself."""
    c.fill(rounded(2, 8, 30, 26, 2), GREEN)
    c.fill(polygon([(6, 11), (26, 11), (23, 22), (9, 22)]), (70, 76, 84, 255))
    for i in range(5):
        c.fill(circle(9.5 + 3.25 * i, 14.5, 1.1), (230, 230, 230, 255))
    for i in range(4):
        c.fill(circle(11.1 + 3.25 * i, 18.5, 1.1), (230, 230, 230, 255))
    c.fill(circle(4.5, 17, 1.3), (250, 250, 250, 255))
    c.fill(circle(27.5, 17, 1.3), (250, 250, 250, 255))


def png(rows):
    raw = b"".join(b"\0" + row for row in rows)
    chunk = lambda tag, data: struct.pack(">I", len(data)) + tag + data + struct.pack(">I", zlib.crc32(tag + data))
    header = struct.pack(">IIBBBBB", SIZE, SIZE, 8, 6, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")


def ico(rows):
    bgra = b"".join(bytes(v for i in range(0, len(row), 4) for v in (row[i + 2], row[i + 1], row[i], row[i + 3]))
                    for row in reversed(rows))
    mask = b"\0" * (4 * SIZE)  # one 32-bit row per line; alpha decides
    info = struct.pack("<IiiHHIIiiII", 40, SIZE, 2 * SIZE, 1, 32, 0, len(bgra) + len(mask), 0, 0, 0, 0)
    image = info + bgra + mask
    return struct.pack("<HHH", 0, 1, 1) + struct.pack("<BBBBHHII", SIZE, SIZE, 0, 0, 1, 32, len(image), 22) + image


def main():
    icons = {
        "information-balloon.png": information_balloon,
        "exclamation.png": exclamation,
        "terminal.png": terminal,
        "pencil-small.png": pencil_small,
        "dashboard--pencil.png": dashboard_pencil,
        "arrow-resize.png": arrow_resize,
        "util_sql.png": util_sql,
        "doc-text.png": doc_text,
        "doc-pdf-export.png": doc_pdf_export,
        "wellpath.png": wellpath,
        "world_link.png": world_link,
        "tool_not_connected.png": tool_not_connected,
        "file-new.png": file_new,
        "file-open.png": file_open,
        "file-save.png": file_save,
        "file-save-as.png": file_save_as,
        "file-setup.png": file_setup,
        "file-presets.png": file_presets,
        "play.png": play,
        "csv-export.png": csv_export,
        "xls-export.png": xls_export,
        "error.png": error,
        "arrow-090.png": arrow_090,
        "arrow-270.png": arrow_270,
        "arrow-000-medium.png": arrow_000_medium,
        "arrow-180-medium.png": arrow_180_medium,
        "key-solid.png": key_solid,
        "mwd_config/load_from_receiver.png": load_from_receiver,
        "mwd_config/load_from_tool.png": load_from_tool,
        "mwd_config/compare_both.png": compare_both,
        "mwd_config/store_to_receiver.png": store_to_receiver,
        "mwd_config/store_to_tool.png": store_to_tool,
        "mwd_config/store_to_both.png": store_to_both,
        "dpclb_model.png": dpclb_model,
        "doc-las.png": doc_las,
        "doc-las-export.png": doc_las_export,
        "plus-small.png": plus_small,
        "cross-small.png": cross_small,
        "ui-text-field-small-select.png": text_field_select,
        "fallbackStd/16x16/printer.png": printer,
        "lwd_functions.png": lwd_functions,
        "refresh.png": refresh,
        "dev_usb.png": dev_usb,
        "dev_bluetooth.png": dev_bluetooth,
        "dev_card.png": dev_card,
    }
    for name, draw in icons.items():
        c = Canvas()
        draw(c)
        with open(name, "wb") as f:
            f.write(png(c.rgba_rows()))
    c = Canvas()
    edit_mode(c)
    with open("edit-mode.ico", "wb") as f:
        f.write(ico(c.rgba_rows()))


if __name__ == "__main__":
    main()
