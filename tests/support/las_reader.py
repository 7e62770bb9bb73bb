#!/usr/bin/env python3
"""A small LAS 1.2 and 2.0 reader in the standard library, independent of the suite's
own code, for tests that check LAS text the suite writes.

    las_reader.py FILE     prints the file as JSON:
    {"version": "2.0", "wrap": "NO", "null": -999.25,
     "sections": {"V": [...], "W": [...], "C": [...], "P": [...]},
     "curves": ["DEPT", ...], "units": ["M", ...], "rows": [[1.0, ...], ...]}

Each header line becomes {"mnemonic", "unit", "value", "description"}. Rows
are numbers; a data line whose number of values differs from the number of
curves (with WRAP NO) is an error. Exits 1 with a message on stderr for text
that is not LAS 1.2 or 2.0.
"""
import json
import sys


class LasError(Exception):
    pass


def parse_header_line(line, number):
    """MNEM.UNIT  VALUE : DESCRIPTION"""
    dot = line.find(".")
    if dot < 0:
        raise LasError(f"line {number}: no period after the mnemonic")
    mnemonic = line[:dot].strip()
    rest = line[dot + 1:]
    colon = rest.rfind(":")
    if colon < 0:
        raise LasError(f"line {number}: no colon before the description")
    unit_and_value = rest[:colon]
    # The unit runs from the period to the first blank.
    blank = len(unit_and_value)
    for i, c in enumerate(unit_and_value):
        if c.isspace():
            blank = i
            break
    return {
        "mnemonic": mnemonic,
        "unit": unit_and_value[:blank],
        "value": unit_and_value[blank:].strip(),
        "description": rest[colon + 1:].strip(),
    }


def read_las(text):
    sections = {}
    section = None
    rows = []
    for number, raw in enumerate(text.split("\n"), start=1):
        line = raw.rstrip("\r")
        if not line.strip() or line.lstrip().startswith("#"):
            continue
        if line.startswith("~"):
            section = line[1:2].upper()
            if section != "A":
                sections.setdefault(section, [])
            continue
        if section is None:
            raise LasError(f"line {number}: text before the first section")
        if section == "A":
            try:
                rows.append([float(v) for v in line.split()])
            except ValueError as error:
                raise LasError(f"line {number}: {error}") from None
        else:
            sections[section].append(parse_header_line(line, number))

    def header(section_name, mnemonic):
        for item in sections.get(section_name, []):
            if item["mnemonic"].upper() == mnemonic:
                return item["value"]
        raise LasError(f"no {mnemonic} in ~{section_name}")

    version = header("V", "VERS")
    if version != "1.2" and not version.startswith("2."):
        raise LasError(f"version {version}, neither 1.2 nor 2.0")
    wrap = header("V", "WRAP").upper()
    null = float(header("W", "NULL"))
    curves = sections.get("C", [])
    if wrap == "NO":
        for index, row in enumerate(rows, start=1):
            if len(row) != len(curves):
                raise LasError(f"data line {index}: {len(row)} values for {len(curves)} curves")
    return {
        "version": version,
        "wrap": wrap,
        "null": null,
        "sections": sections,
        "curves": [c["mnemonic"] for c in curves],
        "units": [c["unit"] for c in curves],
        "rows": rows,
    }


def main(argv):
    if len(argv) != 2:
        print("usage: las_reader.py FILE", file=sys.stderr)
        return 2
    with open(argv[1], "rb") as f:
        text = f.read().decode("latin-1")
    try:
        result = read_las(text)
    except LasError as error:
        print(f"not LAS: {error}", file=sys.stderr)
        return 1
    json.dump(result, sys.stdout)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
