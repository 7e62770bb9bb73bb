#!/usr/bin/env python3
"""Writes the recorder fixture of the orientation and dynamics export test (a
compact type-0 tool, serial C77, recorder version 2.1, with DIRD, SUD, ATFA,
RINC, VSRR, KSSI, MXTP and TEMP files) and the text files the export must
write for them, decoded here independently of the program. Every file is
whole blocks of 128 bytes (the tool sends whole blocks) and the files hold
every byte value between them, the bus's frame bytes among them."""
import json
import math
import struct
from datetime import datetime, timedelta

from recorder_blocks import BLOCK, stamp, stamp_of, step_seconds, text, whole_blocks


def f32(data, at):
    return struct.unpack('>f', data[at:at + 4])[0]


def single(value):
    return struct.unpack('f', struct.pack('f', value))[0]


def degrees(radians):
    d = math.fmod(radians, 2 * math.pi) * 180.0 / math.pi
    while d < 0:
        d += 360.0
    return d


def records(data, size):
    for number, at in enumerate(range(0, len(data), size), 1):
        yield number, data[at:at + size].ljust(size, b'\0')


start = datetime(2025, 6, 7, 8, 9, 10)

# DIRD: stamp, eight floats, two register bytes; record 3 erased.
dird = b''
for n in range(1, 7):
    if n == 3:
        dird += b'\xff' * 38
        continue
    values = [0.1 * n, -1.0 * n, 0.4 + n / 8, -0.3 * n, 20.0 + n * 1.3, 1.2 * n, 7.0 - n, 0.9 + n / 64]
    dird += stamp(start + timedelta(minutes=n)) + b''.join(struct.pack('>f', v) for v in values)
    dird += bytes([[0x01, 0x10, 0x7C, 0x29, 0x02, 0x03][n - 1], [0x7C, 0x29, 0x10, 0x01, 0x03, 0x02][n - 1]])
dird = whole_blocks(dird)
lines = ['Record#\tDate\tInclination (°)\tAzimuth (°)\tMagnetic Field\tDip Angle (°)\tTemperature (°C)\t'
         'Gravity Tool Face Angle (°)\tMagnetic Tool Face Angle (°)\tGravity (G)\tDirectional Flag Register\t'
         'Directional Sensor Fault Register']
for n, r in records(dird, 38):
    t = stamp_of(*struct.unpack('>HH', r[:4]))
    if not t:
        continue
    v = [f32(r, 4 + 4 * i) for i in range(8)]
    cells = [degrees(v[0]), degrees(v[1]), v[2], degrees(v[3]), v[4], degrees(v[5]), degrees(v[6]), v[7]]
    lines.append('\t'.join([str(n), text(t)] + [f'{c:.{d}f}' for c, d in zip(cells, [2, 2, 5, 3, 3, 2, 2, 4])]
                           + [f'${r[36]:02x}', f'${r[37]:02x}']))
goldens = {'DIRD': lines}

# SUD, compact: stamp and eight floats (Inc Azm MagF DipA Temp gTFA mTFA Grav); shown with Grav before Temp.
sud = b''
for n in range(1, 4):
    values = [10.0 * n + 0.3, 100.0 + n, 0.45, 60.2, 80.0 + n, 33.3 * n, 12.1, 0.998]
    sud += stamp(start + timedelta(hours=n)) + b''.join(struct.pack('>f', v) for v in values)
sud = whole_blocks(sud)
lines = ['Rec#\tDate\tInc\tAzm\tMagF\tDipA\tGrav\tTemp\tgTFA\tmTFA']
for n, r in records(sud, 36):
    t = stamp_of(*struct.unpack('>HH', r[:4]))
    if not t:
        continue
    v = [f32(r, 4 + 4 * i) for i in range(8)]
    cells = [(v[0], 2), (v[1], 2), (v[2], 5), (v[3], 3), (v[7], 4), (v[4], 1), (v[5], 2), (v[6], 2)]
    lines.append('\t'.join([str(n), text(t)] + [f'{c:.{d}f}' for c, d in cells]))
goldens['SUD'] = lines

# ATFA, compact above 1.0: stamp and three floats.
atfa = b''
for n in range(1, 6):
    atfa += stamp(start + timedelta(seconds=20 * n)) + struct.pack('>fff', 45.2 * n, -0.31 * n, 0.77 + n)
atfa = whole_blocks(atfa)
lines = ['Rec#\tDate\taTFA\tXVal\tYVal']
for n, r in records(atfa, 16):
    t = stamp_of(*struct.unpack('>HH', r[:4]))
    if t:
        lines.append('\t'.join([str(n), text(t)] + [f'{f32(r, 4 + 4 * i):.1f}' for i in range(3)]))
goldens['ATFA'] = lines

# RINC, compact above 2.015: date word (0xFFFF filler), time word, two floats, four words.
rinc = b''
for n in range(1, 6):
    if n == 2:
        rinc += b'\xff\xff'
        continue
    rinc += stamp(start + timedelta(minutes=5 * n)) + struct.pack('>ff', 3.3 * n, 123.4 - n)
    rinc += struct.pack('>HHHH', 0x8000 + 0x1001 * n, 0x0110 * n, 0x7C29 + n, 0x1003 * n)
rinc = whole_blocks(rinc)
lines = ['Record#\tDate\tRInc\tRAzm\tRealRInc\tRealRAzm\tDbg1\tDbg2']
at, n = 0, 1
while at < len(rinc):
    date = struct.unpack('>H', rinc[at:at + 2].ljust(2, b'\0'))[0]
    if date == 0xFFFF:
        at += 2
    else:
        r = rinc[at:at + 20].ljust(20, b'\0')
        t = stamp_of(date, struct.unpack('>H', r[2:4])[0])
        w = struct.unpack('>HHHH', r[12:20])
        cells = [(f32(r, 4), 2), (f32(r, 8), 2), (w[1] / 65535 * 180, 2), (w[0] / 65535 * 360, 2),
                 (w[3] / 65535 * 2 - 1, 6), (w[2] / 65535 * 3.333333 - 1.666667, 6)]
        lines.append('\t'.join([str(n), text(t)] + [f'{c:.{d}f}' for c, d in cells]))
        at += 20
    n += 1
goldens['RINC'] = lines

# VSRR: stamp, step code, nine entries (vibration, shock, RPM); RPM doubled on this recorder.
vsrr = b''
for n in range(1, 4):
    entries = [(3 * i + n, 2 * i + 1, 40 + i) for i in range(9 - 2 * n)]
    body = bytes([0x81 + n]) + b''.join(bytes(e) for e in entries)
    vsrr += stamp(start + timedelta(minutes=n)) + (body + b'\xff').ljust(28, b'\x10')
vsrr = whole_blocks(vsrr)
lines = ['Record#\tDate\tVib\tShk\tRPM']
for n, r in records(vsrr, 32):
    t = stamp_of(*struct.unpack('>HH', r[:4]))
    if not t or r[4] == 0xFF:
        continue
    for i in range(9):
        v, s, rpm = r[5 + 3 * i:8 + 3 * i]
        if v == 0xFF:
            break
        if i:
            t += timedelta(seconds=step_seconds(r[4]))
        lines.append(f'{n}\t{text(t)}\t{v / 3:.1f}\t{s / 3:.1f}\t{rpm * 2:.1f}')
goldens['VSRR'] = lines

# KSSI: stamp and six bytes, one row a record, erased ones too.
kssi = b''
for n, six in enumerate([[0x20, 0x06, 0x09, 0x0C, 0x0F, 0x78], [0x01, 0x02, 0x03, 0x10, 0x7C, 0x29],
                         [0x30, 0xF3, 0x00, 0x0C, 0x0F, 0x78], [0x05, 0x00, 0x00, 0x00, 0x10, 0x10]], 1):
    kssi += stamp(start + timedelta(minutes=10 * n)) + bytes(six)
kssi = whole_blocks(kssi)
lines = ['Record#\tDate\tLVib\tZVib\tLShk\tZShk\tKSSI\tDRPM']
for n, r in records(kssi, 10):
    t = stamp_of(*struct.unpack('>HH', r[:4]))
    bad = 0
    severity = r[4] * 0.0625
    if severity > 15:
        severity, bad = 0.0, bad + 1
    levels = []
    for b in r[5:9]:
        value = single(b / 3)
        if value > 80:
            value, bad = 0.0, bad + 1
        elif value < 1:
            bad += 1
        levels.append(value)
    rpm = float(r[9])
    if rpm > 250:
        rpm, bad = 250.0, bad + 1
    if bad >= 3:
        severity, rpm, levels = 0.0, 0.0, [0.0] * 4
    lines.append('\t'.join([str(n), text(t)] + [f'{x:.1f}' for x in levels] + [f'{severity:.2f}', f'{rpm:.1f}']))
goldens['KSSI'] = lines

# MXTP, version up to 3.0: ten little-endian tenths of hours.
mxtp = whole_blocks(b''.join(struct.pack('<H', 0x0110 * i + 0x7C) for i in range(1, 11)))
bounds = [0, 25, 50, 75, 100, 125, 150, 160, 170, 175]
lines = ['Record#\tTemperature Range\tTemperature Duration(Hours)']
for i in range(1, 11):
    if i == 1:
        label = '        <  25°C'
    elif i == 10:
        label = '       >= 175°C'
    else:
        label = f'{bounds[i - 1]:4d} to <{bounds[i]:4d}°C'
    lines.append(f'{i}\t{label}\t{struct.unpack("<H", mxtp[2 * i - 2:2 * i])[0] / 10:.1f}')
goldens['MXTP'] = lines

# TEMP: big-endian longs to the end of the content; here every byte value in turn.
temp = bytes(range(256))
lines = ['Record#\tTemperature Duration (hours)\tTemperature Range']
for i in range(1, 65):
    if i == 1:
        label = '       < -50°C'
    elif i == 25:
        label = '      >= 180°C'
    elif i == 26:
        label = 'Unknown'
    else:
        label = f'{10 * (i - 7):3d} to < {10 * (i - 6):3d}°C'
    lines.append(f'{i}\t{struct.unpack(">I", temp[4 * i - 4:4 * i])[0] / 10:.1f}\t{label}')
goldens['TEMP'] = lines

contents = {'DIRD': (dird, 38), 'SUD': (sud, 36), 'ATFA': (atfa, 16), 'RINC': (rinc, 20), 'VSRR': (vsrr, 32),
            'KSSI': (kssi, 10), 'MXTP': (mxtp, 0), 'TEMP': (temp, 0)}
assert set(b''.join(c for c, _ in contents.values())) == set(range(256))
tool = {
    'type': 0,
    'serial': 'C77',
    'asw': 'vdmpt 1.3',
    'recorder_version': '2.1',
    'clock': '250607080910',
    'files': [{'name': name, 'content_hex': content.hex(), 'compact': True, 'record_size': size,
               'records': len(content) // size if size else 1} for name, (content, size) in contents.items()],
}
with open('records_tool_c77.json', 'w') as out:
    json.dump(tool, out, indent=1)
    out.write('\n')
for name, lines in goldens.items():
    with open(name + '0001.txt', 'w', encoding='utf-8', newline='\n') as out:
        out.write('\n'.join(lines) + '\n')
