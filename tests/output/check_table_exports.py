#!/usr/bin/env python3
"""The invoice and product catalogue samples exported by `bxr render` to XLSX, CSV and HTML,
read back by independent readers: openpyxl and LibreOffice for XLSX, Python's csv module for
CSV, Chromium for HTML (its screenshot of a page against the PDF page rasterised by poppler).
Exits 1 with the reasons when a check fails (a missing reader fails too: setup installs them)."""

import argparse
import csv
import os
import re
import shutil
import subprocess
import sys
import tempfile

failures = []


def check(ok, what):
    if not ok:
        failures.append(what)
    return ok


def run(*cmd, **kw):
    return subprocess.run(list(cmd), check=True, capture_output=True, text=True, **kw)


class Samples:
    def __init__(self, args, work):
        self.bxr = args.bxr
        self.work = work
        reports = os.path.join(args.build, "examples", "reports")
        db = os.path.join(args.build, "examples", "data", "sales.db")
        src = os.path.join(args.source, "examples", "reports")
        with open(os.path.join(src, "invoice.sql")) as f:
            lines = f.read()
        with open(os.path.join(src, "products.sql")) as f:
            products = f.read()
        self.reports = {
            "invoice": (os.path.join(reports, "invoice.bxr"), f"Lines=sqlite:{db}?sql={lines}"),
            "products": (os.path.join(reports, "products.bxr"), f"Products=sqlite:{db}?sql={products}"),
        }

    def render(self, sample, name, *extra):
        report, data = self.reports[sample]
        out = os.path.join(self.work, name)
        run(self.bxr, "render", report, "-o", out, "--data", data, "--locale", "en_US", *extra)
        return out


def read_csv(path, delimiter=",", encoding="utf-8"):
    with open(path, newline="", encoding=encoding) as f:
        return list(csv.reader(f, delimiter=delimiter))


def row_with(rows, *texts):
    """The first row holding every one of the texts as a field."""
    for r in rows:
        if all(t in r for t in texts):
            return r
    return None


def filled(row):
    return [v for v in row if v != ""]


def trimmed(row):
    row = list(row)
    while row and row[-1] == "":
        row.pop()
    return row


def check_csv(s):
    shown = read_csv(s.render("invoice", "invoice.csv"))
    check(len({len(r) for r in shown}) == 1, "invoice.csv: every line has the same number of fields")
    check(row_with(shown, "Product", "Qty", "Unit price", "Disc. %", "Amount") is not None,
          "invoice.csv: the column header row")
    plugs = row_with(shown, "Wall Plugs 8mm (100)")
    check(plugs is not None and filled(plugs) == ["Wall Plugs 8mm (100)", "6", "4.20", "5", "23.94"],
          f"invoice.csv: the Wall Plugs line's values: {plugs}")
    total = row_with(shown, "Order total")
    check(total is not None and "3480.29" in total, f"invoice.csv: the first order total: {total}")
    # columns line up: headings stand over their values
    header = row_with(shown, "Amount")
    for heading, value in (("Qty", "6"), ("Unit price", "4.20"), ("Disc. %", "5"), ("Amount", "23.94")):
        check(plugs is not None and plugs[header.index(heading)] == value, f"invoice.csv: {value} stands under {heading}")

    raw = read_csv(s.render("invoice", "invoice-raw.csv", "--raw", "--sep", ";"), delimiter=";")
    plugs = row_with(raw, "Wall Plugs 8mm (100)")
    check(plugs is not None and filled(plugs) == ["Wall Plugs 8mm (100)", "6", "4.2", "5", "23.94"],
          f"invoice-raw.csv: raw values: {plugs}")
    printed = row_with(raw, "Printed on")
    check(printed is not None and any(len(v) == 10 and v[4] == "-" and v[7] == "-" for v in printed),
          f"invoice-raw.csv: the print date as ISO 8601: {printed}")

    products = read_csv(s.render("products", "products.csv", "--encoding", "UTF-16"), encoding="utf-16")
    check(row_with(products, "Hex Bolts M8 (50)") is not None, "products.csv: a product name")
    check(any("P0011" in r for r in products), "products.csv: a product code")
    return shown


def check_xlsx(s, invoice_csv):
    try:
        import openpyxl
    except ImportError:
        check(False, "python3-openpyxl is not installed")
        return
    path = s.render("invoice", "invoice.xlsx")
    book = openpyxl.load_workbook(path)
    sheet = book.active
    cells = {}
    for row in sheet.iter_rows():
        for c in row:
            if c.value is not None:
                cells.setdefault(c.value, c)
    title = cells.get("Invoices")
    check(title is not None and title.font.b, "invoice.xlsx: the bold title")
    header = cells.get("Amount")
    check(header is not None and header.alignment.horizontal == "right", "invoice.xlsx: the right-aligned header")
    plugs = cells.get("Wall Plugs 8mm (100)")
    if check(plugs is not None, "invoice.xlsx: the Wall Plugs line"):
        values = [c.value for c in sheet[plugs.row] if c.value is not None]
        check(values[1:] == [6, 4.2, 5, 23.94], f"invoice.xlsx: typed values of the Wall Plugs line: {values}")
        amount = sheet.cell(row=plugs.row, column=header.column)
        check(amount.data_type == "n" and amount.number_format == "0.00",
              f"invoice.xlsx: amount is a number shown with two decimals: {amount.data_type} {amount.number_format}")
        check(sheet.cell(row=plugs.row, column=plugs.column).font.name in ("Arial", "Liberation Sans"),
              "invoice.xlsx: the page's font")
    total = cells.get("Order total")
    if check(total is not None, "invoice.xlsx: the order total"):
        values = [c.value for c in sheet[total.row] if isinstance(c.value, float)]
        check(3480.29 in values, f"invoice.xlsx: the order total as a number: {values}")

    # LibreOffice shows every cell as the page did
    soffice = shutil.which("soffice")
    if not check(soffice is not None, "LibreOffice (soffice) is not installed"):
        return
    profile = tempfile.mkdtemp(prefix="lo-profile-", dir=s.work)
    outdir = os.path.join(s.work, "lo")
    # comma, quote, UTF-8, from line 1, US English, cells as shown
    run(soffice, f"-env:UserInstallation=file://{profile}", "--headless", "--convert-to",
        "csv:Text - txt - csv (StarCalc):44,34,76,1,,1033,false,true,true", "--outdir", outdir, path, timeout=300)
    office = read_csv(os.path.join(outdir, "invoice.csv"))
    ours = [trimmed(r) for r in invoice_csv]
    theirs = [trimmed(r) for r in office]
    check(len(ours) == len(theirs), f"LibreOffice reads {len(theirs)} rows, the CSV export has {len(ours)}")
    differ = [(a, b) for a, b in zip(ours, theirs) if a != b]
    check(not differ, f"LibreOffice shows {len(differ)} rows otherwise, first: {differ[:3]}")

    path = s.render("products", "products.xlsx")
    sheet = openpyxl.load_workbook(path).active
    names = {c.value for row in sheet.iter_rows() for c in row}
    check("Hex Bolts M8 (50)" in names and "P0011" in names, "products.xlsx: names and codes")
    check(any(isinstance(v, float) for v in names), "products.xlsx: the prices are numbers")


def ink_rows(png, width, height, left=0, top=0):
    """The page's pixel rows that hold ink, and its inked bounding box, from ImageMagick's
    plain bitmap of the page region."""
    out = run("convert", png, "-crop", f"{width}x{height}+{left}+{top}", "+repage", "-colorspace", "Gray",
              "-threshold", "60%", "-compress", "none", "pbm:-").stdout.split()
    assert out[0] == "P1"
    w, h = int(out[1]), int(out[2])
    bits = out[3:]
    rows, cols = [], set()
    for y in range(h):
        line = bits[y * w:(y + 1) * w]
        inked = [x for x, b in enumerate(line) if b == "1"]
        if inked:
            rows.append(y)
            cols.update((inked[0], inked[-1]))
    return rows, (min(cols), rows[0], max(cols), rows[-1]) if rows else None


def line_tops(rows):
    return [y for i, y in enumerate(rows) if i == 0 or rows[i - 1] != y - 1]


def check_html(s, shot_dir):
    chromium = shutil.which("chromium")
    if not check(chromium is not None, "chromium is not installed"):
        return
    html = s.render("invoice", "invoice.html", "--pages", "1", "--separate")
    page = os.path.join(s.work, "invoice0_0.html")
    check(os.path.exists(page), f"--separate names the page file invoice0_0.html ({html})")
    with open(page, encoding="utf-8") as f:
        markup = f.read()
    check(">Wall Plugs 8mm (100)</div>" in markup, "invoice.html: the texts are real text")
    check("<svg" in markup, "invoice.html: the shapes are inline SVG")
    whole = s.render("invoice", "invoice-all.html")
    with open(whole, encoding="utf-8") as f:
        check(f.read().count('<div class="p"') > 1, "invoice-all.html: all pages in one file")

    pdf = s.render("invoice", "invoice.pdf", "--pages", "1")
    run("pdftoppm", "-r", "96", "-png", "-f", "1", "-l", "1", "-singlefile", pdf, os.path.join(s.work, "pdfpage"))
    width, height = 794, 1123   # A4 at 96 pixels per inch
    shot = os.path.join(shot_dir, "invoice-html.png")
    profile = tempfile.mkdtemp(prefix="chromium-", dir=s.work)
    run(chromium, "--headless", "--no-sandbox", "--disable-gpu", "--hide-scrollbars", f"--user-data-dir={profile}",
        "--force-device-scale-factor=1", f"--window-size={width + 32},{height + 32}", f"--screenshot={shot}",
        "file://" + page, timeout=300)
    # the page: the white area of the screenshot
    geometry = run("convert", shot, "-fill", "black", "+opaque", "white", "-format", "%@", "info:").stdout
    w, h, left, top = map(int, re.match(r"(\d+)x(\d+)\+(\d+)\+(\d+)", geometry).groups())
    check(abs(w - width) <= 1 and abs(h - height) <= 1, f"the HTML page is {w}x{h} pixels, the paper {width}x{height}")
    html_rows, html_box = ink_rows(shot, w, h, left, top)
    pdf_rows, pdf_box = ink_rows(os.path.join(s.work, "pdfpage.png"), width, height)
    if check(html_box is not None and pdf_box is not None, "both pages have ink"):
        check(all(abs(a - b) <= 4 for a, b in zip(html_box, pdf_box)),
              f"the HTML page's inked box {html_box} is the PDF page's {pdf_box} within 4 pixels")
        a, b = line_tops(html_rows), line_tops(pdf_rows)
        check(len(a) == len(b) and all(abs(x - y) <= 3 for x, y in zip(a, b)),
              f"text lines start at the same heights within 3 pixels:\n html {a}\n pdf  {b}")


def check_quick_table(s, args):
    """`bxr table` over the sample customers, as a new user runs it: one column per field, a
    typed cell per value, no total row, and LibreOffice shows the sheet as our CSV."""
    db = os.path.join(args.build, "examples", "data", "sales.db")
    source = f"sqlite:{db}?sql=SELECT id, name, credit_limit, customer_since, notes FROM customers"
    out = {}
    for ext in ("xlsx", "csv"):
        out[ext] = os.path.join(s.work, f"q.{ext}")
        run(s.bxr, "table", source, "-o", out[ext], "--format", ext, "--autofit", "--locale", "en_US")
    ours = read_csv(out["csv"])
    check(ours[0] == ["id", "name", "credit_limit", "customer_since", "notes"], f"q.csv: the titles: {ours[0]}")
    check(len(ours) == 13 and all(len(r) == 5 for r in ours), f"q.csv: a line per customer, five fields: {ours}")
    check(ours[-1][:3] == ["12", "Loire Jardinage", "$25,000.00"], f"q.csv: no total row: {ours[-1]}")
    key = [r for r in ours if r[0] == "9"]
    check(key and key[0][4] == "Key account.\nQuarterly review with sales.", f"q.csv: the note in one field: {key}")
    try:
        import openpyxl
    except ImportError:
        check(False, "python3-openpyxl is not installed")
        return
    sheet = openpyxl.load_workbook(out["xlsx"]).active
    rows = list(sheet.iter_rows())
    check(len(rows) == 13, f"q.xlsx: 13 rows, not {len(rows)}")
    first = rows[1]
    check([c.data_type for c in first[:4]] == ["n", "s", "n", "d"], f"q.xlsx: typed cells {[c.data_type for c in first]}")
    check(first[2].value == 10000 and "#,##0.00" in first[2].number_format,
          f"q.xlsx: the credit limit as currency: {first[2].value} {first[2].number_format}")
    soffice = shutil.which("soffice")
    if not check(soffice is not None, "LibreOffice (soffice) is not installed"):
        return
    profile = tempfile.mkdtemp(prefix="lo-profile-", dir=s.work)
    outdir = os.path.join(s.work, "lo-q")
    run(soffice, f"-env:UserInstallation=file://{profile}", "--headless", "--convert-to",
        "csv:Text - txt - csv (StarCalc):44,34,76,1,,1033,false,true,true", "--outdir", outdir, out["xlsx"], timeout=300)
    theirs = read_csv(os.path.join(outdir, "q.csv"))
    check(theirs == ours, f"LibreOffice shows q.xlsx as q.csv:\n{theirs}\n{ours}")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--bxr", required=True)
    parser.add_argument("--source", required=True)
    parser.add_argument("--build", required=True)
    args = parser.parse_args()
    work = os.path.join(args.build, "export-tables")
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    s = Samples(args, work)
    shown = check_csv(s)
    check_xlsx(s, shown)
    check_html(s, work)
    check_quick_table(s, args)
    for f in failures:
        print("FAILED:", f)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
