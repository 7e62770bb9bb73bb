#!/usr/bin/env python3
"""Draws the memory utility's icons: its icon theme "tamrisk" (16, 32 and 48
pixels) and the status images of its window.

Uses the shape and PNG helpers of ../make_icons.py. Run from this folder;
writes the PNG files and the theme's index beside it. Standard library only.
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..'))
from make_icons import circle, png_bytes, polygon, rect, render, rgba, ring, segment  # noqa: E402

BLUE, DARK, GREEN, RED, ORANGE, GREY, WHITE = (rgba(c) for c in (
    '#1e88e5', '#263238', '#43a047', '#e53935', '#fb8c00', '#78909c', '#ffffff'))
LIGHT_BLUE = rgba('#90caf9')

# Shapes in unit coordinates (0..1, y down), later layers over earlier ones;
# a transparent layer cuts away what lies under it.
THEME = {
    'document-open': [(rect(.05, .2, .45, .35), ORANGE), (rect(.05, .3, .95, .85), rgba('#ffb74d'))],
    'document-save': [(rect(.08, .08, .92, .92), BLUE), (rect(.25, .08, .75, .38), WHITE),
                      (rect(.2, .55, .8, .92), LIGHT_BLUE)],
    'edit-clear': [(polygon([(.1, .62), (.5, .22), (.9, .62), (.6, .92), (.4, .92)]), rgba('#f48fb1')),
                   (polygon([(.1, .62), (.3, .42), (.7, .82), (.6, .92), (.4, .92)]), WHITE),
                   (rect(.05, .93, .95, .97), GREY)],
    'go-down': [(rect(.38, .08, .62, .55), GREEN), (polygon([(.15, .5), (.85, .5), (.5, .92)]), GREEN)],
    'media-playback-stop': [(rect(.18, .18, .82, .82), DARK)],
    'media-record': [(circle(.5, .5, .38), RED)],
    'play-green': [(polygon([(.2, .1), (.9, .5), (.2, .9)]), GREEN)],
    'process-stop': [(polygon([(.3, .05), (.7, .05), (.95, .3), (.95, .7), (.7, .95), (.3, .95), (.05, .7), (.05, .3)]), RED),
                     (rect(.22, .42, .78, .58), WHITE)],
    'trash': [(rect(.2, .25, .8, .95), GREY), (rect(.1, .12, .9, .22), DARK), (rect(.38, .04, .62, .12), DARK),
              (rect(.33, .35, .39, .85), WHITE), (rect(.61, .35, .67, .85), WHITE)],
    'view-refresh': [(ring(.5, .5, .38, .12), BLUE), (rect(.5, .05, .95, .5), (0, 0, 0, 0)),
                     (polygon([(.5, .02), (.78, .14), (.5, .3)]), BLUE)],
}

STATUS = {
    'world_link.png': [(circle(.5, .5, .46), BLUE), (ring(.5, .5, .46, .06), DARK),
                       (segment(.04, .5, .96, .5, .05), LIGHT_BLUE), (segment(.5, .04, .5, .96, .05), LIGHT_BLUE),
                       (ring(.5, .5, .25, .05), LIGHT_BLUE)],
    'tool_connected.png': [(rect(.05, .35, .45, .65), GREEN), (rect(.55, .35, .95, .65), GREEN),
                           (rect(.4, .45, .6, .55), DARK)],
    'tool_not_connected.png': [(rect(.02, .35, .35, .65), RED), (rect(.65, .35, .98, .65), RED),
                               (segment(.42, .25, .58, .75, .07), DARK)],
    'application-exit.png': [(circle(.5, .5, .45), RED), (segment(.3, .3, .7, .7, .14), WHITE),
                             (segment(.7, .3, .3, .7, .14), WHITE)],
}

SIZES = (16, 32, 48)


def write(path, size, layers):
    pixels = render(size, layers)
    with open(path, 'wb') as f:
        f.write(png_bytes(pixels))


def index_theme():
    dirs = ','.join(f'{s}x{s}' for s in SIZES)
    text = ['[Icon Theme]', 'Name=tamrisk', 'Comment=Icons of the memory utility', f'Directories={dirs}', '']
    for s in SIZES:
        text += [f'[{s}x{s}]', f'Size={s}', 'Type=Fixed', '']
    return '\n'.join(text)


if __name__ == '__main__':
    for size in SIZES:
        os.makedirs(f'tamrisk/{size}x{size}', exist_ok=True)
        for name, layers in THEME.items():
            write(f'tamrisk/{size}x{size}/{name}.png', size, layers)
    with open('tamrisk/index.theme', 'w') as f:
        f.write(index_theme())
    for name, layers in STATUS.items():
        write(name, 32, layers)
