"""Writes one hostile picture, made from its bytes, into the current folder.

Usage: hostile_pictures.py NAME. Each is a picture that once cost a reader too much time or
memory, or crashed it; large ones are sparse where they can be.
"""
import struct
import subprocess
import sys
import zlib

MiB = 1 << 20


def bmp_headers(width, height, bits, compression, colours, pixel_offset, file_size):
    return (b"BM" + struct.pack("<IHHI", file_size, 0, 0, pixel_offset) +
            struct.pack("<IiiHHIIiiII", 40, width, height, 1, bits, compression, 0, 0, 0,
                        colours, 0))


def grey_palette():
    return b"".join(bytes([i, i, i, 0]) for i in range(256))


def rle_runs_past_the_row(name):
    """16 x 1 RLE8 whose runs of 255 pixels never end the line: their column count passes 2^31."""
    runs = b"\xff\x00" * 16843009 + b"\x11\xff" + b"\x00\x01"
    offset = 14 + 40 + 1024
    with open(name, "wb") as f:
        f.write(bmp_headers(16, 1, 8, 1, 256, offset, offset + len(runs)) + grey_palette() + runs)


def rle_palette_gap(name):
    """A 600 MiB RLE8 whose pixels start 16 bytes before its end: all between is no palette."""
    size = 600 * MiB
    with open(name, "wb") as f:
        f.write(bmp_headers(16, 1, 8, 1, 0, size - 16, size))
        f.seek(size - 16)
        f.write(b"\x10\x01\x00\x01" + bytes(12))


def lzw_of_zeros(pixels, code_size=2):
    """The LZW codes of `pixels` zeros as giflib's encoder writes them, longest strings first."""
    clear, end = 1 << code_size, (1 << code_size) + 1
    state = {"bits": code_size + 1, "next": end + 1, "acc": 0, "n": 0}
    out = bytearray()

    def put(code):
        state["acc"] |= code << state["n"]
        state["n"] += state["bits"]
        while state["n"] >= 8:
            out.append(state["acc"] & 0xFF)
            state["acc"] >>= 8
            state["n"] -= 8
        if state["next"] >= 1 << state["bits"] and code <= 4095:
            state["bits"] += 1

    put(clear)
    entries, left = 0, pixels
    while True:
        length = min(left, 1 + entries)
        left -= length
        put(0 if length == 1 else end + length - 1)
        if left == 0:
            break
        if state["next"] >= 4095:
            put(clear)
            state["next"], state["bits"], entries = end + 1, code_size + 1, 0
        else:
            state["next"] += 1
            entries += 1
    put(end)
    if state["n"] > 0:
        out.append(state["acc"] & 0xFF)
    return bytes(out)


def interlaced_frame_past_its_screen(name):
    """A 256 x 128 screen holding an interlaced frame of 65535 x 4096 zeros: 182 KB."""
    width, height = 65535, 4096
    data = lzw_of_zeros(width * height)
    blocks = b"".join(bytes([len(data[i:i + 255])]) + data[i:i + 255]
                      for i in range(0, len(data), 255))
    with open(name, "wb") as f:
        f.write(b"GIF89a" + struct.pack("<HHBBB", 256, 128, 0x81, 0, 0) +
                bytes([0, 0, 0, 80, 80, 80, 160, 160, 160, 255, 255, 255]) + b"," +
                struct.pack("<HHHHB", 0, 0, width, height, 0x40) + b"\x02" + blocks + b"\x00;")


def progressive_jpeg_of_repeated_scans(name):
    """A 2048 x 2048 grey progressive JPEG whose last refinement scan comes 1,000 times."""
    jpeg = subprocess.run(["/usr/bin/convert", "-size", "2048x2048", "gradient:", "-colorspace",
                           "Gray", "-interlace", "JPEG", "jpeg:-"],
                          check=True, capture_output=True).stdout
    last_scan = jpeg.rindex(b"\xff\xda")
    header = jpeg[last_scan + 4:last_scan + 4 + 1 + 2 * jpeg[last_scan + 4] + 3]
    if header[-3:] != b"\x01\x3f\x10":
        sys.exit("the last scan is no refinement of coefficients 1 to 63")
    scan = jpeg[last_scan:-2]
    with open(name, "wb") as f:
        f.write(jpeg[:last_scan] + scan * 1000 + b"\xff\xd9")


def tiff(entries, data_at, data):
    """A little-endian TIFF of one directory: (tag, type, count, value or offset) entries."""
    directory = struct.pack("<H", len(entries))
    for tag, kind, count, value in sorted(entries):
        directory += struct.pack("<HHII", tag, kind, count, value)
    return b"II*\x00" + struct.pack("<I", 8) + directory + struct.pack("<I", 0), data_at, data


SHORT, LONG = 3, 4


def separate_planes_in_huge_tiles(name):
    """16 x 16 RGBA of 16 bits in planes, in Deflate tiles of 8192 x 8192 that all four share."""
    squeezer = zlib.compressobj(9)
    zeros = bytes(16 * MiB)
    tile = b"".join(squeezer.compress(zeros) for _ in range(8)) + squeezer.flush()
    arrays = 512
    tile_at = 1024
    head, _, _ = tiff([(256, SHORT, 1, 16), (257, SHORT, 1, 16), (258, SHORT, 4, arrays),
                       (259, SHORT, 1, 8), (262, SHORT, 1, 2), (277, SHORT, 1, 4),
                       (284, SHORT, 1, 2), (322, SHORT, 1, 8192), (323, SHORT, 1, 8192),
                       (324, LONG, 4, arrays + 8), (325, LONG, 4, arrays + 24),
                       (338, SHORT, 1, 2)], 0, b"")
    with open(name, "wb") as f:
        f.write(head)
        f.seek(arrays)
        f.write(struct.pack("<4H", 16, 16, 16, 16) + struct.pack("<4I", *[tile_at] * 4) +
                struct.pack("<4I", *[len(tile)] * 4))
        f.seek(tile_at)
        f.write(tile)


def one_row_strips(name):
    """1 x 33,554,432 grey in strips of one row, their places in SHORT arrays of that many."""
    rows = 33554432
    offsets_at = 4096
    counts_at = offsets_at + 2 * rows
    head, _, _ = tiff([(256, SHORT, 1, 1), (257, LONG, 1, rows), (258, SHORT, 1, 8),
                       (259, SHORT, 1, 1), (262, SHORT, 1, 1), (273, SHORT, rows, offsets_at),
                       (277, SHORT, 1, 1), (278, SHORT, 1, 1), (279, SHORT, rows, counts_at)],
                      0, b"")
    with open(name, "wb") as f:
        f.write(head)
        f.seek(offsets_at)
        f.write(struct.pack("<H", 200) * rows)
        f.write(struct.pack("<H", 1) * rows)


def tiles_of_huge_width(name):
    """2147483632 x 16 grey in 16 x 16 tiles, their places read past the file's end: 404 bytes.
    (2147483664, as wide, is refused at its size: no int holds it.)"""
    tiles = 2147483632 // 16
    head, _, _ = tiff([(256, LONG, 1, 2147483632), (257, SHORT, 1, 16), (258, SHORT, 1, 8),
                       (259, SHORT, 1, 1), (262, SHORT, 1, 1), (277, SHORT, 1, 1),
                       (322, SHORT, 1, 16), (323, SHORT, 1, 16), (324, LONG, tiles, 256),
                       (325, LONG, tiles, 300)], 0, b"")
    with open(name, "wb") as f:
        f.write(head.ljust(256, b"\0") + struct.pack("<I", 400) + bytes(40) +
                struct.pack("<I", 8) + bytes(100))


def tiles_taller_than_the_picture(name):
    """1048576 x 32 grey in tiles of 16 x 2097152: each 32 MiB, 65536 of them across."""
    tiles = 1048576 // 16
    head, _, _ = tiff([(256, LONG, 1, 1048576), (257, SHORT, 1, 32), (258, SHORT, 1, 8),
                       (259, SHORT, 1, 1), (262, SHORT, 1, 1), (277, SHORT, 1, 1),
                       (322, SHORT, 1, 16), (323, LONG, 1, 2097152), (324, LONG, tiles, 512),
                       (325, LONG, tiles, 512 + 4 * tiles)], 0, b"")
    with open(name, "wb") as f:
        f.write(head)
        f.seek(512)
        f.write(struct.pack("<I", 1024) * tiles + struct.pack("<I", 16) * tiles)


def strips_of_huge_width(name):
    """2^27 x 128 grey, Deflate strips of one row that all point at one row of zeros."""
    width, rows = 1 << 27, 128
    strip = zlib.compress(bytes(width), 9)
    head, _, _ = tiff([(256, LONG, 1, width), (257, SHORT, 1, rows), (258, SHORT, 1, 8),
                       (259, SHORT, 1, 8), (262, SHORT, 1, 1), (273, LONG, rows, 512),
                       (277, SHORT, 1, 1), (278, SHORT, 1, 1), (279, LONG, rows, 1024)],
                      0, b"")
    with open(name, "wb") as f:
        f.write(head.ljust(512, b"\0") + struct.pack("<I", 2048) * rows +
                struct.pack("<I", len(strip)) * rows)
        f.seek(2048)
        f.write(strip)


def png_chunk(kind, data):
    return (struct.pack(">I", len(data)) + kind + data +
            struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF))


def png_of_huge_width(name):
    """1048576 x 512 grey of zeros: 512 KB, each row 1 MiB decoded."""
    width, height = 1 << 20, 512
    squeezer = zlib.compressobj(9)
    row = bytes(width + 1)
    data = b"".join(squeezer.compress(row) for _ in range(height)) + squeezer.flush()
    with open(name, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" +
                png_chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 0, 0, 0, 0)) +
                png_chunk(b"IDAT", data) + png_chunk(b"IEND", b""))


def interlaced_rgb_png(name):
    """5000 x 5000 Adam7-interlaced RGB, every pixel (12, 200, 99): 25 million pixels."""
    width = height = 5000
    squeezer = zlib.compressobj(9)
    parts = []
    # Adam7's passes: (first column, first row, column step, row step).
    for x0, y0, dx, dy in ((0, 0, 8, 8), (4, 0, 8, 8), (0, 4, 4, 8), (2, 0, 4, 4),
                           (0, 2, 2, 4), (1, 0, 2, 2), (0, 1, 1, 2)):
        columns = (width - x0 + dx - 1) // dx
        rows = (height - y0 + dy - 1) // dy
        row = b"\0" + bytes([12, 200, 99]) * columns
        parts.extend(squeezer.compress(row) for _ in range(rows))
    data = b"".join(parts) + squeezer.flush()
    with open(name, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" +
                png_chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 1)) +
                png_chunk(b"IDAT", data) + png_chunk(b"IEND", b""))


def jpeg_of_no_scan_data(name):
    """A 65500 x 16384 CMYK JPEG whose scan has no data: every row decoded is the library's own."""
    small = subprocess.run(["/usr/bin/convert", "-size", "8x8", "xc:white", "-colorspace", "CMYK",
                            "jpeg:-"], check=True, capture_output=True).stdout
    frame = small.index(b"\xff\xc0")
    jpeg = bytearray(small)
    jpeg[frame + 5:frame + 9] = struct.pack(">HH", 16384, 65500)
    scan = small.index(b"\xff\xda")
    scan_end = scan + 2 + struct.unpack(">H", small[scan + 2:scan + 4])[0]
    with open(name, "wb") as f:
        f.write(bytes(jpeg[:scan_end]) + b"\xff\xd9")


def sparse(name, start):
    """1 GiB that only starts as a picture: holes after its first bytes."""
    with open(name, "wb") as f:
        f.write(start)
        f.truncate(1 << 30)


PNG_SIGNATURE = b"\x89PNG\r\n\x1a\n"
GREY_16_BY_16 = struct.pack(">IIBBBBB", 16, 16, 8, 0, 0, 0, 0)


def sparse_png(name):
    sparse(name, PNG_SIGNATURE + png_chunk(b"IHDR", GREY_16_BY_16))


def sparse_jpeg(name):
    sparse(name, b"\xff\xd8\xff\xe0\x00\x10JFIF\x00\x01\x01\x00\x00\x01\x00\x01\x00\x00")


def sparse_xpm(name):
    sparse(name, b"/* XPM */\n")


def png_of_empty_chunks(name):
    """16 x 16 grey whose data is split by 89 million empty data chunks: 1 GB."""
    data = zlib.compress(bytes(17 * 16))
    block = png_chunk(b"IDAT", b"") * 1000000
    with open(name, "wb") as f:
        f.write(PNG_SIGNATURE + png_chunk(b"IHDR", GREY_16_BY_16) + png_chunk(b"IDAT", data[:10]))
        for _ in range(89):
            f.write(block)
        f.write(png_chunk(b"IDAT", data[10:]) + png_chunk(b"IEND", b""))


def webp_of_many_frames(name):
    """An animation of 2,500,001 frames, each the same 50 x 50 lossless picture."""
    still = subprocess.run(["/usr/bin/convert", "-size", "50x50", "xc:red", "-define",
                            "webp:lossless=true", "webp:-"],
                           check=True, capture_output=True).stdout
    picture = still[12:]  # its VP8L chunk
    frame = struct.pack("<3s3s3s3s3sB", *(v.to_bytes(3, "little") for v in (0, 0, 49, 49, 100)),
                        0) + picture
    anmf = b"ANMF" + struct.pack("<I", len(frame)) + frame + bytes(len(frame) % 2)
    vp8x = b"VP8X" + struct.pack("<I", 10) + bytes([0x02, 0, 0, 0]) + (49).to_bytes(3, "little") * 2
    anim = b"ANIM" + struct.pack("<I", 6) + bytes(6)
    count = 2500001
    with open(name, "wb") as f:
        f.write(b"RIFF" + struct.pack("<I", 4 + len(vp8x) + len(anim) + count * len(anmf)) +
                b"WEBP" + vp8x + anim)
        for _ in range(count // 10000):
            f.write(anmf * 10000)
        f.write(anmf * (count % 10000))


def xpm_of_many_colours(name):
    """1 x 1 pixel and 16,777,216 colours, all of one code."""
    with open(name, "w") as f:
        f.write('/* XPM */\nstatic char *t[] = {\n"1 1 16777216 1",\n')
        for _ in range(256):
            f.write('"ac b",\n' * 65536)
        f.write('"a"\n};\n')


def xpm_colour_of_many_words(name):
    """One colour described in 10,000,001 words."""
    with open(name, "w") as f:
        f.write('/* XPM */\nstatic char *t[] = {\n"1 1 1 1",\n"a c red' + " x" * 10000000 +
                '",\n"a"\n};\n')


def filler(name, head, fill, tail):
    with open(name, "wb") as f:
        f.write(head)
        chunk = fill * (16 * MiB)
        for _ in range(900 // 16):
            f.write(chunk)
        f.write(fill * (900 * MiB - 900 // 16 * 16 * MiB))
        f.write(tail)


def pgm_of_spaces(name):
    """A plain PGM with 900 MiB of spaces before its width."""
    filler(name, b"P2\n", b" ", b"1 1 255\n0\n")


def xbm_of_line_feeds(name):
    """An XBM with 900 MiB of line feeds between its two bytes."""
    filler(name, b"#define t_width 16\n#define t_height 1\nstatic char t_bits[] = {0xff,\n",
           b"\n", b"0xff};\n")


MAKERS = {
    "rle_runs_past_the_row.bmp": rle_runs_past_the_row,
    "rle_palette_gap.bmp": rle_palette_gap,
    "interlaced_frame.gif": interlaced_frame_past_its_screen,
    "repeated_scans.jpg": progressive_jpeg_of_repeated_scans,
    "huge_tiles.tif": separate_planes_in_huge_tiles,
    "one_row_strips.tif": one_row_strips,
    "many_frames.webp": webp_of_many_frames,
    "tiles_of_huge_width.tif": tiles_of_huge_width,
    "tiles_taller_than_the_picture.tif": tiles_taller_than_the_picture,
    "strips_of_huge_width.tif": strips_of_huge_width,
    "png_of_huge_width.png": png_of_huge_width,
    "interlaced_rgb.png": interlaced_rgb_png,
    "no_scan_data.jpg": jpeg_of_no_scan_data,
    "sparse.png": sparse_png,
    "sparse.jpg": sparse_jpeg,
    "sparse.xpm": sparse_xpm,
    "empty_chunks.png": png_of_empty_chunks,
    "many_colours.xpm": xpm_of_many_colours,
    "many_words.xpm": xpm_colour_of_many_words,
    "spaces.pgm": pgm_of_spaces,
    "line_feeds.xbm": xbm_of_line_feeds,
}

if __name__ == "__main__":
    MAKERS[sys.argv[1]](sys.argv[1])
