#!/usr/bin/env python3
"""A table of 1,050,000 rows exported by `bxr table` to XLSX: a worksheet holds 1,048,576 rows,
so the export goes on on a second sheet, and every value of every row is in the workbook once.
The sheets are read straight from the file's XML (openpyxl takes minutes for this size).
Exits 1 with the reasons when a check fails."""

import argparse
import os
import re
import subprocess
import sys
import tempfile
import zipfile

ROWS = 1050000
SHEET_ROWS = 1048576


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--bxr", required=True)
    args = parser.parse_args()
    failures = []
    with tempfile.TemporaryDirectory() as work:
        source = os.path.join(work, "rows.csv")
        with open(source, "w") as f:
            f.write("n,word\n")
            f.writelines(f"{i},w{i}\n" for i in range(1, ROWS + 1))
        book = os.path.join(work, "rows.xlsx")
        subprocess.run([args.bxr, "table", "csv:" + source, "-o", book], check=True, capture_output=True)
        with zipfile.ZipFile(book) as z:
            sheets = sorted((n for n in z.namelist() if re.fullmatch(r"xl/worksheets/sheet\d+\.xml", n)),
                            key=lambda n: int(re.search(r"\d+", n.rsplit("/", 1)[1]).group()))
            numbers, words = set(), set()
            repeated = 0
            for name in sheets:
                xml = z.read(name).decode("utf-8")
                rows = [int(r) for r in re.findall(r'<row r="(\d+)"', xml)]
                if rows != sorted(rows) or len(set(rows)) != len(rows):
                    failures.append(f"{name}: rows out of order")
                if rows and rows[-1] > SHEET_ROWS:
                    failures.append(f"{name}: row {rows[-1]} past the last row of a sheet")
                for value in re.findall(r"<(?:t|v)(?: [^>]*)?>([^<]*)</(?:t|v)>", xml):
                    if value.startswith("w") and value[1:].isdigit():
                        repeated += value in words
                        words.add(value)
                    elif value.isdigit():
                        numbers.add(int(value))
        if len(sheets) < 2:
            failures.append(f"{len(sheets)} sheet(s) for {ROWS} rows")
        expected = set(range(1, ROWS + 1))
        if words != {f"w{i}" for i in expected} or repeated:
            failures.append(f"words: {len(words)} of {ROWS}, {repeated} repeated")
        if not expected <= numbers:
            missing = sorted(expected - numbers)
            failures.append(f"numbers: {len(missing)} missing, first {missing[:5]}")
    for f in failures:
        print("FAIL:", f)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
