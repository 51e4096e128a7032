#pragma once

#include "platform/core/BxrGlobal.h"

namespace Bxr {

// Text ids of the preview window and the print and export setup dialog.

constexpr int sPrvCaption = 13500;   // "Report preview mode"
constexpr int sPrvPrint = 13501;
constexpr int sPrvSaveToFile = 13502;
constexpr int sPrvOnePage = 13503;
constexpr int sPrvManyPages = 13504;
constexpr int sPrvScale = 13505;   // "Scale: "
constexpr int sPrvChangeScale = 13506;
constexpr int sPrvFitToWidth = 13507;
constexpr int sPrvFitToPage = 13508;
constexpr int sPrvCustom = 13509;
constexpr int sPrvZoomIn = 13510;
constexpr int sPrvZoomOut = 13511;
constexpr int sPrvLens = 13512;
constexpr int sPrvMargins = 13513;
constexpr int sPrvGrid = 13514;
constexpr int sPrvClose = 13516;
constexpr int sPrvHelp = 13517;
constexpr int sPrvLensCaption = 13518;   // "Lens form"
constexpr int sPrvFirstPage = 13600;   // .. 13603: first, previous, next, last page
constexpr int sPrvFirstBar = 13604;   // .. 13607: first, previous, next, last bar
constexpr int sPrvPageNo = 13608;   // "page #"
constexpr int sPrvBarNo = 13609;   // "bar #"
constexpr int sPrvOf = 13610;   // "of "
constexpr int sPrvNoDisplay = 13611;   // the window cannot open without a display
constexpr int sPrvPrintedToFile = 13612;   // "The pages were printed to the file %1" (the "PDF file" printer)

constexpr int sSetOk = 11112;   // "&OK"
constexpr int sSetCancel = 11113;   // "&Cancel"
constexpr int sSetFile = 11502;   // "File"
constexpr int sSetSaveTitle = 15505;   // "Input a file name for save of then page"
constexpr int sSetAllFiles = 15506;   // "All files (*.*)|*.*"
constexpr int sSetPrintCaption = 16200;   // "Print setup dialog"
constexpr int sSetExportCaption = 16201;   // "Export setup dialog"
constexpr int sSetProperty = 16202;
constexpr int sSetCopies = 16203;
constexpr int sSetCollate = 16204;
constexpr int sSetPageRange = 16205;
constexpr int sSetAll = 16206;
constexpr int sSetCurrent = 16207;
constexpr int sSetEven = 16208;
constexpr int sSetOdd = 16209;
constexpr int sSetPages = 16210;
constexpr int sSetPrompt = 16211;
constexpr int sSetSaveAs = 16212;
constexpr int sSetSeparate = 16213;
constexpr int sSetPdfPrinter = 16214;
constexpr int sSetPdfOptions = 16300;   // "PDF options..."
constexpr int sSetPageListTooLong = 16215;   // a page list naming more pages than can be printed   // the built-in "PDF
                                             // file" printer as the list shows it

}   // namespace Bxr
