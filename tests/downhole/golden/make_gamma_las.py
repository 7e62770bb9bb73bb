#!/usr/bin/env python3
"""Writes gamma_dump.las, the LAS 2.0 text expected of the gamma memory reader
for gamma_dump.txt (a TAB-separated dump as the memory utility exports it),
with record times read as UTC. Independent of the suite's code.

    make_gamma_las.py gamma_dump.txt > gamma_dump.las
"""
import calendar
import math
import re
import sys
import time

HEAD = (
    "~Version Information\n"
    "VERS    .      2.0 : CWLS log ASCII Standard - VERSION 2.0\n"
    "WRAP    .       NO : One line per depth step\n"
    "~Well Information Block\n"
    "NULL    .  -999.25 : NULL VALUE\n"
    "~Curve Information Block\n"
)


def main(path):
    with open(path, encoding="latin-1") as f:
        lines = [line.rstrip("\n") for line in f]
    names = lines[0].split("\t")
    keep = [i for i, name in enumerate(names) if name != "Record#"]
    out = [HEAD]
    for i in keep:
        name = names[i]
        if name == "Date":
            out.append("DATE    .SEC       : Unix Timestamp (GMT)\n")
        else:
            # Blanks, tabs, periods and colons would end a mnemonic early when read back.
            mnemonic = "GRCNT" if name == "Gamma Counts" else re.sub(r"[ \t.:]", "_", name)
            out.append(f"{mnemonic:<8}.          :\n")
    out.append("GR      .          :\n")
    out.append("~Ascii\n")
    for line in lines[1:]:
        fields = line.split("\t")
        values = []
        for i in keep:
            if names[i] == "Date":
                parsed = time.strptime(fields[i], "%m/%d/%Y %H:%M:%S")
                values.append(str(calendar.timegm(parsed)))
            else:
                # A field that is no finite number is written as the NULL value.
                try:
                    finite = math.isfinite(float(fields[i])) and "_" not in fields[i]
                except ValueError:
                    finite = False
                values.append(fields[i].strip() if finite else "-999.25")
        values.append("-999.25")
        out.append(" ".join(values) + "\n")
    sys.stdout.write("".join(out))


if __name__ == "__main__":
    main(sys.argv[1])
