#!/usr/bin/env python3
"""The ReportLab reference of bench_render: the rows of CSV as one platypus table with a repeated
heading row, in the benchmark's layout (A4, 10 mm margins, 24 px heading, 18 px rows, 12 px font
at 96 px per inch), written to PDF."""
import csv
import sys

from reportlab.lib.pagesizes import A4
from reportlab.lib.units import mm
from reportlab.platypus import BaseDocTemplate, Frame, PageTemplate, Table, TableStyle

PX = 0.75  # points per pixel at 96 px per inch
# (left, width, right-aligned) in pixels, as in bench_render.cpp; the gaps become column padding.
COLUMNS = [(0, 60, True), (70, 220, False), (300, 160, False), (470, 80, True), (560, 110, True)]


def main(source, target):
    with open(source, newline="") as f:
        reader = csv.reader(f)
        heading = ["No.", "Customer", "City", "Quantity", "Amount"]
        next(reader)
        rows = [heading] + [[r[0], r[1], r[2], r[3], "%.2f" % float(r[4])] for r in reader]
    # Each column runs to the next one's left edge, so that the cells sit where ours do.
    widths = [(COLUMNS[i + 1][0] if i + 1 < len(COLUMNS) else COLUMNS[i][0] + COLUMNS[i][1]) - COLUMNS[i][0]
              for i in range(len(COLUMNS))]
    style = [
        ("FONT", (0, 0), (-1, -1), "Helvetica", 12 * PX),
        ("FONT", (0, 0), (-1, 0), "Helvetica-Bold", 12 * PX),
        ("LEFTPADDING", (0, 0), (-1, -1), 0),
        ("RIGHTPADDING", (0, 0), (-1, -1), 0),
        ("TOPPADDING", (0, 0), (-1, -1), 1 * PX),
        ("BOTTOMPADDING", (0, 0), (-1, -1), 0),
        ("VALIGN", (0, 0), (-1, -1), "TOP"),
    ]
    for i, (left, width, right) in enumerate(COLUMNS):
        if right:
            style.append(("ALIGN", (i, 0), (i, -1), "RIGHT"))
            style.append(("RIGHTPADDING", (i, 0), (i, -1), (widths[i] - width) * PX))
    table = Table(rows, colWidths=[w * PX for w in widths],
                  rowHeights=[24 * PX] + [18 * PX] * (len(rows) - 1), repeatRows=1, hAlign="LEFT")
    table.setStyle(TableStyle(style))
    doc = BaseDocTemplate(target, pagesize=A4, leftMargin=10 * mm, rightMargin=10 * mm,
                          topMargin=10 * mm, bottomMargin=10 * mm)
    frame = Frame(doc.leftMargin, doc.bottomMargin, doc.width, doc.height,
                  leftPadding=0, rightPadding=0, topPadding=0, bottomPadding=0)
    doc.addPageTemplates([PageTemplate(frames=[frame])])
    doc.build([table])


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit("usage: render_reportlab.py ROWS.csv OUT.pdf")
    main(sys.argv[1], sys.argv[2])
