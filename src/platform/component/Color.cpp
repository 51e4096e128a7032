/*
 * Converts colours between their integer value and text, through one table of identifiers that
 * serves both directions. Writing falls back to a decimal number when the table has no name for
 * the value, and reading accepts that number again, so unnamed colours survive a round trip.
 */
#include "platform/component/Color.h"

#include "platform/core/IdentTable.h"

#include <QStringList>

namespace Bxr {

namespace {

// clSilver and clLtGray share one value, as do clGray and clDkGray, so a number cannot tell which
// of the two names was meant.
const TIdentValue<TColor> kColorNames[] = {
    {"clBlack", clBlack},
    {"clMaroon", clMaroon},
    {"clGreen", clGreen},
    {"clOlive", clOlive},
    {"clNavy", clNavy},
    {"clPurple", clPurple},
    {"clTeal", clTeal},
    {"clGray", clGray},
    {"clSilver", clSilver},
    {"clRed", clRed},
    {"clLime", clLime},
    {"clYellow", clYellow},
    {"clBlue", clBlue},
    {"clFuchsia", clFuchsia},
    {"clAqua", clAqua},
    {"clWhite", clWhite},
    {"clNone", clNone},
    {"clDefault", clDefault},
    {"clScrollBar", clScrollBar},
    {"clBackground", clBackground},
    {"clActiveCaption", clActiveCaption},
    {"clInactiveCaption", clInactiveCaption},
    {"clMenu", clMenu},
    {"clWindow", clWindow},
    {"clWindowFrame", clWindowFrame},
    {"clMenuText", clMenuText},
    {"clWindowText", clWindowText},
    {"clCaptionText", clCaptionText},
    {"clActiveBorder", clActiveBorder},
    {"clInactiveBorder", clInactiveBorder},
    {"clAppWorkSpace", clAppWorkSpace},
    {"clHighlight", clHighlight},
    {"clHighlightText", clHighlightText},
    {"clBtnFace", clBtnFace},
    {"clBtnShadow", clBtnShadow},
    {"clGrayText", clGrayText},
    {"clBtnText", clBtnText},
    {"clInactiveCaptionText", clInactiveCaptionText},
    {"clBtnHighlight", clBtnHighlight},
    {"cl3DDkShadow", cl3DDkShadow},
    {"cl3DLight", cl3DLight},
    {"clInfoText", clInfoText},
    {"clInfoBk", clInfoBk},
    {"clLtGray", clLtGray},
    {"clDkGray", clDkGray},
};

}   // namespace

bool ColorToIdent(TColor color, QString& ident)
{
    return ValueToIdent(kColorNames, color, ident);
}

bool IdentToColor(const QString& ident, TColor& color)
{
    return IdentToValue(kColorNames, ident, color);
}

QString ColorToString(TColor color)
{
    QString ident;
    return ColorToIdent(color, ident) ? ident : QString::number(color);
}

bool StringToColor(const QString& s, TColor& color)
{
    if (IdentToColor(s, color)) {
        return true;
    }
    bool ok = false;
    const QString t = s.trimmed();
    // "$0000FF" is read as hexadecimal 255, which is clRed; without the "$" the text must be
    // decimal.
    const qint64 v = t.startsWith('$') ? t.mid(1).toLongLong(&ok, 16) : t.toLongLong(&ok, 10);
    // The range covers signed and unsigned 32-bit notation, because system colours are negative as
    // an int: "$80000005" and "-2147483643" both give clWindow.
    if (ok && v >= -2147483648LL && v <= 0xFFFFFFFFLL) {
        color = TColor(quint32(v));
        return true;
    }
    return false;
}

}   // namespace Bxr
