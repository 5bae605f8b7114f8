#!/usr/bin/env python3
"""The yardstick for importing FIDE's text list: a plain Python sqlite3 script that reads the
same file and inserts the same players, with the values Pavona keeps of them, into one table
with one index, in one transaction.

    tools/fide-import-reference.py LIST.txt DB.sqlite

Prints the players and the seconds taken (reading, inserting, indexing and committing), for
comparison with `pavona-liste import` of the same file (tools/measure-lists).
"""
import sqlite3
import sys
import time

TITLES = ["ID Number", "Name", "Fed", "Sex", "Tit", "WTit", "OTit", "FOA", "SRtng", "SGm", "SK",
          "RRtng", "RGm", "Rk", "BRtng", "BGm", "BK", "B-day", "Flag"]
# What Pavona keeps: ID, name, federation, sex, title, women's title, standard rating and K,
# rapid and blitz rating, year of birth, flag.
KEPT = ["ID Number", "Name", "Fed", "Sex", "Tit", "WTit", "SRtng", "SK", "RRtng", "BRtng", "B-day",
        "Flag"]
NUMBERS = {"ID Number", "SRtng", "SK", "RRtng", "BRtng", "B-day"}


def main():
    source, target = sys.argv[1], sys.argv[2]
    start = time.monotonic()
    db = sqlite3.connect(target)
    db.execute("CREATE TABLE players(fide_id INTEGER PRIMARY KEY, name TEXT, fed TEXT, sex TEXT,"
               " title TEXT, w_title TEXT, rating INTEGER, k INTEGER, rapid INTEGER,"
               " blitz INTEGER, birth INTEGER, flag TEXT)")
    with open(source, encoding="latin-1") as f:
        header = f.readline()
        starts = [header.index(title) for title in TITLES]
        spans = {t: (a, b) for t, a, b in zip(TITLES, starts, starts[1:] + [None])}
        kept = [(spans[t], t in NUMBERS) for t in KEPT]

        def rows():
            for line in f:
                row = []
                for (a, b), number in kept:
                    text = line[a:b].strip()
                    row.append((int(text) or None if text else None) if number else text)
                yield row

        db.executemany("INSERT INTO players VALUES(" + ",".join("?" * len(KEPT)) + ")", rows())
    db.execute("CREATE INDEX players_by_name ON players(name)")
    db.commit()
    count = db.execute("SELECT count(*) FROM players").fetchone()[0]
    db.close()
    print(f"{count} players in {time.monotonic() - start:.2f} s")


if __name__ == "__main__":
    main()
