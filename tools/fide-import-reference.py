#!/usr/bin/env python3
"""The yardstick for importing FIDE's text list: a plain Python sqlite3 script that reads the
same file and inserts the same players into one table with one index, in one transaction.

    tools/fide-import-reference.py LIST.txt DB.sqlite

Prints the players and the seconds taken (reading, inserting, indexing and committing), for
comparison with `pavona-liste import` of the same file (tools/measure-fide-import).
"""
import sqlite3
import sys
import time

TITLES = ["ID Number", "Name", "Fed", "Sex", "Tit", "WTit", "OTit", "FOA", "SRtng", "SGm", "SK",
          "RRtng", "RGm", "Rk", "BRtng", "BGm", "BK", "B-day", "Flag"]


def columns(header):
    starts = [header.index(title) for title in TITLES]
    ends = starts[1:] + [None]
    return list(zip(starts, ends))


def number(text):
    text = text.strip()
    return int(text) if text else None


def main():
    source, target = sys.argv[1], sys.argv[2]
    start = time.monotonic()
    db = sqlite3.connect(target)
    db.execute("PRAGMA journal_mode = WAL")
    db.execute("CREATE TABLE players(fide_id INTEGER PRIMARY KEY, name TEXT, fed TEXT, sex TEXT,"
               " title TEXT, w_title TEXT, o_title TEXT, foa TEXT, rating INTEGER, games INTEGER,"
               " k INTEGER, rapid INTEGER, rapid_games INTEGER, rapid_k INTEGER, blitz INTEGER,"
               " blitz_games INTEGER, blitz_k INTEGER, birth INTEGER, flag TEXT)")
    count = 0
    with open(source, encoding="latin-1") as f:
        spans = columns(f.readline())
        rows = []
        for line in f:
            v = [line[a:b].strip() if b else line[a:].strip() for a, b in spans]
            rows.append((int(v[0]), v[1], v[2], v[3], v[4], v[5], v[6], v[7], number(v[8]),
                         number(v[9]), number(v[10]), number(v[11]), number(v[12]),
                         number(v[13]), number(v[14]), number(v[15]), number(v[16]),
                         number(v[17]), v[18]))
            if len(rows) == 10000:
                db.executemany("INSERT INTO players VALUES(" + ",".join("?" * 19) + ")", rows)
                count += len(rows)
                rows = []
        db.executemany("INSERT INTO players VALUES(" + ",".join("?" * 19) + ")", rows)
        count += len(rows)
    db.execute("CREATE INDEX players_by_name ON players(name)")
    db.commit()
    db.close()
    print(f"{count} players in {time.monotonic() - start:.2f} s")


if __name__ == "__main__":
    main()
