/*
 * Translates between a stored page set-up and a printer's device mode, and measures the current
 * page in screen pixels. Capture reads the global printer into the fields; apply reads a given
 * printer's mode, changes the chosen fields and writes it back, both through the same code tables.
 * The measures mix live device values with the margins, so new paper or orientation shows in them
 * only after being applied to the global printer.
 */
#include "print/PrinterSettings.h"

#include "platform/graphics/Screen.h"
#include "platform/printer/Printer.h"
#include "print/AssignEnums.h"
#include "print/PrintTexts.h"

#include <QFileInfo>

namespace Bxr {

// Rows follow the TBxrPaperSize ordinals, so psA4 (11) finds 2100 x 2970; the zero row belongs to
// psDefault, which has no size of its own.
const std::array<std::array<int, 2>, 30> constBxrPaperSizeMetrics = {{
    {0, 0},       {2159, 2794}, {2159, 2794}, {2794, 4318}, {4318, 2794}, {2159, 3556}, {1397, 2159}, {1905, 2540},
    {4200, 5940}, {2970, 4200}, {4200, 2970}, {2100, 2970}, {2100, 2970}, {2970, 2100}, {1480, 2100}, {2500, 3540},
    {1820, 2570}, {2159, 3302}, {2150, 2750}, {2540, 3556}, {2794, 4318}, {2159, 2790}, {984, 2254},  {1048, 2413},
    {1143, 2635}, {1016, 2794}, {1270, 2921}, {1000, 1000}, {1000, 1000}, {1000, 1000},
}};

// The index is the paper ordinal: psA4 (11) gives code 9. Capture searches the same table
// backwards, so each code must stay at its ordinal's position.
const std::array<int, 31> constBxrPaperTranslate = {
    0, 1, 2, 3, 4, 5, 6, 7, 66, 8, 67, 9, 10, 55, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 256,
};

// sbFirst and sbUpper share code 1, so a captured code 1 comes back as sbFirst.
const std::array<int, 14> constBxrBinTranslate = {1, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 14, 15};

QString GetPaperSizeName(int Shift, TBxrPaperSize Size)
{
    return GetString(Shift, sBxrPaperSizeNameBase + int(Size));
}

QString GetBinName(int Shift, TBxrBin Bin)
{
    return GetString(Shift, sBxrBinNameBase + int(Bin));
}

TBxrPrinter::TBxrPrinter(QObject* parent) : TPersistent(parent), m_margins(new TBxrPageMargins(this)) {}

void TBxrPrinter::Assign(const TPersistent* source)
{
    AssignWithEnums(this, source);
    // PaperSize is copied again after the sizes; it must not overwrite them with the table's.
    if (auto* other = qobject_cast<const TBxrPrinter*>(source)) {
        // A captured A4 of 2099 x 2970 would otherwise come out as the table's 2100 x 2970.
        m_paperSizeWidth = other->m_paperSizeWidth;
        m_paperSizeHeight = other->m_paperSizeHeight;
    }
}

void TBxrPrinter::SetMargins(TBxrPageMargins* v)
{
    if (v) {
        m_margins->Assign(v);
    }
}

void TBxrPrinter::SetPaperSize(TBxrPaperSize v)
{
    if (v == m_paperSize) {
        return;
    }
    // psCustom (30) lies past the table's last row (29), so this test also keeps the index in
    // range.
    if (v != psCustom) {
        m_paperSizeWidth = constBxrPaperSizeMetrics[v][0];
        m_paperSizeHeight = constBxrPaperSizeMetrics[v][1];
    }
    m_paperSize = v;
}

// ---- page measures ---------------------------------------------------------------------------

int TBxrPrinter::GetScreenPPI()
{
    return Screen()->PixelsPerInch();
}

// Screen PPI × value ÷ ppi, multiplication first, truncated toward zero.
static int toScreen(int value, int ppi)
{
    // At 96 PPI, 4960 dots at 600 dpi give 96 * 4960 / 600 = 793. The product is taken in 64 bits
    // so that it cannot overflow an int, and a zero resolution yields 0.
    return ppi == 0 ? 0 : int(qint64(TBxrPrinter::GetScreenPPI()) * value / ppi);
}

// A margin in tenths of a millimetre, in screen pixels.
static int marginToScreen(int value)
{
    // An inch is 254 tenths of a millimetre, so the margin is treated as a length at 254 ppi: 100
    // gives 37 pixels at 96 PPI.
    return toScreen(value, 254);
}

static int deviceCaps(int index)
{
    return Printer()->GetDeviceCaps(index);
}

int TBxrPrinter::GetPixelsPerInchX() const
{
    return deviceCaps(LOGPIXELSX);
}
int TBxrPrinter::GetPixelsPerInchY() const
{
    return deviceCaps(LOGPIXELSY);
}

int TBxrPrinter::GetPageWidth() const
{
    return toScreen(deviceCaps(PHYSICALWIDTH), GetPixelsPerInchX());
}
int TBxrPrinter::GetPageHeight() const
{
    return toScreen(deviceCaps(PHYSICALHEIGHT), GetPixelsPerInchY());
}

int TBxrPrinter::GetPageOffsetLeft() const
{
    const int v = m_margins->ByDefault() ? toScreen(deviceCaps(PHYSICALOFFSETX), GetPixelsPerInchX())
                                         : marginToScreen(m_margins->Left());
    return qMax(0, v);
}

int TBxrPrinter::GetPageOffsetTop() const
{
    const int v = m_margins->ByDefault() ? toScreen(deviceCaps(PHYSICALOFFSETY), GetPixelsPerInchY())
                                         : marginToScreen(m_margins->Top());
    return qMax(0, v);
}

// The strip beyond the printable area; a user margin narrower than the strip is widened to it.
static int farOffset(int rest, const TBxrPageMargins* margins, int userMargin)
{
    if (margins->ByDefault()) {
        return qMax(0, rest);
    }
    const int m = marginToScreen(userMargin);
    return qMax(0, rest > m ? rest : m);
}

int TBxrPrinter::GetPageOffsetRight() const
{
    // With a page 816 pixels wide, 768 of them printable, a left offset of 24 leaves a rest of 24;
    // a left margin of 96 pixels makes it -48, and the right margin then decides.
    const int rest = GetPageWidth() - GetPageOffsetLeft() - toScreen(deviceCaps(HORZRES), GetPixelsPerInchX());
    return farOffset(rest, m_margins, m_margins->Right());
}

int TBxrPrinter::GetPageOffsetBottom() const
{
    const int rest = GetPageHeight() - GetPageOffsetTop() - toScreen(deviceCaps(VERTRES), GetPixelsPerInchY());
    return farOffset(rest, m_margins, m_margins->Bottom());
}

// ---- capture and apply -----------------------------------------------------------------------

static TBxrPaperSize paperOfCode(int code)
{
    for (int i = 0; i < int(constBxrPaperTranslate.size()); ++i) {
        if (constBxrPaperTranslate[i] == code) {
            return TBxrPaperSize(i);
        }
    }
    // An unknown code becomes psDefault, which SetPrinterSettings does not write, so the printer
    // keeps its own paper.
    return psDefault;
}

static TBxrBin binOfCode(int code)
{
    for (int i = 0; i < int(constBxrBinTranslate.size()); ++i) {
        if (constBxrBinTranslate[i] == code) {
            return TBxrBin(i + 1);
        }
    }
    return sbFirst;
}

// Tenths of a millimetre of a device length at ppi.
static int toTenthMM(int value, int ppi)
{
    return ppi == 0 ? 0 : int(qint64(value) * 254 / ppi);
}

void TBxrPrinter::GetPrinterSettings()
{
    TPrinter* printer = Printer();
    if (!printer) {
        return;
    }
    TDevMode dm;
    printer->GetPrinter(m_device, m_driver, m_port, dm);
    m_driver = QFileInfo(m_driver).fileName().left(63);

    m_paperSize = dm.Has(DM_PAPERSIZE) ? paperOfCode(dm.dmPaperSize) : psDefault;
    const bool landscape = dm.Has(DM_ORIENTATION) && dm.dmOrientation == DMORIENT_LANDSCAPE;
    // The sheet as fed, in tenths of a millimetre, so that a custom size is written back as it was.
    if (dm.Has(DM_PAPERWIDTH | DM_PAPERLENGTH) && dm.dmPaperWidth > 0 && dm.dmPaperLength > 0) {
        m_paperSizeWidth = dm.dmPaperWidth;
        m_paperSizeHeight = dm.dmPaperLength;
    } else {
        // The device reports the page as turned, so landscape swaps the sides back to the sheet as
        // fed.
        const int w = toTenthMM(deviceCaps(PHYSICALWIDTH), GetPixelsPerInchX());
        const int h = toTenthMM(deviceCaps(PHYSICALHEIGHT), GetPixelsPerInchY());
        m_paperSizeWidth = landscape ? h : w;
        m_paperSizeHeight = landscape ? w : h;
    }
    // Only left and top are recorded; ByDefault stays set, so the page offsets still come from the
    // device.
    if (m_margins->ByDefault()) {
        m_margins->SetLeft(toTenthMM(deviceCaps(PHYSICALOFFSETX), GetPixelsPerInchX()));
        m_margins->SetTop(toTenthMM(deviceCaps(PHYSICALOFFSETY), GetPixelsPerInchY()));
    }
    m_outputBin = dm.Has(DM_DEFAULTSOURCE) ? binOfCode(dm.dmDefaultSource) : sbFirst;
    m_orientation = landscape ? spoLandscape : spoPortrait;
    if (dm.Has(DM_DUPLEX)) {
        m_duplex = TBxrDuplex(dm.dmDuplex & 0xFF);
    }
}

void TBxrPrinter::SetPrinterSettings(TPrinter* printer)
{
    // Starts from the printer's current mode, so that fields not changed below are written back as
    // they were read.
    TDevMode dm;
    printer->GetPrinter(m_device, m_driver, m_port, dm);
    // A custom size raises its own field flags and is written even when the mode did not list
    // them; the other settings change only when listed.
    if (m_paperSize == psCustom) {
        dm.dmPaperWidth = qint16(m_paperSizeWidth);
        dm.dmPaperLength = qint16(m_paperSizeHeight);
        dm.dmFields |= DM_PAPERWIDTH | DM_PAPERLENGTH;
    } else if (m_paperSize != psDefault && dm.Has(DM_PAPERSIZE)) {
        dm.dmPaperSize = qint16(constBxrPaperTranslate[m_paperSize]);
    }
    // sbDefault has no entry in the bin table and would give index -1.
    if (m_outputBin != sbDefault && dm.Has(DM_DEFAULTSOURCE)) {
        dm.dmDefaultSource = qint16(constBxrBinTranslate[m_outputBin - 1]);
    }
    if (m_orientation != spoDefault && dm.Has(DM_ORIENTATION)) {
        dm.dmOrientation = m_orientation == spoPortrait ? DMORIENT_PORTRAIT : DMORIENT_LANDSCAPE;
    }
    if (m_duplex != sdDefault && dm.Has(DM_DUPLEX)) {
        dm.dmDuplex = qint16(m_duplex);
    }
    printer->SetPrinter(m_device, m_driver, m_port, dm);
}

}   // namespace Bxr
