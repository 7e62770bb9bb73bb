#!/usr/bin/env python3
"""Prints an .xlsx workbook as JSON, as openpyxl reads it.

The C++ tests compare what this independent reader sees with what they
exported: sheets, their cells (value, type, number format, font colour,
bold, alignment), column widths in characters, frozen panes, zoom, print
scale, and the number of pictures in the workbook.

    workbook_reader.py FILE.xlsx
"""
import datetime
import json
import sys
import zipfile

from openpyxl import load_workbook
from openpyxl.utils import column_index_from_string

DIGIT_PIXELS = 7  # width of a digit of the default font
PADDING_PIXELS = 5


def characters(stored_width):
    """Excel keeps a width with its cell padding; this gives the characters a user set."""
    pixels = round(stored_width * DIGIT_PIXELS)
    return round((pixels - PADDING_PIXELS) / DIGIT_PIXELS, 2)


def font_colour(font):
    colour = font.color if font is not None else None
    if colour is None or colour.type != "rgb" or not isinstance(colour.rgb, str):
        return None
    return "#" + colour.rgb[-6:].lower()


def cell_value(cell):
    value = cell.value
    if isinstance(value, (datetime.datetime, datetime.date, datetime.time)):
        return value.isoformat()
    return value


def sheet_json(sheet):
    cells = []
    for row in sheet.iter_rows():
        for cell in row:
            if cell.value is None and not cell.has_style:
                continue
            cells.append({
                "row": cell.row - 1,
                "column": cell.column - 1,
                "value": cell_value(cell),
                "type": cell.data_type,
                "number_format": cell.number_format,
                "color": font_colour(cell.font),
                "bold": bool(cell.font.b) if cell.font is not None else False,
                "h_align": cell.alignment.horizontal,
                "v_align": cell.alignment.vertical,
            })
    widths = {}
    for letter, dimension in sheet.column_dimensions.items():
        if dimension.customWidth and dimension.width:
            first = dimension.min or column_index_from_string(letter)
            last = max(first, dimension.max or first)
            for column in range(first - 1, last):
                widths[str(column)] = characters(dimension.width)
    return {
        "name": sheet.title,
        "cells": cells,
        "widths": widths,
        "freeze": sheet.freeze_panes,
        "zoom": sheet.sheet_view.zoomScale,
        "print_scale": sheet.page_setup.scale,
    }


def main():
    path = sys.argv[1]
    with zipfile.ZipFile(path) as archive:
        images = sum(1 for name in archive.namelist() if name.startswith("xl/media/"))
    book = load_workbook(path)
    json.dump({"sheets": [sheet_json(s) for s in book.worksheets], "images": images}, sys.stdout)


if __name__ == "__main__":
    main()
