#!/usr/bin/env python3
"""Draws the main window's icons: simple shapes, anti-aliased by supersampling.

edit-mode.ico, edit-bitrun.ico, edit-well.ico, terminal.png and util_sql.png
belong to the windows that own them and are made with those.

Run from this folder; writes the PNG and ICO files beside it. Standard library only.
"""
import math
import struct
import zlib

SS = 4  # subsamples per pixel side


def rgba(hexcolor, alpha=255):
    v = int(hexcolor.lstrip('#'), 16)
    return ((v >> 16) & 255, (v >> 8) & 255, v & 255, alpha)


# Shapes in unit coordinates (0..1, y down): functions (x, y) -> inside.
def circle(cx, cy, r):
    return lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def ring(cx, cy, r, w):
    return lambda x, y: (r - w) ** 2 <= (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def rect(x0, y0, x1, y1):
    return lambda x, y: x0 <= x <= x1 and y0 <= y <= y1


def segment(x0, y0, x1, y1, w):
    dx, dy = x1 - x0, y1 - y0
    length2 = dx * dx + dy * dy

    def inside(x, y):
        t = max(0.0, min(1.0, ((x - x0) * dx + (y - y0) * dy) / length2))
        px, py = x0 + t * dx, y0 + t * dy
        return (x - px) ** 2 + (y - py) ** 2 <= (w / 2) ** 2
    return inside


def polyline(points, w):
    parts = [segment(*points[i], *points[i + 1], w) for i in range(len(points) - 1)]
    return lambda x, y: any(p(x, y) for p in parts)


def polygon(points):
    def inside(x, y):
        result = False
        j = len(points) - 1
        for i in range(len(points)):
            xi, yi = points[i]
            xj, yj = points[j]
            if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
                result = not result
            j = i
        return result
    return inside


def curve(f, x0, x1, w, steps=40):
    return polyline([(x0 + (x1 - x0) * i / steps, f(x0 + (x1 - x0) * i / steps)) for i in range(steps + 1)], w)


def render(size, layers):
    """layers: list of (shape, colour); later layers paint over earlier ones."""
    pixels = []
    for py in range(size):
        row = []
        for px in range(size):
            acc = [0.0, 0.0, 0.0, 0.0]
            for sy in range(SS):
                for sx in range(SS):
                    x = (px + (sx + 0.5) / SS) / size
                    y = (py + (sy + 0.5) / SS) / size
                    colour = None
                    for shape, c in layers:
                        if shape(x, y):
                            colour = c
                    if colour:
                        a = colour[3] / 255.0
                        acc[0] += colour[0] * a
                        acc[1] += colour[1] * a
                        acc[2] += colour[2] * a
                        acc[3] += a
            n = SS * SS
            alpha = acc[3] / n
            if alpha > 0:
                row.append((round(acc[0] / acc[3]), round(acc[1] / acc[3]), round(acc[2] / acc[3]), round(alpha * 255)))
            else:
                row.append((0, 0, 0, 0))
        pixels.append(row)
    return pixels


def png_bytes(pixels):
    size = len(pixels)
    raw = b''.join(b'\x00' + bytes(c for p in row for c in p) for row in pixels)

    def chunk(kind, data):
        return struct.pack('>I', len(data)) + kind + data + struct.pack('>I', zlib.crc32(kind + data) & 0xffffffff)
    return (b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', size, size, 8, 6, 0, 0, 0))
            + chunk(b'IDAT', zlib.compress(raw, 9)) + chunk(b'IEND', b''))


def ico_bytes(pixels):
    size = len(pixels)
    xor = b''.join(bytes((p[2], p[1], p[0], p[3])) for row in reversed(pixels) for p in row)
    mask_row = ((size + 31) // 32) * 4
    mask = b'\x00' * (mask_row * size)
    dib = struct.pack('<IiiHHIIiiII', 40, size, size * 2, 1, 32, 0, len(xor) + len(mask), 0, 0, 0, 0) + xor + mask
    header = struct.pack('<HHH', 0, 1, 1)
    entry = struct.pack('<BBBBHHII', size % 256, size % 256, 0, 0, 1, 32, len(dib), 6 + 16)
    return header + entry + dib


def save(name, size, layers):
    pixels = render(size, layers)
    data = ico_bytes(pixels) if name.endswith('.ico') else png_bytes(pixels)
    with open(name, 'wb') as f:
        f.write(data)


BLUE, DARK, GREEN, RED, ORANGE, GREY, WHITE, YELLOW = (rgba(c) for c in (
    '#1e88e5', '#263238', '#43a047', '#e53935', '#fb8c00', '#78909c', '#ffffff', '#fdd835'))

ICONS = {
    'velmora.png': (64, [(circle(.5, .5, .48), rgba('#0d47a1')),
                         (polyline([(.12, .55), (.3, .55), (.38, .25), (.5, .8), (.62, .3), (.7, .55), (.88, .55)], .07), WHITE)]),
    'link-setup.png': (32, [(ring(.5, .5, .4, .14), GREY), (circle(.5, .5, .12), DARK)]
                       + [(segment(.5 + .3 * math.cos(a), .5 + .3 * math.sin(a), .5 + .47 * math.cos(a), .5 + .47 * math.sin(a), .14), GREY)
                          for a in (i * math.pi / 4 for i in range(8))]),
    'link-connect.png': (32, [(rect(.05, .35, .45, .65), GREEN), (rect(.55, .35, .95, .65), GREEN), (rect(.4, .45, .6, .55), DARK)]),
    'link-disconnect.png': (32, [(rect(.02, .35, .35, .65), RED), (rect(.65, .35, .98, .65), RED),
                                 (segment(.42, .25, .58, .75, .07), DARK)]),
    'wellpaths.png': (32, [(rect(.1, .05, .9, .1), DARK), (curve(lambda x: .1 + 1.6 * (x - .25) ** 2 if x > .25 else .1, .25, .9, .09), BLUE),
                           (segment(.25, .1, .25, .3, .09), BLUE)]),
    'scan_tools.png': (32, [(ring(.4, .4, .3, .1), DARK), (segment(.6, .6, .92, .92, .14), DARK), (circle(.4, .4, .2), rgba('#90caf9'))]),
    'psb_sampling.png': (32, [(rect(.02, .02, .98, .98), DARK), (curve(lambda x: .5 - .3 * math.sin(2 * math.pi * x * 1.5), .08, .92, .08), GREEN)]),
    'psb_pulse_test.png': (32, [(rect(.02, .02, .98, .98), DARK),
                                (polyline([(.05, .7), (.25, .7), (.25, .3), (.45, .3), (.45, .7), (.6, .7), (.6, .3), (.8, .3), (.8, .7), (.95, .7)], .07), ORANGE)]),
    'lwd_main.png': (32, [(rect(.05, .05, .95, .95), WHITE), (rect(.45, .05, .5, .95), GREY),
                          (curve(lambda y: .25 + .12 * math.sin(9 * y), .05, .95, .06), GREEN),
                          (curve(lambda y: .72 + .15 * math.sin(6 * y + 1), .05, .95, .06), RED)]),
    'edit-system.ico': (32, [(circle(.5, .55, .42), DARK), (circle(.5, .55, .34), WHITE), (segment(.5, .55, .75, .35, .07), RED),
                             (circle(.5, .55, .06), DARK)]),
    # The well path window and its survey tables.
    'tbl-record-edit.png': (16, [(rect(.1, .15, .9, .85), GREY), (rect(.16, .22, .84, .78), WHITE),
                                 (segment(.3, .75, .8, .25, .14), ORANGE)]),
    'doc-excel.png': (16, [(rect(.1, .05, .9, .95), GREEN), (segment(.3, .3, .7, .7, .14), WHITE), (segment(.7, .3, .3, .7, .14), WHITE)]),
    'doc-ut.png': (16, [(rect(.1, .05, .9, .95), GREY), (rect(.18, .12, .82, .88), WHITE),
                        (rect(.28, .3, .72, .38), DARK), (rect(.28, .48, .72, .56), DARK), (rect(.28, .66, .6, .74), DARK)]),
    'action-doc-export.png': (16, [(rect(.05, .05, .6, .95), GREY), (rect(.12, .12, .53, .88), WHITE),
                                   (polygon([(.45, .4), (.75, .4), (.75, .2), (.98, .5), (.75, .8), (.75, .6), (.45, .6)]), GREEN)]),
    'action-doc-import.png': (16, [(rect(.4, .05, .95, .95), GREY), (rect(.47, .12, .88, .88), WHITE),
                                   (polygon([(.02, .4), (.32, .4), (.32, .2), (.55, .5), (.32, .8), (.32, .6), (.02, .6)]), BLUE)]),
    'wellpath-add.png': (16, [(curve(lambda x: .1 + .8 * x * x, .1, .9, .12), BLUE), (rect(.55, .15, .95, .27), GREEN),
                              (rect(.69, .01, .81, .41), GREEN)]),
    'wellpath-del.png': (16, [(curve(lambda x: .1 + .8 * x * x, .1, .9, .12), BLUE), (rect(.55, .15, .95, .27), RED)]),
    'wellpath-edit.png': (16, [(curve(lambda x: .1 + .8 * x * x, .1, .9, .12), BLUE), (segment(.45, .55, .9, .1, .14), ORANGE)]),
    'wellpath-2d-plot.png': (16, [(rect(.05, .05, .95, .95), WHITE), (rect(.05, .05, .12, .95), DARK), (rect(.05, .88, .95, .95), DARK),
                                  (curve(lambda x: .15 + .7 * x * x, .15, .9, .1), RED)]),
    'wellpath-compare.png': (16, [(curve(lambda x: .1 + .8 * x * x, .1, .9, .1), BLUE),
                                  (curve(lambda x: .1 + .6 * x, .1, .9, .1), ORANGE)]),
}

FALLBACK = {
    'edit-cut': [(ring(.28, .75, .18, .07), DARK), (ring(.72, .75, .18, .07), DARK), (segment(.35, .6, .75, .05, .08), GREY),
                 (segment(.65, .6, .25, .05, .08), GREY)],
    'edit-paste': [(rect(.12, .12, .88, .95), ORANGE), (rect(.35, .05, .65, .2), DARK), (rect(.3, .3, .8, .88), WHITE)],
    'view-refresh': [(ring(.5, .5, .4, .12), GREEN), (rect(.5, .0, 1.0, .5), (0, 0, 0, 0)),
                     (polygon([(.5, .02), (.9, .1), (.62, .38)]), GREEN)],
    'edit-copy': [(rect(.1, .1, .6, .7), GREY), (rect(.35, .3, .9, .92), WHITE), (rect(.35, .3, .9, .92), GREY),
                  (rect(.42, .38, .83, .85), WHITE)],
    'application-exit': [(circle(.5, .5, .45), RED), (segment(.3, .3, .7, .7, .14), WHITE), (segment(.7, .3, .3, .7, .14), WHITE)],
    'document-new': [(polygon([(.15, .05), (.65, .05), (.85, .25), (.85, .95), (.15, .95)]), GREY),
                     (polygon([(.22, .12), (.6, .12), (.78, .3), (.78, .88), (.22, .88)]), WHITE)],
    'document-open': [(rect(.05, .2, .45, .35), ORANGE), (rect(.05, .3, .95, .85), rgba('#ffb74d'))],
    'help-about': [(circle(.5, .5, .46), BLUE), (circle(.5, .27, .08), WHITE), (rect(.42, .42, .58, .8), WHITE)],
    'document-save-as': [(rect(.08, .08, .92, .92), BLUE), (rect(.25, .08, .75, .38), WHITE), (rect(.2, .55, .8, .92), rgba('#bbdefb')),
                         (segment(.55, .9, .95, .5, .1), YELLOW)],
    # The Digitize tool bar's Play, Record and Stop.
    'media-playback-start': [(polygon([(.2, .1), (.9, .5), (.2, .9)]), GREEN)],
    'media-record': [(circle(.5, .5, .38), RED)],
    'media-playback-stop': [(rect(.18, .18, .82, .82), DARK)],
}

if __name__ == '__main__':
    import sys
    only = set(sys.argv[1:])  # names to draw; all when none are given
    for name, (size, layers) in ICONS.items():
        if not only or name in only:
            save(name, size, layers)
    for name, layers in FALLBACK.items():
        if not only or name in only:
            save(f'fallbackStd/16x16/{name}.png', 16, layers)
