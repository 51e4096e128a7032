#!/usr/bin/env bash
# The bxr-demo host program, and Qt Designer with the plugin: its two widget box groups beside a
# form that holds the invoice report (qt-designer), the task menu of the report on the form
# (qt-designer-taskmenu) and the report designer that "Design report..." opens on it
# (qt-designer-design). Qt Designer is driven with xdotool, as a user would with mouse and keys.
set -euo pipefail
cd "$(dirname "$0")/../.."
if ! command -v xdotool > /dev/null; then
  echo "sdk.sh: xdotool drives Qt Designer for these screenshots; install it (apt-get install xdotool)" >&2
  exit 1
fi
work=$(mktemp -d)
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2> /dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT

# The first visible top-level window of the process, once it is up.
window_of() {
  local id=""
  for _ in $(seq 100); do
    id=$(xdotool search --onlyvisible --pid "$1" 2> /dev/null | head -1 || true)
    [ -n "$id" ] && break
    sleep 0.2
  done
  [ -n "$id" ] || { echo "sdk.sh: no window of process $1 came up" >&2; return 1; }
  echo "$id"
}

# A visible window of the process other than the one given (a dialog it opened).
other_window_of() {
  local id=""
  for _ in $(seq 100); do
    id=$(xdotool search --onlyvisible --pid "$1" 2> /dev/null | grep -vx "$2" | head -1 || true)
    [ -n "$id" ] && break
    sleep 0.2
  done
  [ -n "$id" ] || { echo "sdk.sh: the window that $1 should have opened did not come up" >&2; return 1; }
  echo "$id"
}

shot() {   # shot NAME [WINDOW]: a window, or the whole screen, after it had time to paint
  sleep "${SETTLE:-1.5}"
  import -window "${2:-root}" "$OUT/$1-$BXR_LANG.png"
  echo "$OUT/$1-$BXR_LANG.png"
}

# -- bxr-demo, in the language of its components --
"$BUILD_DIR/apps/bxr-demo/bxr-demo" --lang "$BXR_LANG" "$BUILD_DIR/examples" &
demo=$!
pids+=("$demo")
shot bxr-demo "$(window_of $demo)"
kill $demo

# -- Qt Designer --
designer=$(command -v designer || true)
[ -n "$designer" ] || designer=/usr/lib/qt6/bin/designer
plugin="$BUILD_DIR/src/designer/plugin/libbxrdesignerplugin.so"
if [ ! -x "$designer" ] || [ ! -f "$plugin" ]; then
  echo "sdk.sh: Qt Designer ($designer) or the plugin ($plugin) is missing: no Qt Designer screenshots" >&2
  exit 1
fi
mkdir -p "$work/plugins/designer" "$work/config"
ln -s "$plugin" "$work/plugins/designer/"

# The form: the invoice report (its layout in the .ui file, in the language of the screenshot;
# the data set is the program's, so the form names none), a table printout and a number edit.
case $BXR_LANG in
  ru) lang_id=lnRussian ;; uk) lang_id=lnUkrainian ;; de) lang_id=lnGerman ;; fr) lang_id=lnFrench ;; *) lang_id=lnEnglish ;;
esac
"$BUILD_DIR/apps/bxr/bxr" convert "$BUILD_DIR/examples/reports/invoice.bxr" "$work/invoice.txt"
sed -i -e "s/^  Language.LanguageID = .*/  Language.LanguageID = $lang_id/" -e '/^  DataSet = /d' "$work/invoice.txt"
python3 - "$work/invoice.txt" > "$work/form.ui" << 'PY'
import sys
from xml.sax.saxutils import escape
report = escape(open(sys.argv[1], encoding="utf-8").read())
print(f"""<?xml version="1.0" encoding="UTF-8"?>
<ui version="4.0">
 <class>InvoiceForm</class>
 <widget class="QWidget" name="InvoiceForm">
  <property name="geometry"><rect><x>0</x><y>0</y><width>420</width><height>260</height></rect></property>
  <property name="windowTitle"><string>Invoice form</string></property>
  <widget class="Bxr::TBxReportWidget" name="invoiceReport">
   <property name="geometry"><rect><x>30</x><y>30</y><width>40</width><height>40</height></rect></property>
   <property name="ComponentText" stdset="0"><string notr="true">{report}</string></property>
  </widget>
  <widget class="Bxr::TBxPrintDataWidget" name="customerTable">
   <property name="geometry"><rect><x>90</x><y>30</y><width>40</width><height>40</height></rect></property>
  </widget>
  <widget class="Bxr::TBxNumberEdit" name="copies">
   <property name="geometry"><rect><x>30</x><y>100</y><width>120</width><height>24</height></rect></property>
  </widget>
 </widget>
 <customwidgets>
  <customwidget><class>Bxr::TBxReportWidget</class><extends>QWidget</extends><header>bxr/designer/widgets/ComponentWidget.h</header></customwidget>
  <customwidget><class>Bxr::TBxPrintDataWidget</class><extends>QWidget</extends><header>bxr/designer/widgets/ComponentWidget.h</header></customwidget>
  <customwidget><class>Bxr::TBxNumberEdit</class><extends>QLineEdit</extends><header>bxr/controls/NumberEdit.h</header></customwidget>
 </customwidgets>
</ui>""")
PY

# A fresh configuration, so that the docks and the form sit where Qt Designer first puts them.
XDG_CONFIG_HOME="$work/config" QT_PLUGIN_PATH="$work/plugins" "$designer" "$work/form.ui" > "$work/designer.log" 2>&1 &
qd=$!
pids+=("$qd")
main=$(window_of $qd)
xdotool windowmove "$main" 0 0 windowsize "$main" 1600 1000
sleep 2
# Where Qt Designer first puts its parts on a 1600 x 1000 window: the report sits at (30, 30)
# on the form; the property editor's filter, and its column divider.
report_x=317 report_y=134
widget_box_x=110 widget_box_y=600
property_filter_x=1293 property_filter_y=386
property_divider_x=1238 property_divider_y=435

# The report selected, its language in the property editor (the column of names widened to
# show them whole), the widget box scrolled to its end, where the plugin's groups are.
xdotool mousemove $report_x $report_y click 1
xdotool mousemove $property_filter_x $property_filter_y click 1 type Language
xdotool mousemove $property_divider_x $property_divider_y mousedown 1 mousemove_relative 60 0 mouseup 1
xdotool mousemove $widget_box_x $widget_box_y click --repeat 60 --delay 10 5
shot qt-designer

# The task menu of the report.
xdotool mousemove $report_x $report_y click 3
shot qt-designer-taskmenu

# "Design report...", the third entry, chosen with the keyboard.
xdotool key Down Down Down Return
other_window_of $qd "$main" > /dev/null
SETTLE=3 shot qt-designer-design
