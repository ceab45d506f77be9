"""Writes a screen for the large-area benchmarks: an N x N grey PNG of two bits a pixel (the four
greys 000000, 555555, AAAAAA and FFFFFF, one shade each), made of 300 distinct random tiles laid
at random, so the char set it converts to is known in size and the picture compresses as drawn
art does. With --palette the same pixels are palette indices into the four greys, in order, so
the shade rule and --colours indexed read the same shades.

Usage: make_screen_png.py OUTPUT N [--palette]   (N a multiple of 8)
"""
import random
import struct
import sys
import zlib


def chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))


def main(path, edge, palette):
    chooser = random.Random(300)
    # Each tile: eight rows of eight 2-bit pixels, packed as the PNG packs them, two bytes a row.
    tiles = [[bytes(chooser.getrandbits(8) for _ in range(2)) for _ in range(8)]
             for _ in range(300)]
    columns = edge // 8
    squeezer = zlib.compressobj(6)
    with open(path, "wb") as out:
        colour_type = 3 if palette else 0
        out.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", edge, edge, 2,
                                                                      colour_type, 0, 0, 0)))
        if palette:
            out.write(chunk(b"PLTE", bytes.fromhex("000000555555AAAAAAFFFFFF")))
        data = []
        for _ in range(edge // 8):
            row_of_tiles = [tiles[chooser.randrange(300)] for _ in range(columns)]
            for r in range(8):
                data.append(squeezer.compress(b"\x00" + b"".join(t[r] for t in row_of_tiles)))
            if sum(len(d) for d in data) > 1 << 20:
                out.write(chunk(b"IDAT", b"".join(data)))
                data = []
        data.append(squeezer.flush())
        out.write(chunk(b"IDAT", b"".join(data)) + chunk(b"IEND", b""))


if __name__ == "__main__":
    main(sys.argv[1], int(sys.argv[2]), sys.argv[3:] == ["--palette"])
