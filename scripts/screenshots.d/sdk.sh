#!/usr/bin/env bash
# The bxr-demo host program, and Qt Designer with the plugin's widget box groups and a report
# component on a form. Real windows on the X server, grabbed whole.
set -euo pipefail
cd "$(dirname "$0")/../.."
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

grab() {   # grab NAME: the whole screen, after the window had time to come up
  sleep "${2:-4}"
  import -window root "$OUT/$1-$BXR_LANG.png"
}

LANGUAGE=$BXR_LANG LC_ALL=C.UTF-8 "$BUILD_DIR/apps/bxr-demo/bxr-demo" "$BUILD_DIR/examples" &
demo=$!
grab bxr-demo
kill $demo 2>/dev/null || true

designer=$(command -v designer || true)
[ -n "$designer" ] || designer=/usr/lib/qt6/bin/designer
plugin="$BUILD_DIR/src/designer/plugin/libbxrdesignerplugin.so"
if [ -x "$designer" ] && [ -f "$plugin" ]; then
  mkdir -p "$work/plugins/designer"
  ln -s "$plugin" "$work/plugins/designer/"
  cat > "$work/form.ui" <<'UI'
<?xml version="1.0" encoding="UTF-8"?>
<ui version="4.0">
 <class>InvoiceForm</class>
 <widget class="QWidget" name="InvoiceForm">
  <property name="geometry"><rect><x>0</x><y>0</y><width>420</width><height>260</height></rect></property>
  <property name="windowTitle"><string>Invoice form</string></property>
  <widget class="TBxReportWidget" name="invoiceReport">
   <property name="geometry"><rect><x>30</x><y>30</y><width>40</width><height>40</height></rect></property>
  </widget>
  <widget class="TBxPrintDataWidget" name="customerTable">
   <property name="geometry"><rect><x>90</x><y>30</y><width>40</width><height>40</height></rect></property>
  </widget>
  <widget class="TBxNumberEdit" name="copies">
   <property name="geometry"><rect><x>30</x><y>100</y><width>120</width><height>24</height></rect></property>
  </widget>
 </widget>
 <customwidgets>
  <customwidget><class>TBxReportWidget</class><extends>QWidget</extends><header>designer/widgets/BxComponentWidget.h</header></customwidget>
  <customwidget><class>TBxPrintDataWidget</class><extends>QWidget</extends><header>designer/widgets/BxComponentWidget.h</header></customwidget>
  <customwidget><class>TBxNumberEdit</class><extends>QLineEdit</extends><header>controls/BxNumEd.h</header></customwidget>
 </customwidgets>
</ui>
UI
  QT_PLUGIN_PATH="$work/plugins" "$designer" "$work/form.ui" > "$work/designer.log" 2>&1 &
  qd=$!
  grab qt-designer 8
  kill $qd 2>/dev/null || true
fi
