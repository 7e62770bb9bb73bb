#!/usr/bin/env python3
"""Writes the recorder fixture of the resistivity adapter's export test (a
type-3 tool, serial R9, with RESV, EVNT, GVAR, GV36 and PCD files) and the
text files the export must write for them, decoded here independently of the
program. Every file is whole blocks of 128 bytes, as the tool sends them."""
import json
import struct
from datetime import datetime, timedelta, timezone

from recorder_blocks import BLOCK, stamp, stamp_of, text, whole_blocks


def at(data, offset, size):
    return data[offset:offset + size].ljust(size, b'\0')


start = datetime(2024, 11, 12, 13, 14, 16)
goldens = {}

# RESV, record size 32, little-endian; records 3 and 6 erased.
resv = b''
for n in range(1, 9):
    if n in (3, 6):
        resv += b'\xff' * 32
        continue
    seconds = int((start + timedelta(minutes=n)).replace(tzinfo=timezone.utc).timestamp())
    resv += struct.pack('<I6h6hhh', seconds, *[1234 * n - 5000 * i for i in range(6)],
                        *[-321 * n + 77 * i for i in range(6)], 60 + n, -n)
lines = ['Record#\tDate\tAL\tAH\tALd\tAHd\tALe\tAHe\tPL\tPH\tPLd\tPHd\tPLe\tPHe\tTemp\tIc']
for n in range(1, len(resv) // 32 + 1):
    r = at(resv, 32 * (n - 1), 32)
    fields = struct.unpack('<I6h6hhh', r)
    if fields[0] == 0xFFFFFFFF:
        continue
    t = datetime.fromtimestamp(fields[0], timezone.utc)
    lines.append('\t'.join([str(n), text(t)] + [f'{v / 10000:.3f}' for v in fields[1:7]]
                           + [f'{v / 100:.2f}' for v in fields[7:13]] + [str(fields[13]), str(fields[14])]))
goldens['RESV'] = lines

# EVNT, standard recorder.
evnt = (b'\x20' + struct.pack('>H', 0x0000) + b'\x07'
        + b'\x02' + struct.pack('>HH', 0x6000, 0x596C) + bytes(8)
        + b'\x07' + struct.pack('>HHH', 0x6020, 0x596D, 0x00AB) + bytes(6)
        + b'\x00\x59' + struct.pack('>H', 0x6040)
        + b'\x65' + struct.pack('>H', 0x6060) + struct.pack('>f', 1.25) + b'\x07\x0c'
        + b'\x99' + struct.pack('>H', 0x6080))
evnt = whole_blocks(evnt)
plain = {0xEF: 'Still Alive Flag', 0x59: 'Bus fault'}
lines = ['Record#\tDate\tEvent']
pos, n, date = 0, 1, 0
while pos < len(evnt):
    code = evnt[pos]
    pos += 1
    if code not in (0x00, 0xFF):
        time = struct.unpack('>H', at(evnt, pos, 2))[0]
        pos += 2
        if code == 0x02:
            date = struct.unpack('>H', at(evnt, pos, 2))[0]
            pos += 10
            event = 'System Reset'
        elif code == 0x07:
            date, status = struct.unpack('>HH', at(evnt, pos, 4))
            pos += 10
            event = f'Date / Time changed since initialization qDSR: ${status:04x}'  # the export's blank for the TAB
        elif code == 0x20:
            event = f'Status change from offline to online: Node #{evnt[pos]}'
            pos += 1
        elif code == 0x65:
            width = struct.unpack('>f', at(evnt, pos, 4))[0]
            survey, face = at(evnt, pos + 4, 2)
            pos += 6
            event = (f'MPT Mode Parameter Change  Pulse Width: {width:.3f}  Survey Sequence Number:  {survey}'
                     f'  Tool Face Sequence Number:  {face}')
        else:
            event = plain.get(code, f'Unknown Event (0x{code:02x})')
        lines.append(f'{n}\t{text(stamp_of(date, time))}\t{event}')
    n += 1
goldens['EVNT'] = lines

# GVAR: stamp, number, float; record 2 erased.
gvar = b''
for n in range(1, 6):
    gvar += b'\xff' * 9 if n == 2 else stamp(start + timedelta(seconds=30 * n)) + bytes([n * 3]) + struct.pack('>f', 0.3 * n)
gvar = whole_blocks(gvar)
lines = ['Record#\tDate\tVariable\tValue']
for n in range(1, (len(gvar) + 8) // 9 + 1):
    r = at(gvar, 9 * (n - 1), 9)
    t = stamp_of(*struct.unpack('>HH', r[:4]))
    if t:
        lines.append(f'{n}\t{text(t)}\tGV{r[4]}\t{struct.unpack(">f", r[5:9])[0]:.2f}')
goldens['GVAR'] = lines

# GV36: stamp, entries of number and float ended by 0xFF.
gv36 = b''
for n in range(1, 4):
    gv36 += stamp(start + timedelta(hours=n)) + b''.join(bytes([10 * i + n]) + struct.pack('>f', 1.1 * i - n)
                                                         for i in range(n + 1)) + b'\xff'
gv36 = whole_blocks(gv36)
lines = ['Record#\tDate\tName\tValue']
pos, n = 0, 1
while pos < len(gv36):
    t = stamp_of(*struct.unpack('>HH', at(gv36, pos, 4)))
    pos += 4
    for _ in range(12):
        if pos >= len(gv36):
            break
        number = gv36[pos]
        pos += 1
        if number == 0xFF:
            break
        value = struct.unpack('>f', at(gv36, pos, 4))[0]
        pos += 4
        lines.append(f'{n}\t{text(t)}\t{"GV%d" % number if number < 36 else "Unknown"}\t{value:.6f}')
    n += 1
goldens['GV36'] = lines

# PCD, record size 43: date and time bytes, a byte not used, nine singles.
pcd = b''
for n in range(1, 3):
    t = start + timedelta(days=n)
    pcd += bytes([t.year - 2000, t.month, t.day, t.hour, t.minute, t.second, 0x10])
    pcd += b''.join(struct.pack('>f', 0.37 * i * n - 1) for i in range(9))
pcd = whole_blocks(pcd)
lines = ['Record#\tDate\tCCP1\tCCA1\tCCP2\tCCA2\tCCP3\tCCA3\tCCP4\tCCA4\tGamma']
for n in range(1, (len(pcd) + 42) // 43 + 1):
    r = at(pcd, 43 * (n - 1), 43)
    try:
        t = datetime(2000 + r[0], r[1], r[2], r[3], r[4], r[5])
    except ValueError:
        t = None
    values = [struct.unpack('>f', r[7 + 4 * i:11 + 4 * i])[0] for i in range(9)]
    lines.append('\t'.join([str(n), text(t)] + [f'{v:.4f}' for v in values[:8]] + [f'{values[8]:.3f}']))
goldens['PCD'] = lines

tool = {
    'type': 3,
    'serial': 'R9',
    'version': 'RES 1.4',
    'clock': '241112131416',
    'files': [{'name': name, 'content_hex': content.hex(), 'record_size': size,
               'records': len(content) // size if size else 1}
              for name, content, size in (('RESV', resv, 32), ('EVNT', evnt, 0), ('GVAR', gvar, 9),
                                          ('GV36', gv36, 0), ('PCD', pcd, 43))],
}
with open('records_tool_r9.json', 'w') as out:
    json.dump(tool, out, indent=1)
    out.write('\n')
for name, lines in goldens.items():
    with open(name + '0001.txt', 'w', encoding='utf-8', newline='\n') as out:
        out.write('\n'.join(lines) + '\n')
