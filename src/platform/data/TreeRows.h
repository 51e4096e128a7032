#pragma once
// Rows read out of a document tree (JSON, XML) into a row store. The rows are walked twice:
// the first walk learns the fields (in the order they first appear) and their types, the
// second stores the values. A field a row lacks is Null there; a name a row gives twice
// keeps its first value.

#include "platform/core/BxrGlobal.h"
#include "platform/data/RowStore.h"
#include "platform/data/TypeGuess.h"

#include <QHash>
#include <QString>
#include <vector>

namespace Bxr {

// One value of a row: typed as the document has it (JSON), or text whose type is inferred
// from all the column's values (XML).
struct TTreeCell {
    enum Kind { Null, Integer, Double, Boolean, String, Text };
    Kind kind = Null;
    qint64 integer = 0;   // Integer; Boolean as 0/1
    double number = 0;   // Double
    QString text;   // String, Text
};

class BXR_EXPORT TTreeRows {
public:
    // The walk the next calls belong to: false the learning one, true the storing one.
    void StartStoring(TRowStore& store);
    void Add(const QString& name, const TTreeCell& cell);
    void EndRow();

private:
    struct Column {
        QString name;
        int kinds = 0;   // a bit per TTreeCell::Kind seen
        bool int32 = true;
        bool dates = true, dateTimes = true, times = true;   // every String so far
        TTypeGuess guess;   // the Text values
        int maxLength = 0;
        int rowStamp = -1;   // the last row that gave it
        TFieldType type = ftString;
    };
    static TFieldType TypeOf(const Column& c);
    void Store(int c, const TTreeCell& cell);

    std::vector<Column> m_columns;
    QHash<QString, int> m_index;   // upper-case name -> column
    std::vector<TTreeCell> m_row;   // the storing walk: the row being put together
    TRowStore* m_store = nullptr;
    int m_rows = 0;
};

}   // namespace Bxr
