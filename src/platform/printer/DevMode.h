#pragma once
// The device mode of a printer: the classic DEVMODE fields the report settings read and write,
// and their mapping onto Qt's page size, orientation, duplex and paper source.
//
// A member is meaningful only when its DM_ flag is in dmFields. Paper width and length are in
// tenths of a millimetre and describe the sheet as fed (portrait), whatever the orientation.

#include "platform/core/BxrGlobal.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QtGlobal>

namespace Bxr {

constexpr quint32 DM_ORIENTATION = 0x1;
constexpr quint32 DM_PAPERSIZE = 0x2;
constexpr quint32 DM_PAPERLENGTH = 0x4;
constexpr quint32 DM_PAPERWIDTH = 0x8;
constexpr quint32 DM_COPIES = 0x100;
constexpr quint32 DM_DEFAULTSOURCE = 0x200;
constexpr quint32 DM_DUPLEX = 0x1000;
constexpr quint32 DM_COLLATE = 0x8000;

constexpr qint16 DMORIENT_PORTRAIT = 1;
constexpr qint16 DMORIENT_LANDSCAPE = 2;

constexpr qint16 DMDUP_SIMPLEX = 1;
constexpr qint16 DMDUP_VERTICAL = 2;   // long-edge binding
constexpr qint16 DMDUP_HORIZONTAL = 3;   // short-edge binding

constexpr qint16 DMCOLLATE_FALSE = 0;
constexpr qint16 DMCOLLATE_TRUE = 1;

constexpr qint16 DMPAPER_LETTER = 1;
constexpr qint16 DMPAPER_LETTERSMALL = 2;
constexpr qint16 DMPAPER_TABLOID = 3;
constexpr qint16 DMPAPER_LEDGER = 4;
constexpr qint16 DMPAPER_LEGAL = 5;
constexpr qint16 DMPAPER_STATEMENT = 6;
constexpr qint16 DMPAPER_EXECUTIVE = 7;
constexpr qint16 DMPAPER_A3 = 8;
constexpr qint16 DMPAPER_A4 = 9;
constexpr qint16 DMPAPER_A4SMALL = 10;
constexpr qint16 DMPAPER_A5 = 11;
constexpr qint16 DMPAPER_B4 = 12;
constexpr qint16 DMPAPER_B5 = 13;
constexpr qint16 DMPAPER_FOLIO = 14;
constexpr qint16 DMPAPER_QUARTO = 15;
constexpr qint16 DMPAPER_10X14 = 16;
constexpr qint16 DMPAPER_11X17 = 17;
constexpr qint16 DMPAPER_NOTE = 18;
constexpr qint16 DMPAPER_ENV_9 = 19;
constexpr qint16 DMPAPER_ENV_10 = 20;
constexpr qint16 DMPAPER_ENV_11 = 21;
constexpr qint16 DMPAPER_ENV_12 = 22;
constexpr qint16 DMPAPER_ENV_14 = 23;
constexpr qint16 DMPAPER_CSHEET = 24;
constexpr qint16 DMPAPER_DSHEET = 25;
constexpr qint16 DMPAPER_ESHEET = 26;
constexpr qint16 DMPAPER_A4_TRANSVERSE = 55;
constexpr qint16 DMPAPER_A2 = 66;
constexpr qint16 DMPAPER_A3_TRANSVERSE = 67;
constexpr qint16 DMPAPER_USER = 256;

constexpr qint16 DMBIN_UPPER = 1;
constexpr qint16 DMBIN_ONLYONE = 1;
constexpr qint16 DMBIN_LOWER = 2;
constexpr qint16 DMBIN_MIDDLE = 3;
constexpr qint16 DMBIN_MANUAL = 4;
constexpr qint16 DMBIN_ENVELOPE = 5;
constexpr qint16 DMBIN_ENVMANUAL = 6;
constexpr qint16 DMBIN_AUTO = 7;
constexpr qint16 DMBIN_TRACTOR = 8;
constexpr qint16 DMBIN_SMALLFMT = 9;
constexpr qint16 DMBIN_LARGEFMT = 10;
constexpr qint16 DMBIN_LARGECAPACITY = 11;
constexpr qint16 DMBIN_CASSETTE = 14;
constexpr qint16 DMBIN_FORMSOURCE = 15;

struct BXR_EXPORT TDevMode {
    quint32 dmFields = 0;
    qint16 dmOrientation = 0;
    qint16 dmPaperSize = 0;
    qint16 dmPaperLength = 0;
    qint16 dmPaperWidth = 0;
    qint16 dmCopies = 0;
    qint16 dmDefaultSource = 0;
    qint16 dmDuplex = 0;
    qint16 dmCollate = 0;

    bool Has(quint32 field) const { return (dmFields & field) == field; }
    bool operator==(const TDevMode& o) const;
    bool operator!=(const TDevMode& o) const { return !(*this == o); }
};

// The paper of a DMPAPER code; an invalid QPageSize for DMPAPER_USER and unknown codes.
BXR_EXPORT QPageSize DevModePageSize(int paperCode);
// The DMPAPER code of a page size, DMPAPER_USER when none fits.
BXR_EXPORT int DevModePaperCode(const QPageSize& size);
// A sheet of width × length tenths of a millimetre (portrait); a standard size when it is one.
BXR_EXPORT QPageSize DevModeCustomPageSize(int width, int length);

BXR_EXPORT QPageLayout::Orientation DevModeOrientation(int code);
BXR_EXPORT int DevModeOrientationCode(QPageLayout::Orientation orientation);

// 0 for a code that names no duplex mode.
BXR_EXPORT QPrinter::DuplexMode DevModeDuplex(int code, bool* ok = nullptr);
BXR_EXPORT int DevModeDuplexCode(QPrinter::DuplexMode mode, QPageLayout::Orientation orientation);

// Trays: the DMBIN code of a PPD InputSlot name (0 when it names no classic tray) and the PPD
// name of a DMBIN code (empty for an unknown code).
BXR_EXPORT int DevModeBinCode(const QByteArray& inputSlot);
BXR_EXPORT QByteArray DevModeInputSlot(int bin);

}   // namespace Bxr
