#!/usr/bin/env python3
"""Writes a firmware file: a JSON header and the Base64 of Intel HEX text
enciphered with AES-128 in ECB mode, ISO/IEC 7816-4 padded.

  make_firmware.py --key KEY --out FILE [--device N] [--version V] [--target T]
                   [--baudrate N] [--link N] [--data ADDR:HEXBYTES ...]
                   [--hex FILE] [--image-base64 TEXT] [--no-header]

--data puts bytes at an address (extended linear records above 0xFFFF);
--hex takes the Intel HEX text from a file as it is; --image-base64 writes
that text as the image instead. Numbers may be decimal or 0x-prefixed.
The cipher is checked against the FIPS-197 C.1 example before anything is written.
"""
import argparse
import base64
import json
import sys

from cryptography.hazmat.primitives.ciphers import Cipher, algorithms, modes


def aes_ecb(key, data, encrypt=True):
    cipher = Cipher(algorithms.AES(key), modes.ECB())
    worker = cipher.encryptor() if encrypt else cipher.decryptor()
    return worker.update(data) + worker.finalize()


def check_cipher():
    key = bytes(range(16))
    plain = bytes.fromhex("00112233445566778899aabbccddeeff")
    expected = bytes.fromhex("69c4e0d86a7b0430d8cdb78070b4c55a")
    if aes_ecb(key, plain) != expected or aes_ecb(key, expected, False) != plain:
        sys.exit("AES-128 does not match FIPS-197 C.1")


def iso_pad(data):
    padded = data + b"\x80"
    return padded + b"\x00" * (-len(padded) % 16)


def record(address, kind, data):
    body = bytes([len(data), (address >> 8) & 0xFF, address & 0xFF, kind]) + data
    return ":" + (body + bytes([-sum(body) & 0xFF])).hex().upper()


def intel_hex(chunks):
    lines = []
    upper = 0
    for address, data in chunks:
        for offset in range(0, len(data), 16):
            at = address + offset
            if at >> 16 != upper:
                upper = at >> 16
                lines.append(record(0, 4, bytes([upper >> 8, upper & 0xFF])))
            part = data[offset:offset + 16]
            # A record must not run past its 64 KiB segment.
            room = 0x10000 - (at & 0xFFFF)
            lines.append(record(at & 0xFFFF, 0, part[:room]))
            if len(part) > room:
                upper = (at + room) >> 16
                lines.append(record(0, 4, bytes([upper >> 8, upper & 0xFF])))
                lines.append(record(0, 0, part[room:]))
    lines.append(":00000001FF")
    return "\r\n".join(lines) + "\r\n"


def number(text):
    return int(text, 0)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--key", required=True)
    parser.add_argument("--out", required=True)
    parser.add_argument("--device", type=number)
    parser.add_argument("--version", default="1.0.0")
    parser.add_argument("--target", default="test board")
    parser.add_argument("--baudrate", type=number)
    parser.add_argument("--link", type=number)
    parser.add_argument("--data", action="append", default=[])
    parser.add_argument("--hex")
    parser.add_argument("--image-base64")
    parser.add_argument("--no-header", action="store_true")
    args = parser.parse_args()

    check_cipher()
    key = args.key.encode("latin-1")
    if len(key) != 16:
        sys.exit("the key must be 16 characters")
    if args.hex:
        with open(args.hex, "rb") as source:
            text = source.read()
    else:
        chunks = []
        for item in args.data:
            address, data = item.split(":", 1)
            chunks.append((number(address), bytes.fromhex(data)))
        text = intel_hex(chunks).encode("ascii")
    image = args.image_base64
    if image is None:
        image = base64.b64encode(aes_ecb(key, iso_pad(text))).decode("ascii")

    document = {"image": image}
    if not args.no_header:
        header = {"version": args.version, "target": args.target}
        for name in ("device", "baudrate", "link"):
            if getattr(args, name) is not None:
                header[name] = getattr(args, name)
        document["header"] = header
    with open(args.out, "w", encoding="utf-8") as out:
        json.dump(document, out, indent=2)


if __name__ == "__main__":
    main()
