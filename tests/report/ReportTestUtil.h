#pragma once
// A small sales dataset and helpers that read back what a prepared report drew.

#include "platform/data/MemDataSet.h"
#include "platform/graphics/Metafile.h"
#include "report/Report.h"

#include <QImage>
#include <QPainter>
#include <QStringList>

using namespace Bxr;

struct SalesFixture {
    TComponent owner;
    TMemDataSet* orders = nullptr;
    TBxReport* report = nullptr;

    // rows of (Customer, Qty)
    explicit SalesFixture(const QList<QPair<QString, int>>& rows)
    {
        orders = new TMemDataSet(&owner);
        orders->SetName(QStringLiteral("Orders"));
        orders->AddFieldDef(QStringLiteral("Customer"), ftString, 20);
        orders->AddFieldDef(QStringLiteral("Qty"), ftInteger);
        for (const auto& r : rows) {
            orders->AppendRecord({Variant(r.first), Variant(r.second)});
        }
        orders->Open();
        report = new TBxReport(&owner);
        report->SetName(QStringLiteral("Report1"));
        report->SetAnimatedStatus(false);
        report->SetDataSet(orders);
    }

    TBxrBand* band(TBandType t) const { return report->GetBand(report->GetIndexBand(t)); }

    // Removes the page header and footer so that the detail band starts at the printable top.
    void RemovePageHeaderAndFooter()
    {
        report->DeleteBand(report->GetIndexBand(btPageFooter));
        report->DeleteBand(report->GetIndexBand(btPageHeader));
    }

    template <typename T>
    T* add(TBandType t, const QString& displayName, int left = 10, int top = 0, int width = 200, int height = 18)
    {
        T* e = band(t)->template AddElement<T>();
        if (!displayName.isEmpty()) {
            e->SetDisplayName(displayName);
        }
        e->SetBounds(left, top, width, height);
        return e;
    }
};

// n rows of (Customer, Qty): customers C1, C2, ... of perGroup rows each, quantities 1 to n.
inline QList<QPair<QString, int>> SalesRows(int n, int perGroup = 3)
{
    QList<QPair<QString, int>> out;
    for (int i = 1; i <= n; ++i) {
        out.append({QStringLiteral("C%1").arg((i - 1) / perGroup + 1), i});
    }
    return out;
}

// The page played onto a white image at scale times its size, without antialiasing.
inline QImage PagePicture(const TPageInfo* p, int scale)
{
    QImage img(p->Width * scale, p->Height * scale, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter painter(&img);
    painter.setRenderHint(QPainter::Antialiasing, false);
    p->Metafile->Play(painter, QRectF(0, 0, img.width(), img.height()));
    return img;
}

// The texts of every page's text records, in drawing order.
inline QList<QStringList> PageTexts(const TBxPrintBaseComponent* c)
{
    QList<QStringList> pages;
    for (const TPageInfo* p : c->Pages()) {
        QStringList texts;
        p->Metafile->EnumerateRecords([&texts](const TMetafileRecord& r, const TMetafileHandleTable&) {
            if (r.IsText()) {
                texts.append(r.Text().Text);
            }
            return true;
        });
        pages.append(texts);
    }
    return pages;
}

// The pages' texts one after the other.
inline QStringList Flat(const QList<QStringList>& pages)
{
    QStringList out;
    for (const QStringList& p : pages) {
        out += p;
    }
    return out;
}

// Text records with their reference points on one page.
inline QList<QPair<QString, QPoint>> PlacedTexts(const TPageInfo* p)
{
    QList<QPair<QString, QPoint>> out;
    p->Metafile->EnumerateRecords([&out](const TMetafileRecord& r, const TMetafileHandleTable&) {
        if (r.IsText()) {
            const TMetafileText t = r.Text();
            out.append({t.Text, t.Reference});
        }
        return true;
    });
    return out;
}

// Copies of the records of one type in a metafile, and a view onto such a copy.
inline QList<QByteArray> RecordsOfType(const TMetafile* mf, quint32 type)
{
    QList<QByteArray> out;
    mf->EnumerateRecords([&](const TMetafileRecord& r, const TMetafileHandleTable&) {
        if (r.Type() == type) {
            out.append(r.Bytes());
        }
        return true;
    });
    return out;
}

inline TMetafileRecord RecordView(const QByteArray& b)
{
    return TMetafileRecord(reinterpret_cast<const uchar*>(b.constData()), quint32(b.size()));
}
