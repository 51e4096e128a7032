#!/usr/bin/env bash
# The main job: renders the invoice report from the sample SQLite data to PDF and to text and
# says where the files are.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${BUILD_DIR:-build}
export QT_QPA_PLATFORM=offscreen
OUT=${OUT:-$PWD/out}
BXR="$BUILD_DIR/apps/bxr/bxr"
REPORT="$BUILD_DIR/examples/reports/invoice.bxr"
DB="$BUILD_DIR/examples/data/sales.db"
for f in "$BXR" "$REPORT" "$DB"; do
  if [ ! -f "$f" ]; then
    echo "$f is missing; build first (bash scripts/build.sh)" >&2
    exit 1
  fi
done
mkdir -p "$OUT"
# One row per order line with its order and customer; '&&' shows a literal '&' in report text.
SQL="SELECT o.id AS order_id, 'Order ' || o.id AS order_title, o.order_date,
  replace(c.name, '&', '&&') AS customer, c.city, c.country, p.name AS product, l.quantity,
  l.unit_price, l.discount, round(l.quantity * l.unit_price * (1 - l.discount), 2) AS amount
  FROM order_lines l JOIN orders o ON o.id = l.order_id JOIN customers c ON c.id = o.customer_id
  JOIN products p ON p.id = l.product_id ORDER BY o.id, l.line_no"
LINES="Lines=sqlite:$DB?sql=$SQL"
"$BXR" render "$REPORT" -o "$OUT/invoice.pdf" --data "$LINES" --locale en_US
"$BXR" render "$REPORT" -o "$OUT/invoice.txt" --data "$LINES" --locale en_US
echo "The invoice report is in $OUT/invoice.pdf and $OUT/invoice.txt"
