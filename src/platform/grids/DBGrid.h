#pragma once
// The data grid: a table view over the dataset of a data source, with columns that name fields
// and carry their own width, title, fonts and alignment. The grid follows the dataset's current
// record and moves it when the user picks a row; with dgMultiSelect the user's selected rows
// are kept as bookmarks.

#include "platform/component/Alignment.h"
#include "platform/core/BxrGlobal.h"
#include "platform/data/DataSet.h"
#include "platform/graphics/Graphics.h"

#include <QPointer>
#include <QTableView>
#include <memory>

#include "platform/grids/GridDataSource.h"

namespace Bxr {

class TDataSetModel;
class TDBGrid;

class BXR_EXPORT TColumnTitle {
public:
    explicit TColumnTitle(TDBGrid* grid);
    QString Caption() const;   // the field's display name unless set
    void SetCaption(const QString& caption);
    TAlignment Alignment() const { return m_alignment; }
    void SetAlignment(TAlignment a);
    TFont* Font() const { return m_font.get(); }   // a copy of the grid's TitleFont when made

private:
    friend class TColumn;
    TDBGrid* m_grid;
    class TColumn* m_column = nullptr;
    QString m_caption;
    TAlignment m_alignment = taLeftJustify;
    std::unique_ptr<TFont> m_font;
};

class BXR_EXPORT TColumn {
public:
    TColumn(TDBGrid* grid, int index);

    int Index() const { return m_index; }
    QString FieldName() const { return m_fieldName; }
    void SetFieldName(const QString& name);
    // The field of the grid's dataset, null when the dataset is closed or lacks it.
    TField* Field() const;
    int Width() const;   // pixels; from the field's display width until set
    void SetWidth(int width);
    bool Visible() const { return m_visible; }
    void SetVisible(bool v);
    TAlignment Alignment() const;   // the field's alignment until set
    void SetAlignment(TAlignment a);
    TFont* Font() const { return m_font.get(); }   // a copy of the grid's Font when made
    TColumnTitle* Title() const { return m_title.get(); }
    TDBGrid* Grid() const { return m_grid; }

private:
    friend class TDBGrid;
    friend class TDBGridColumns;
    TDBGrid* m_grid;
    int m_index;
    QString m_fieldName;
    int m_width = -1;
    bool m_visible = true;
    TAlignment m_alignment = taLeftJustify;
    bool m_alignmentSet = false;
    std::unique_ptr<TFont> m_font;
    std::unique_ptr<TColumnTitle> m_title;
};

// The grid's columns. Without columns added by the program, the grid shows one default column
// per visible field of its dataset (rebuilt whenever the dataset's fields change).
class BXR_EXPORT TDBGridColumns {
public:
    explicit TDBGridColumns(TDBGrid* grid) : m_grid(grid) {}
    int Count() const { return int(m_items.size()); }
    TColumn* Items(int index) const { return m_items.at(size_t(index)).get(); }
    TColumn* operator[](int index) const { return Items(index); }
    TColumn* Add();
    void Clear();
    // The columns were made from the fields rather than by the program.
    bool IsDefault() const { return m_default; }

private:
    friend class TDBGrid;
    TDBGrid* m_grid;
    std::vector<std::unique_ptr<TColumn>> m_items;
    bool m_default = false;
};

// The selected rows of a grid, as bookmarks of its dataset, in the order they were selected.
class BXR_EXPORT TBookmarkList {
public:
    explicit TBookmarkList(TDBGrid* grid) : m_grid(grid) {}
    int Count() const { return int(m_items.size()); }
    TBookmark Items(int index) const { return m_items.at(index); }
    TBookmark operator[](int index) const { return Items(index); }
    // Whether the dataset's current record is selected; setting selects or deselects it.
    bool CurrentRowSelected() const;
    void SetCurrentRowSelected(bool on);
    void Clear();

private:
    friend class TDBGrid;
    int IndexOfRow(int row) const;
    TDBGrid* m_grid;
    QList<TBookmark> m_items;
    QList<int> m_rows;
};

enum TDBGridOption {
    dgEditing = 0x1,
    dgTitles = 0x4,
    dgIndicator = 0x8,
    dgColumnResize = 0x10,
    dgColLines = 0x20,
    dgRowLines = 0x40,
    dgRowSelect = 0x100,
    dgMultiSelect = 0x1000,
};
Q_DECLARE_FLAGS(TDBGridOptions, TDBGridOption)
Q_DECLARE_OPERATORS_FOR_FLAGS(TDBGridOptions)

class BXR_EXPORT TDBGrid : public QTableView {
    Q_OBJECT
public:
    explicit TDBGrid(QWidget* parent = nullptr);
    ~TDBGrid() override;

    TDataSource* DataSource() const { return m_dataSource; }
    void SetDataSource(TDataSource* source);
    // The data source's dataset, null without one.
    TDataSet* DataSet() const;

    TDBGridColumns* Columns() const { return m_columns.get(); }
    TDBGridOptions Options() const { return m_options; }
    void SetOptions(TDBGridOptions options);
    // The fixed columns at the left, the indicator counted: 1 with dgIndicator and nothing
    // frozen; each frozen data column adds one.
    int FixedCols() const { return (m_options.testFlag(dgIndicator) ? 1 : 0) + m_frozenCols; }
    void SetFrozenCols(int count);
    TFont* Font() const { return m_font.get(); }
    TFont* TitleFont() const { return m_titleFont.get(); }
    TBookmarkList* SelectedRows() const { return m_selected.get(); }

    TDataSetModel* Model() const { return m_model; }
    // Applies the columns (fields, titles, widths, alignment) to the view; called after the
    // program changed columns or fonts.
    void LayoutChanged();

private:
    friend class TColumn;
    friend class TColumnTitle;
    friend class TDBGridColumns;
    friend class TBookmarkList;
    void DataSetReplaced();
    void DefaultColumns();
    void FollowRecord(int row);
    void RowPicked(const QModelIndex& current);
    void SelectionChanged();
    void ApplyOptions();

    QPointer<TDataSource> m_dataSource;
    TDataSetModel* m_model;
    std::unique_ptr<TDBGridColumns> m_columns;
    std::unique_ptr<TFont> m_font;
    std::unique_ptr<TFont> m_titleFont;
    std::unique_ptr<TBookmarkList> m_selected;
    TDBGridOptions m_options =
        TDBGridOptions(dgEditing | dgTitles | dgIndicator | dgColumnResize | dgColLines | dgRowLines);
    int m_frozenCols = 0;
    bool m_syncing = false;
};

}   // namespace Bxr
