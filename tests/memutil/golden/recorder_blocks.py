"""What the golden scripts of this folder share: the recorder's 128-byte
blocks, its packed date-and-time stamps, its step codes and the export's
wall-clock text."""
import struct
from datetime import datetime

BLOCK = 128


def stamp(t):
    return struct.pack('>HH', (t.year - 2000) << 9 | t.month << 5 | t.day, t.hour << 11 | t.minute << 5 | t.second // 2)


def stamp_of(date, time):
    try:
        return datetime(2000 + (date >> 9), date >> 5 & 0x0F, date & 0x1F, time >> 11, time >> 5 & 0x3F, (time & 0x1F) * 2)
    except ValueError:
        return None


def step_seconds(code):
    if code < 0x80:
        return code
    return (code & 0x3F) * (10 if code < 0xC0 else 100)


def text(t):
    return t.strftime('%m/%d/%Y %H:%M:%S') if t else ''


def whole_blocks(content):
    return content + b'\xff' * (-len(content) % BLOCK)
