#pragma once
// The columns of a printed table and their layout across bars: widths fitted to the paper,
// the columns of each bar (repeated ones at its left), and where each cell goes.

#include "platform/component/Alignment.h"
#include "platform/core/BxrGlobal.h"

#include <QList>
#include <QString>

namespace Bxr {

struct BXR_EXPORT TColumnInfo {
    QString FieldName;   // empty for the record-number column
    QString Title;
    TAlignment Alignment = taLeftJustify;
    TAlignment TitleAlignment = taLeftJustify;
    int Left = 0;   // x of the cell text's left edge from the table's left edge, first bar
    int Width = 0;   // of the cell text area
    bool WordWrap = false;
    bool RepeatOnBar = false;
};

// A printed column on the current bar: its index and the x of its box (gap included) from
// the table's left edge.
struct BXR_EXPORT TBarColumn {
    int Index;
    int BoxLeft;
};

class BXR_EXPORT TColumnLayout {
public:
    QList<TColumnInfo> Columns;
    int GapHorizontal = 2;

    int Count() const { return int(Columns.size()); }
    // Width of the columns up to LastCol that print on a bar starting at FirstCol (the repeated
    // ones and those from FirstCol on): each column counted once, gaps included.
    int TableWidth(int FirstCol, int LastCol) const;
    // The same for the repeated columns only.
    int RepeatedWidth(int FirstCol, int LastCol) const;
    // The last column of a bar starting at FirstCol that is at most MaxWidth wide (at least
    // FirstCol).
    int MaxColumn(int FirstCol, int MaxWidth) const;
    // Scales every column but the last by k (rounded, or truncated), places them, and with
    // AutoFit widens the last to the printable width P.
    void Fit(double k, bool AutoFit, int P, bool Truncate = false);
    double AutoFitCoef(bool AutoFit, int P) const;

    // The columns printed on the bar FirstCol..LastCol, in order, with their boxes.
    QList<TBarColumn> BarColumns(int FirstCol, int LastCol) const;
};

}   // namespace Bxr
