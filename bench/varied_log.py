#!/usr/bin/env python3
"""Writes a log of the logger with N QSO lines (default 1,000,000) of every kind a converter meets:
lines as the logger writes them on every band and in both modes, and among them shifted, dateless,
short and over-long lines, tabs, stars and '>' inside, letters beyond ASCII, odd calls (portable,
12 characters, '?', lower case), words for numbers, SCORE and dash lines inside the log, and CR LF,
LF and lone CR line ends. The same N gives the same bytes.

    bench/varied_log.py FILE [N]
"""
import random
import sys

BANDS = ["1.8", "3.5", "7  ", "14 ", "21 ", "28 "]
ODD_BANDS = ["?  ", "50 ", "1.8", "3,5", "144"]
MONTHS = ["JAN", "FEB", "MAR", "APR", "MAY", "JUN", "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"]


def call_of(r, n):
    kind = n % 13
    if kind == 0:
        return "OK1%03d/P" % (n % 1000)
    if kind == 1:
        return "UA9ABCDEFGHI"  # twelve characters: the whole column
    if kind == 2:
        return "HA8?"
    if kind == 3:
        return "ea8/dl%dx" % (n % 10)
    if kind == 4:
        return "G4ABCDEFGHIJK"  # thirteen: over the column
    if kind == 5:
        return "DL%dABC/MM" % (n % 10)
    return r.choice(["DL", "SP", "OK", "S5", "9A", "W", "K", "JA", "VK", "LZ"]) + str(n % 10) + \
        "".join(r.choice("ABCDEFGHIJKLMNOPQRSTUVWXYZ") for _ in range(1 + n % 3))


def logger_line(r, n):
    mode = "CW" if n % 3 else "SB"
    report = "599" if mode == "CW" else "59 "
    date = "%s.%02d.2026" % (MONTHS[(n // 5000) % 12], 1 + n % 28)
    number = "%02d" % (n % 100)
    mult = number if n % 7 == 0 else "  "
    point = "-" if n % 11 == 0 else "1"
    return "%-11s  %-3s  %-2s  %02d:%02d  %-12s %-3s %-2s    %-3s %-2s     %-2s    %s" % (
        date, BANDS[n % 6], mode, n // 60 % 24, n % 60, call_of(r, n)[:12], report, "85", report, number,
        mult, point)


def varied_line(r, n):
    line = logger_line(r, n)
    kind = r.randrange(40)
    if kind == 0:
        return " " * 13 + line[13:]  # dateless
    if kind == 1:
        return line[1:]  # shifted one to the left
    if kind == 2:
        return line[:20] + " " + line[20:]  # shifted one to the right after the mode
    if kind == 3:
        return line[: r.randrange(5, 70)]  # short
    if kind == 4:
        return line + "   comment " + "x" * r.randrange(1, 40)  # over-long
    if kind == 5:
        cut = r.randrange(len(line))
        return line[:cut] + r.choice("\t*>") + line[cut + 1:]
    if kind == 6:
        return line[:29] + "D\u00dcSSEL" + line[35:]  # a letter beyond ASCII in the call
    if kind == 7:
        return line[:13] + r.choice(ODD_BANDS) + line[16:]
    if kind == 8:
        return line[:18] + r.choice(["RY", "PH", "XX", "  "]) + line[20:]
    if kind == 9:
        return line[:56] + r.choice(["AB", "?1", " 5", "  "]) + line[58:]
    if kind == 10:
        return line[:22] + r.choice(["9:05 ", ":05  ", "1305 ", "     ", "25:99"]) + line[27:]
    if kind == 11:
        return line[:46] + r.choice(["AB", " 7", "007", "  "]) + line[48:]
    if kind == 12:
        return line.replace("AUG", "AU6").replace("2026", "20X6")
    if kind == 13:
        return "TOTAL SCORE:                                                   9     5"
    if kind == 14:
        return "-" * 73
    if kind == 15:
        return ""
    if kind == 16:
        return line.rstrip()
    return line


def main():
    path = sys.argv[1]
    count = int(sys.argv[2]) if len(sys.argv) > 2 else 1_000_000
    r = random.Random(33)
    ends = ["\r\n"] * 8 + ["\n", "\r"]
    with open(path, "w", encoding="latin-1", newline="") as out:
        out.write("Contest : EUROPEAN HF CHAMPIONSHIP\r\nStation : DL1ABC\r\nLog for all the bands\r\n\r\n")
        out.write("-" * 72 + "\r\nDATE        BAND MODE  UT    STATION      SENT      RCVD      MULT POINT\r\n")
        out.write("-" * 72 + "\r\n\r\n")
        for n in range(count):
            out.write(varied_line(r, n) + r.choice(ends))
        out.write("-" * 73 + "\r\n\r\nTOTAL SCORE:                                                   9     5\r\n")


main()
