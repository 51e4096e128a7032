/*
 * Translates between the numeric device mode codes and Qt's page size, orientation and duplex
 * types, and between tray codes and PPD slot names. Paper and trays are looked up in constant
 * tables searched from the top, so row order settles the answer where a code or a size occurs
 * twice. TPrinter uses one direction to report its Qt printer as a TDevMode and the other to apply
 * one. Nothing is remembered between calls, so they can come in any order.
 */
#include "platform/printer/DevMode.h"

#include <QList>
#include <QPair>

namespace Bxr {

namespace {

// Where Qt's own numbering of the classic codes names a different sheet than the one the
// codes stand for (B4, folio and the C/D/E sheets), the sheet of the code wins.
const QList<QPair<int, QPageSize::PageSizeId>>& paperTable()
{
    // Several codes may share one size, and the reverse lookup returns the first of them. Tabloid
    // must therefore stay above 11X17, and A4 and A3 above their transverse rows: code 55 gives
    // A4, and A4 gives back 9.
    static const QList<QPair<int, QPageSize::PageSizeId>> table = {
        {DMPAPER_LETTER, QPageSize::Letter},
        {DMPAPER_LETTERSMALL, QPageSize::LetterSmall},
        {DMPAPER_TABLOID, QPageSize::Tabloid},
        {DMPAPER_LEDGER, QPageSize::Ledger},
        {DMPAPER_LEGAL, QPageSize::Legal},
        {DMPAPER_STATEMENT, QPageSize::Statement},
        {DMPAPER_EXECUTIVE, QPageSize::ExecutiveStandard},
        {DMPAPER_A3, QPageSize::A3},
        {DMPAPER_A4, QPageSize::A4},
        {DMPAPER_A4SMALL, QPageSize::A4Small},
        {DMPAPER_A5, QPageSize::A5},
        {DMPAPER_B4, QPageSize::B4},
        {DMPAPER_B5, QPageSize::JisB5},
        {DMPAPER_FOLIO, QPageSize::FanFoldGermanLegal},
        {DMPAPER_QUARTO, QPageSize::Quarto},
        {DMPAPER_10X14, QPageSize::Imperial10x14},
        {DMPAPER_11X17, QPageSize::Tabloid},
        {DMPAPER_NOTE, QPageSize::Note},
        {DMPAPER_ENV_9, QPageSize::Envelope9},
        {DMPAPER_ENV_10, QPageSize::Envelope10},
        {DMPAPER_ENV_11, QPageSize::Envelope11},
        {DMPAPER_ENV_12, QPageSize::Envelope12},
        {DMPAPER_ENV_14, QPageSize::Envelope14},
        {DMPAPER_CSHEET, QPageSize::AnsiC},
        {DMPAPER_DSHEET, QPageSize::AnsiD},
        {DMPAPER_ESHEET, QPageSize::AnsiE},
        {DMPAPER_A4_TRANSVERSE, QPageSize::A4},
        {DMPAPER_A2, QPageSize::A2},
        {DMPAPER_A3_TRANSVERSE, QPageSize::A3},
    };
    return table;
}

struct BinRow {
    int bin;
    const char* slot;
};

// The first name of a code is the one written; the others are read as synonyms.
const BinRow binTable[] = {
    {DMBIN_UPPER, "Upper"},
    {DMBIN_ONLYONE, "OnlyOne"},
    {DMBIN_LOWER, "Lower"},
    {DMBIN_MIDDLE, "Middle"},
    {DMBIN_MANUAL, "Manual"},
    {DMBIN_ENVELOPE, "Envelope"},
    {DMBIN_ENVMANUAL, "EnvManual"},
    {DMBIN_ENVMANUAL, "EnvelopeManual"},
    {DMBIN_AUTO, "Auto"},
    {DMBIN_AUTO, "AutoSelect"},
    {DMBIN_TRACTOR, "Tractor"},
    {DMBIN_SMALLFMT, "SmallFormat"},
    {DMBIN_LARGEFMT, "LargeFormat"},
    {DMBIN_LARGECAPACITY, "LargeCapacity"},
    {DMBIN_CASSETTE, "Cassette"},
    {DMBIN_FORMSOURCE, "FormSource"},
};

}   // namespace

// Compares the members as they stand, including those whose flag is not set in dmFields. A member
// added to the struct has to be added here too.
bool TDevMode::operator==(const TDevMode& o) const
{
    return dmFields == o.dmFields && dmOrientation == o.dmOrientation && dmPaperSize == o.dmPaperSize &&
        dmPaperLength == o.dmPaperLength && dmPaperWidth == o.dmPaperWidth && dmCopies == o.dmCopies &&
        dmDefaultSource == o.dmDefaultSource && dmDuplex == o.dmDuplex && dmCollate == o.dmCollate;
}

QPageSize DevModePageSize(int paperCode)
{
    for (const auto& row : paperTable())
        if (row.first == paperCode) return QPageSize(row.second);
    if (paperCode == DMPAPER_USER) return QPageSize();
    // Codes without a row fall back on Qt's own Windows numbering, which answers Custom for a code
    // it does not know.
    const QPageSize::PageSizeId id = QPageSize::id(paperCode);
    return id == QPageSize::Custom ? QPageSize() : QPageSize(id);
}

int DevModePaperCode(const QPageSize& size)
{
    if (!size.isValid()) return DMPAPER_USER;
    for (const auto& row : paperTable())
        if (row.second == size.id()) return row.first;
    // A custom size has no Windows code, and Qt gives 0 for standard sizes without one; both end
    // as DMPAPER_USER.
    const int code = size.id() == QPageSize::Custom ? 0 : size.windowsId();
    return code > 0 && code != DMPAPER_USER ? code : DMPAPER_USER;
}

QPageSize DevModeCustomPageSize(int width, int length)
{
    if (width <= 0 || length <= 0) return QPageSize();
    // 2100 by 2970 becomes 210 by 297 mm and is recognised as A4. With ExactMatch a sheet slightly
    // off a standard size keeps its own measurements.
    return QPageSize(QSizeF(width / 10.0, length / 10.0), QPageSize::Millimeter, QString(), QPageSize::ExactMatch);
}

QPageLayout::Orientation DevModeOrientation(int code)
{
    // Any code but landscape, 0 included, gives portrait.
    return code == DMORIENT_LANDSCAPE ? QPageLayout::Landscape : QPageLayout::Portrait;
}

int DevModeOrientationCode(QPageLayout::Orientation orientation)
{
    return orientation == QPageLayout::Landscape ? DMORIENT_LANDSCAPE : DMORIENT_PORTRAIT;
}

QPrinter::DuplexMode DevModeDuplex(int code, bool* ok)
{
    // An unknown code also returns DuplexNone, so only this flag tells it from a real simplex
    // request; SetDevMode leaves the duplex setting alone when it is false.
    if (ok) *ok = code >= DMDUP_SIMPLEX && code <= DMDUP_HORIZONTAL;
    switch (code) {
    case DMDUP_VERTICAL: return QPrinter::DuplexLongSide;
    case DMDUP_HORIZONTAL: return QPrinter::DuplexShortSide;
    default: return QPrinter::DuplexNone;
    }
}

int DevModeDuplexCode(QPrinter::DuplexMode mode, QPageLayout::Orientation orientation)
{
    switch (mode) {
    case QPrinter::DuplexLongSide: return DMDUP_VERTICAL;
    case QPrinter::DuplexShortSide: return DMDUP_HORIZONTAL;
    // Automatic duplex binds on the long edge of the sheet as it is read.
    case QPrinter::DuplexAuto: return orientation == QPageLayout::Landscape ? DMDUP_HORIZONTAL : DMDUP_VERTICAL;
    default: return DMDUP_SIMPLEX;
    }
}

int DevModeBinCode(const QByteArray& inputSlot)
{
    for (const BinRow& row : binTable)
        if (inputSlot.compare(row.slot, Qt::CaseInsensitive) == 0) return row.bin;
    // No DMBIN code is 0, so TPrinter can skip such slots and use 0 for the queue's default tray.
    return 0;
}

QByteArray DevModeInputSlot(int bin)
{
    // The first match wins: 7 gives "Auto", not "AutoSelect", and 1 gives "Upper", since
    // DMBIN_ONLYONE has the same value.
    for (const BinRow& row : binTable)
        if (row.bin == bin) return row.slot;
    return QByteArray();
}

}   // namespace Bxr
