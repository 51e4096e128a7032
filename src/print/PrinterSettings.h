#pragma once
// The page set-up a component is designed for (paper, orientation, source, duplex, margins),
// written into the global printer's device mode before a run and captured from it to be put
// back afterwards; and the page measures of the current printer in screen pixels.
//
// Units: paper width and height and the four margins are tenths of a millimetre; every page
// measure returned here is in screen pixels (GetScreenPPI).

#include "platform/component/Component.h"
#include "platform/core/BxrGlobal.h"

#include <QString>
#include <array>

namespace Bxr {

class TPrinter;

class BXR_EXPORT TBxrPageMargins : public TPersistent {
    Q_OBJECT
    Q_PROPERTY(bool ByDefault READ ByDefault WRITE SetByDefault)
    Q_PROPERTY(int Left READ Left WRITE SetLeft)
    Q_PROPERTY(int Top READ Top WRITE SetTop)
    Q_PROPERTY(int Right READ Right WRITE SetRight)
    Q_PROPERTY(int Bottom READ Bottom WRITE SetBottom)

public:
    explicit TBxrPageMargins(QObject* parent = nullptr) : TPersistent(parent) {}
    // True: the offsets are the printer's unprintable strips and the four values are ignored.
    bool ByDefault() const { return m_byDefault; }
    void SetByDefault(bool v) { m_byDefault = v; }
    int Left() const { return m_left; }
    void SetLeft(int v) { m_left = v; }
    int Top() const { return m_top; }
    void SetTop(int v) { m_top = v; }
    int Right() const { return m_right; }
    void SetRight(int v) { m_right = v; }
    int Bottom() const { return m_bottom; }
    void SetBottom(int v) { m_bottom = v; }

private:
    bool m_byDefault = true;
    int m_left = 0;
    int m_top = 0;
    int m_right = 0;
    int m_bottom = 0;
};

class BXR_EXPORT TBxrPrinter : public TPersistent {
    Q_OBJECT
public:
    enum TBxrPaperSize {
        psDefault,
        psLetter,
        psLetterSmall,
        psTabloid,
        psLedger,
        psLegal,
        psStatement,
        psExecutive,
        psA2,
        psA3,
        psA3Transverse,
        psA4,
        psA4Small,
        psA4Transverse,
        psA5,
        psB4,
        psB5,
        psFolio,
        psQuarto,
        psQr10X14,
        psQr11X17,
        psNote,
        psEnv9,
        psEnv10,
        psEnv11,
        psEnv12,
        psEnv14,
        psCSheet,
        psDSheet,
        psESheet,
        psCustom
    };
    Q_ENUM(TBxrPaperSize)
    enum TBxrBin {
        sbDefault,
        sbFirst,
        sbUpper,
        sbLower,
        sbMiddle,
        sbManual,
        sbEnvelope,
        sbEnvManual,
        sbAuto,
        sbTractor,
        sbSmallFormat,
        sbLargeFormat,
        sbLargeCapacity,
        sbCassette,
        sbLast
    };
    Q_ENUM(TBxrBin)
    enum TBxrPrinterOrientation { spoDefault, spoPortrait, spoLandscape };
    Q_ENUM(TBxrPrinterOrientation)
    enum TBxrDuplex { sdDefault, sdNone, sdHorizontal, sdVertical };
    Q_ENUM(TBxrDuplex)

private:
    Q_PROPERTY(int PrinterIndex READ PrinterIndex WRITE SetPrinterIndex)
    Q_PROPERTY(TBxrPageMargins* Margins READ Margins WRITE SetMargins)
    Q_PROPERTY(TBxrPaperSize PaperSize READ PaperSize WRITE SetPaperSize)
    Q_PROPERTY(int PaperSizeWidth READ PaperSizeWidth WRITE SetPaperSizeWidth)
    Q_PROPERTY(int PaperSizeHeight READ PaperSizeHeight WRITE SetPaperSizeHeight)
    Q_PROPERTY(TBxrPrinterOrientation Orientation READ Orientation WRITE SetOrientation)
    Q_PROPERTY(TBxrBin OutputBin READ OutputBin WRITE SetOutputBin)
    Q_PROPERTY(TBxrDuplex Duplex READ Duplex WRITE SetDuplex)

public:
    explicit TBxrPrinter(QObject* parent = nullptr);
    // Copies the published settings, margins included; not the printer names.
    void Assign(const TPersistent* source) override;

    int PrinterIndex() const { return m_printerIndex; }
    void SetPrinterIndex(int v) { m_printerIndex = v; }
    TBxrPageMargins* Margins() const { return m_margins; }
    void SetMargins(TBxrPageMargins* v);   // copies all five values
    TBxrPaperSize PaperSize() const { return m_paperSize; }
    // A new size takes its width and height from the table (psCustom keeps the current ones);
    // setting the current size again changes nothing.
    void SetPaperSize(TBxrPaperSize v);
    int PaperSizeWidth() const { return m_paperSizeWidth; }
    void SetPaperSizeWidth(int v) { m_paperSizeWidth = v; }
    int PaperSizeHeight() const { return m_paperSizeHeight; }
    void SetPaperSizeHeight(int v) { m_paperSizeHeight = v; }
    TBxrPrinterOrientation Orientation() const { return m_orientation; }
    void SetOrientation(TBxrPrinterOrientation v) { m_orientation = v; }
    TBxrBin OutputBin() const { return m_outputBin; }
    void SetOutputBin(TBxrBin v) { m_outputBin = v; }
    TBxrDuplex Duplex() const { return m_duplex; }
    void SetDuplex(TBxrDuplex v) { m_duplex = v; }

    // Names of the printer last read from or written to a printer object.
    QString DeviceName() const { return m_device; }
    QString DriverName() const { return m_driver; }
    QString PortName() const { return m_port; }

    static int GetScreenPPI();
    // Of the global printer as it is set up now.
    int GetPixelsPerInchX() const;
    int GetPixelsPerInchY() const;
    int GetPageWidth() const;
    int GetPageHeight() const;
    int GetPageOffsetLeft() const;
    int GetPageOffsetTop() const;
    int GetPageOffsetRight() const;
    int GetPageOffsetBottom() const;

    // Captures the global printer's current settings into this object.
    void GetPrinterSettings();
    // Writes this object's paper, source, orientation and duplex into printer's device mode;
    // settings the printer does not list are skipped.
    void SetPrinterSettings(TPrinter* printer);

private:
    int m_printerIndex = -1;
    QString m_device;
    QString m_driver;
    QString m_port;
    TBxrPageMargins* m_margins;
    TBxrPaperSize m_paperSize = psDefault;
    int m_paperSizeWidth = 0;
    int m_paperSizeHeight = 0;
    TBxrPrinterOrientation m_orientation = spoDefault;
    TBxrBin m_outputBin = sbDefault;
    TBxrDuplex m_duplex = sdDefault;
};

using TBxrPaperSize = TBxrPrinter::TBxrPaperSize;
using TBxrBin = TBxrPrinter::TBxrBin;
using TBxrPrinterOrientation = TBxrPrinter::TBxrPrinterOrientation;
using TBxrDuplex = TBxrPrinter::TBxrDuplex;
constexpr TBxrPaperSize psDefault = TBxrPrinter::psDefault, psLetter = TBxrPrinter::psLetter,
                        psLetterSmall = TBxrPrinter::psLetterSmall, psTabloid = TBxrPrinter::psTabloid,
                        psLedger = TBxrPrinter::psLedger, psLegal = TBxrPrinter::psLegal,
                        psStatement = TBxrPrinter::psStatement, psExecutive = TBxrPrinter::psExecutive,
                        psA2 = TBxrPrinter::psA2, psA3 = TBxrPrinter::psA3,
                        psA3Transverse = TBxrPrinter::psA3Transverse, psA4 = TBxrPrinter::psA4,
                        psA4Small = TBxrPrinter::psA4Small, psA4Transverse = TBxrPrinter::psA4Transverse,
                        psA5 = TBxrPrinter::psA5, psB4 = TBxrPrinter::psB4, psB5 = TBxrPrinter::psB5,
                        psFolio = TBxrPrinter::psFolio, psQuarto = TBxrPrinter::psQuarto,
                        psQr10X14 = TBxrPrinter::psQr10X14, psQr11X17 = TBxrPrinter::psQr11X17,
                        psNote = TBxrPrinter::psNote, psEnv9 = TBxrPrinter::psEnv9, psEnv10 = TBxrPrinter::psEnv10,
                        psEnv11 = TBxrPrinter::psEnv11, psEnv12 = TBxrPrinter::psEnv12, psEnv14 = TBxrPrinter::psEnv14,
                        psCSheet = TBxrPrinter::psCSheet, psDSheet = TBxrPrinter::psDSheet,
                        psESheet = TBxrPrinter::psESheet, psCustom = TBxrPrinter::psCustom;
constexpr TBxrBin sbDefault = TBxrPrinter::sbDefault, sbFirst = TBxrPrinter::sbFirst, sbUpper = TBxrPrinter::sbUpper,
                  sbLower = TBxrPrinter::sbLower, sbMiddle = TBxrPrinter::sbMiddle, sbManual = TBxrPrinter::sbManual,
                  sbEnvelope = TBxrPrinter::sbEnvelope, sbEnvManual = TBxrPrinter::sbEnvManual,
                  sbAuto = TBxrPrinter::sbAuto, sbTractor = TBxrPrinter::sbTractor,
                  sbSmallFormat = TBxrPrinter::sbSmallFormat, sbLargeFormat = TBxrPrinter::sbLargeFormat,
                  sbLargeCapacity = TBxrPrinter::sbLargeCapacity, sbCassette = TBxrPrinter::sbCassette,
                  sbLast = TBxrPrinter::sbLast;
constexpr TBxrPrinterOrientation spoDefault = TBxrPrinter::spoDefault, spoPortrait = TBxrPrinter::spoPortrait,
                                 spoLandscape = TBxrPrinter::spoLandscape;
constexpr TBxrDuplex sdDefault = TBxrPrinter::sdDefault, sdNone = TBxrPrinter::sdNone,
                     sdHorizontal = TBxrPrinter::sdHorizontal, sdVertical = TBxrPrinter::sdVertical;

// Width and height (tenths of a millimetre) of psDefault .. psESheet; psCustom has no row.
BXR_EXPORT extern const std::array<std::array<int, 2>, 30> constBxrPaperSizeMetrics;
// The device-mode paper code of every paper size.
BXR_EXPORT extern const std::array<int, 31> constBxrPaperTranslate;
// The device-mode source code of sbFirst .. sbLast (index = ordinal - 1).
BXR_EXPORT extern const std::array<int, 14> constBxrBinTranslate;

// Captions from the text table: 15000 + paper ordinal, 15400 + bin ordinal.
BXR_EXPORT QString GetPaperSizeName(int Shift, TBxrPaperSize Size);
BXR_EXPORT QString GetBinName(int Shift, TBxrBin Bin);

}   // namespace Bxr
