#pragma once
// Text ids of the designer window, its surface and its settings dialogs.

#include "platform/core/BxrGlobal.h"
#include "resources/TextTable.h"

namespace Bxr {

namespace BxDesignerText {
constexpr int BringToFront = 11001, SendToBack = 11002, EditProperties = 11003, Sizes = 11004, Cut = 11005,
              Copy = 11006, Paste = 11007, Delete = 11008, SelectAll = 11009, UnselectAll = 11010,
              InvertSelection = 11011, Font = 11012;
constexpr int NewReport = 14001, OpenReport = 14002, SaveReport = 14003, PrintReport = 14004, PreviewReport = 14005,
              Layout = 14006, ReportSet = 14007, Groups = 14008, Explorer = 14009, Wizard = 14010, Close = 14011,
              Undo = 14012, Redo = 14013, SaveAs = 14014;
constexpr int Fonts = 14100, FontSizes = 14101, Bold = 14102, Italic = 14103, Underline = 14104, LeftJustify = 14105,
              CenterJustify = 14106, RightJustify = 14107, BackColor = 14108, FrameColor = 14109, FontColor = 14110,
              PenStyle = 14111, BrushStyle = 14112;
constexpr int BrushNames = 14113, PenNames = 14121;   // by style ordinal
constexpr int ColorNames = 15700;   // 15700..15740 by position in the colour lists' table
constexpr int FrameTop = 14200, FrameLeft = 14201, FrameBottom = 14202, FrameRight = 14203, LineType = 14204,
              Frame = 14205;
constexpr int AlignFirst = 14250;   // 14250..14259 by alignment tag
constexpr int Arrow = 14300;
constexpr int Modified = 14600, Untitled = 14601, ReportFilter = 14602, AllFilesOwn = 14603, TransparentOwn = 14604,
              StretchOwn = 14605, Error = 14606, Design = 14607;
// The designer's own texts of this release.
constexpr int DataNotOpened = 14700, NoDataSet = 14701;
// The workspace: menus, docked panels, the property grid.
constexpr int MenuFile = 14710, MenuEdit = 14711, MenuView = 14712, MenuInsert = 14713, MenuReport = 14714,
              MenuHelp = 14715, ItemNew = 14716, ItemWizard = 14717, ItemOpen = 14718, ItemRecent = 14719,
              ItemSave = 14720, ItemSaveAs = 14721, ItemPreview = 14722, ItemPrint = 14723, ItemClose = 14724,
              ItemUndo = 14725, ItemRedo = 14726, PanelProperties = 14727, PanelExplorer = 14728,
              ItemReportSettings = 14730, ItemGroups = 14731, ItemOptions = 14732, ItemAbout = 14733,
              PropertyFilter = 14734, PropertyName = 14735, PropertyValue = 14736, NoRecentFiles = 14737,
              AboutText = 14738, AddBand = 14739;
// Zoom: the View menu's entries and the status bar's zoom box.
constexpr int ZoomIn = 14760, ZoomOut = 14761, ZoomActual = 14762, ZoomFitWidth = 14763, ZoomHint = 14764;
// The report's text form in the open and save dialogs.
constexpr int TextFormFilter = 16740;
constexpr int ChangeHeight = 15509, NoMemoryForBand = 15510, OpenTitle = 15511, SaveTitle = 15512;
// Texts other subsystems list; the designer falls back on its own copy when they are absent.
constexpr int AllFiles = 15506, Transparent = 11110, Stretch = 11202, OK = 11112, Cancel = 11113;
constexpr int OKOwn = 14422;
}   // namespace BxDesignerText

// The text of id, or of fallbackId when the table lacks id.
BXR_EXPORT inline QString TextOr(int shift, int id, int fallbackId)
{
    return HasString(id) ? GetString(shift, id) : GetString(shift, fallbackId);
}

// A group caption without the blanks that frame it in the table.
BXR_EXPORT inline QString GroupText(int shift, int id)
{
    return GetString(shift, id).trimmed();
}

}   // namespace Bxr
