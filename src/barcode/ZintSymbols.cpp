#include "barcode/ZintSymbols.h"

#include <QByteArray>
#include <algorithm>
#include <memory>
#include <zint.h>

namespace Bxr {

namespace {

struct ZintDelete {
    void operator()(zint_symbol* s) const { ZBarcode_Delete(s); }
};

bool AllDigits(const QString& s)
{
    for (QChar c : s) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) {
            return false;
        }
    }
    return !s.isEmpty();
}

// The zint symbology for the kind and text, or 0 with a reason. EAN and UPC texts are checked
// here: zint reads any short digit string as some other EAN variant (an add-on, a padded
// EAN-13).
int Symbology(TBarCodeType type, const QString& text, QString& error)
{
    const int n = int(text.size());
    const auto digits = [&](int from, int to) { return AllDigits(text) && n >= from && n <= to; };
    switch (type) {
    case bcQRCode: return BARCODE_QRCODE;
    case bcDataMatrix: return BARCODE_DATAMATRIX;
    case bcPDF417: return BARCODE_PDF417;
    case bcCode128: return BARCODE_CODE128;
    case bcGS1_128: return BARCODE_GS1_128;
    case bcAztec: return BARCODE_AZTEC;
    case bcEAN13:
        if (digits(12, 13)) {
            return n == 13 ? BARCODE_EANX_CHK : BARCODE_EANX;
        }
        error = QStringLiteral("EAN-13 takes 12 or 13 digits");
        return 0;
    case bcEAN8:
        if (digits(7, 8)) {
            return n == 8 ? BARCODE_EANX_CHK : BARCODE_EANX;
        }
        error = QStringLiteral("EAN-8 takes 7 or 8 digits");
        return 0;
    case bcUPCE:
        if (digits(6, 8)) {
            return n == 8 ? BARCODE_UPCE_CHK : BARCODE_UPCE;
        }
        error = QStringLiteral("UPC-E takes 6 to 8 digits");
        return 0;
    default: error = QStringLiteral("not a libzint symbology"); return 0;
    }
}

// Error correction through option_1: QR Code L M Q H, Aztec 10 23 36 50 %, PDF417 levels.
int ErrorOption(int symbology, TBarCodeErrorLevel level)
{
    if (level == BxBarCodeTypes::elAuto) {
        return -1;
    }
    const int step = int(level);   // 1 .. 4
    switch (symbology) {
    case BARCODE_QRCODE:
    case BARCODE_AZTEC: return step;
    case BARCODE_PDF417: return step * 2 - 1;   // 1, 3, 5, 7 of 0 .. 8
    default: return -1;
    }
}

}   // namespace

bool IsZintBarCode(TBarCodeType type)
{
    return type >= bcQRCode && type <= bcAztec;
}

TZintSymbol EncodeZintSymbol(TBarCodeType type, const QString& text, const TZintOptions& options)
{
    TZintSymbol out;
    if (text.isEmpty()) {
        out.Error = QStringLiteral("empty code text");
        return out;
    }
    const int symbology = Symbology(type, text, out.Error);
    if (symbology == 0) {
        return out;
    }
    out.Error.clear();
    std::unique_ptr<zint_symbol, ZintDelete> s(ZBarcode_Create());
    if (!s) {
        out.Error = QStringLiteral("out of memory");
        return out;
    }
    s->symbology = symbology;
    s->input_mode = UNICODE_MODE;
    if (symbology == BARCODE_GS1_128) {
        // "(01)..." as printed under the bars, or "[01]..."
        s->input_mode = text.startsWith(QLatin1Char('(')) ? GS1_MODE | GS1PARENS_MODE : GS1_MODE;
    }
    s->output_options = options.QuietZone ? BARCODE_QUIET_ZONES : BARCODE_NO_QUIET_ZONES;
    s->show_hrt = options.ShowText ? 1 : 0;
    const int ec = ErrorOption(symbology, options.ErrorLevel);
    if (ec >= 0) {
        s->option_1 = ec;
    }
    const QByteArray utf8 = text.toUtf8();
    // Warnings (an ECI added for UTF-8 text) still give a good symbol.
    int rc = ZBarcode_Encode(s.get(), reinterpret_cast<const unsigned char*>(utf8.constData()), int(utf8.size()));
    if (rc < ZINT_ERROR) {
        rc = ZBarcode_Buffer_Vector(s.get(), 0);
    }
    if (rc >= ZINT_ERROR || !s->vector) {
        out.Error = QString::fromUtf8(s->errtxt);
        if (out.Error.isEmpty()) {
            out.Error = QStringLiteral("libzint error %1").arg(rc);
        }
        return out;
    }
    // The vector output has two units to a module.
    constexpr double unit = 2.0;
    out.Linear = s->rows == 1;
    out.Width = s->vector->width / unit;
    for (const zint_vector_rect* r = s->vector->rectangles; r; r = r->next) {
        if (r->colour != -1 && r->colour != 7) {
            continue;   // only the dark modules
        }
        out.Bars.append(QRectF(r->x / unit, r->y / unit, r->width / unit, r->height / unit));
    }
    // Linear codes: the main bars are symbol->height modules tall; 2D codes: the whole symbol.
    out.Height = out.Linear ? double(s->height) : s->vector->height / unit;
    if (out.Linear && options.ShowText) {
        for (const zint_vector_string* t = s->vector->strings; t; t = t->next) {
            out.Texts.append(
                {t->x / unit, t->halign, QString::fromUtf8(reinterpret_cast<const char*>(t->text), t->length)});
        }
    }
    return out;
}

int ZintModuleSize(const TZintSymbol& symbol, const TZintPlacement& place)
{
    if (!symbol.Valid() || symbol.Width <= 0) {
        return std::max(1, place.MinModule);
    }
    const double along = place.Vertical ? place.Height : place.Width;
    const double across = place.Vertical ? place.Width : place.Height;
    double fit = along / symbol.Width;
    if (!symbol.Linear && symbol.Height > 0) {
        fit = std::min(fit, across / symbol.Height);
    }
    return std::max({1, place.MinModule, int(std::floor(fit))});
}

}   // namespace Bxr
