#!/usr/bin/env python3
"""Writes the recorder fixture of the record export test (a type-0 tool,
serial A123, with a GAMA and a CDIR file) and the text files the export must
write for them, formatted here independently of the program."""
import json
import struct
from datetime import datetime, timedelta

from recorder_blocks import stamp, step_seconds, text


start = datetime(2024, 3, 5, 6, 7, 8)

# GAMA, standard recorder: a stamp and 16 (step code, count) entries; 0xFF codes give no row.
gama = b''
gama_lines = ['Record#\tDate\tGamma Counts']
for number in range(1, 6):
    t = start + timedelta(minutes=10 * number)
    if number == 3:  # erased: no rows, the number is used up
        gama += b'\xff' * 36
        continue
    gama += stamp(t)
    entries = [(0x00, 10 + number), (0x05, 20 + number), (0xFF, 0), (0x85, 7 * number), (0xC1, 200 + number)]
    entries += [(0xFF, 0xFF)] * (16 - len(entries))
    for index, (code, count) in enumerate(entries):
        gama += bytes([code, count])
        if code == 0xFF:
            continue
        if index > 0:
            t += timedelta(seconds=step_seconds(code))
        gama_lines.append(f'{number}\t{text(t)}\t{count}')

# CDIR: a stamp and eight floats.
cdir = b''
cdir_lines = ['Record#\tDate\tMx\tMy\tMz\tAx\tAy\tAz\tTemperature (°C)\tChannel 7']
decimals = [4, 4, 4, 4, 4, 4, 3, 7]
for number in range(1, 5):
    t = start + timedelta(hours=number, seconds=2 * number)
    values = [0.25 * number, -0.5 * number, 1.125, -0.0625 * number, 0.75, -1.0 + number, 20.5 + number, 0.0078125 * number]
    cdir += stamp(t) + b''.join(struct.pack('>f', v) for v in values)
    cdir_lines.append('\t'.join([str(number), text(t)] + [f'{v:.{d}f}' for v, d in zip(values, decimals)]))

tool = {
    'type': 0,
    'serial': 'A123',
    'clock': '240305060708',
    'files': [
        {'name': 'GAMA', 'content_hex': gama.hex(), 'records': len(gama) // 36, 'record_size': 36},
        {'name': 'CDIR', 'content_hex': cdir.hex(), 'records': len(cdir) // 36, 'record_size': 36},
    ],
}
with open('records_tool_a123.json', 'w') as out:
    json.dump(tool, out, indent=1)
    out.write('\n')
for name, lines in (('GAMA0001.txt', gama_lines), ('CDIR0001.txt', cdir_lines)):
    with open(name, 'w', encoding='utf-8', newline='\n') as out:
        out.write('\n'.join(lines) + '\n')
