#!/usr/bin/env python3
"""Writes velmora/mp3_tables.cpp from the plain-text Layer III tables.

Usage: tools/gen_mp3_tables.py TABLES.txt [OUT.cpp]

The input holds the Huffman code lists, the scale-factor band boundaries, the slen and
partition tables, pretab, the synthesis window, bit rates and sampling rates, sections
separated by lines beginning with "==". The output is committed; run this again only when
the input changes.
"""

import re
import sys


def sections(text):
    """(title, data lines) for every "==" section."""
    out = []
    title, lines = None, []
    for line in text.splitlines():
        if line.startswith("=="):
            if title is not None:
                out.append((title, lines))
            title, lines = line, []
        elif title is not None:
            lines.append(line)
    if title is not None:
        out.append((title, lines))
    return out


def numeric_rows(lines):
    rows = []
    for line in lines:
        parts = line.split()
        if parts and all(re.fullmatch(r"-?[0-9.]+|[01]+", p) for p in parts):
            rows.append(parts)
    return rows


def find(secs, prefix):
    for title, lines in secs:
        if title.startswith(prefix + " "):
            return title, lines
    raise SystemExit("missing section " + prefix)


def wrap(values, per_line, indent="    "):
    out = []
    for i in range(0, len(values), per_line):
        out.append(indent + ", ".join(values[i:i + per_line]) + ",")
    return "\n".join(out)


def main():
    if len(sys.argv) < 2:
        raise SystemExit(__doc__)
    src = open(sys.argv[1], encoding="utf-8").read()
    dst = sys.argv[2] if len(sys.argv) > 2 else "velmora/mp3_tables.cpp"
    secs = sections(src)

    # Huffman tables 0..31, then count1 A (32) and B (33).
    codes = []       # (x, y, hlen, code)
    info = []        # (first, count, linbits, xlen)
    own_first = {}
    for t in range(34):
        key = "== 1.%s" % ("A" if t == 32 else "B" if t == 33 else str(t))
        title, lines = find(secs, key)
        m = re.search(r"linbits (\d+)", title)
        linbits = int(m.group(1)) if m else 0
        m = re.search(r"xlen (\d+)", title)
        xlen = int(m.group(1)) if m else (16 if t >= 32 else 0)
        rows = numeric_rows(lines)
        m = re.search(r"identical to table (\d+)", "\n".join(lines))
        if m:
            first, count = own_first[int(m.group(1))]
        elif rows:
            first = len(codes)
            for r in rows:
                if t >= 32:
                    v, w, x, y, hlen, hcod = r
                    value = (int(v) << 3) | (int(w) << 2) | (int(x) << 1) | int(y)
                    codes.append((value, 0, int(hlen), int(hcod, 2)))
                else:
                    x, y, hlen, hcod = r
                    assert len(hcod) == int(hlen)
                    codes.append((int(x), int(y), int(hlen), int(hcod, 2)))
            count = len(rows)
            own_first[t] = (first, count)
        else:
            first, count = 0, 0
        info.append((first, count, linbits, xlen))

    # Band boundaries: index = sampling-frequency index + 3 for MPEG-1.
    order = {  # section number -> (table index, long?)
        1: (3, True), 2: (3, False), 3: (4, True), 4: (4, False), 5: (5, True), 6: (5, False),
        7: (0, True), 8: (0, False), 9: (1, True), 10: (1, False), 11: (2, True), 12: (2, False),
    }
    sfb_long = [None] * 6
    sfb_short = [None] * 6
    for n, (idx, is_long) in order.items():
        _, lines = find(secs, "== 2.%d" % n)
        rows = numeric_rows(lines)
        bounds = [int(r[1]) for r in rows] + [int(rows[-1][2])]
        if is_long:
            assert len(bounds) == 23 and bounds[-1] == 576
            sfb_long[idx] = bounds
        else:
            assert len(bounds) == 14 and bounds[-1] == 192
            sfb_short[idx] = bounds

    slen = [(int(r[1]), int(r[2])) for r in numeric_rows(find(secs, "== 3.1")[1])]
    assert len(slen) == 16

    nr = {}
    for line in find(secs, "== 3.3")[1]:
        p = line.split()
        if len(p) == 6 and p[0].isdigit() and p[1] in ("long", "short", "mixed"):
            nr[(int(p[0]), ("long", "short", "mixed").index(p[1]))] = [int(v) for v in p[2:]]
    assert len(nr) == 18

    pretab = [int(r[1]) for r in numeric_rows(find(secs, "== 4.1")[1])] + [0]
    assert len(pretab) == 22

    window = [int(r[2]) for r in numeric_rows(find(secs, "== 5.1")[1])]
    assert len(window) == 512

    bitrates = [[0] * 16, [0] * 16]  # [version: 0 MPEG-2, 1 MPEG-1][index]
    for line in find(secs, "== 6.1")[1]:
        p = line.split()
        if len(p) == 3 and p[0].isdigit() and p[1].isdigit():
            i = int(p[0])
            bitrates[1][i] = int(p[1])
            bitrates[0][i] = int(p[2])

    rates = [[0] * 3, [0] * 3]
    for line in find(secs, "== 6.2")[1]:
        p = line.split()
        if len(p) == 3 and p[0].isdigit() and p[1].isdigit():
            rates[1][int(p[0])] = int(p[1])
            rates[0][int(p[0])] = int(p[2])

    ci = []
    for line in find(secs, "== 7.4")[1]:
        p = line.split()
        if len(p) == 4 and p[0].isdigit():
            ci.append(p[1])
    assert len(ci) == 8

    o = []
    o.append("// Generated by tools/gen_mp3_tables.py from the standard's Layer III tables; do not edit.")
    o.append('#include "velmora/mp3_tables.h"')
    o.append("")
    o.append("namespace mp3tab {")
    o.append("")
    o.append("// x, y, code length, code (first bit sent is the most significant of the length).")
    o.append("// Count1 tables keep the quadruple v w x y as the 4-bit x.")
    o.append("const HuffCode kHuffCodes[%d] = {" % len(codes))
    o.append(wrap(["{%d, %d, %d, 0x%x}" % c for c in codes], 6))
    o.append("};")
    o.append("")
    o.append("const HuffTableInfo kHuffTables[34] = {")
    o.append(wrap(["{%d, %d, %d, %d}" % i for i in info], 4))
    o.append("};")
    o.append("")
    for name, tab in (("kSfbLong", sfb_long), ("kSfbShort", sfb_short)):
        o.append("const uint16_t %s[6][%d] = {" % (name, len(tab[0])))
        for row in tab:
            o.append("    {" + ", ".join(str(v) for v in row) + "},")
        o.append("};")
        o.append("")
    o.append("const uint8_t kSlen[16][2] = {")
    o.append(wrap(["{%d, %d}" % s for s in slen], 8))
    o.append("};")
    o.append("")
    o.append("const uint8_t kNrOfSfb[6][3][4] = {")
    for row in range(6):
        o.append("    {" + ", ".join("{" + ", ".join(str(v) for v in nr[(row, b)]) + "}" for b in range(3)) + "},")
    o.append("};")
    o.append("")
    o.append("const uint8_t kPretab[22] = {" + ", ".join(str(v) for v in pretab) + "};")
    o.append("")
    o.append("// D[i] x 65536.")
    o.append("const int32_t kSynthWindow[512] = {")
    o.append(wrap([str(v) for v in window], 12))
    o.append("};")
    o.append("")
    o.append("const uint16_t kLayer3BitRate[2][16] = {")
    for v in bitrates:
        o.append("    {" + ", ".join(str(x) for x in v) + "},")
    o.append("};")
    o.append("")
    o.append("const int32_t kSampleRate[2][3] = {")
    for v in rates:
        o.append("    {" + ", ".join(str(x) for x in v) + "},")
    o.append("};")
    o.append("")
    o.append("const double kAliasCi[8] = {" + ", ".join(ci) + "};")
    o.append("")
    o.append("}  // namespace mp3tab")
    o.append("")
    with open(dst, "w", encoding="utf-8") as f:
        f.write("\n".join(o))


if __name__ == "__main__":
    main()
