#pragma once
// A band: a horizontal section of the report layout holding elements. Group header and footer
// bands are linked to each other through LinkedBand (an index in the report's band list).

#include "platform/core/BxrGlobal.h"
#include "report/Controls.h"

#include <QList>

namespace Bxr {

/// A band of a report: a strip of elements printed at its place in the layout (a title, a page
/// header, once per record for the detail, at a group change for group bands, ...).
/// Add elements with AddElement<T>().
class BXR_EXPORT TBxrBand : public TBxrControl {
    Q_OBJECT
    Q_PROPERTY(bool IsGroup READ IsGroup)
    Q_PROPERTY(int LinkedBand READ LinkedBand WRITE SetLinkedBand)
    Q_PROPERTY(Bxr::BxrReportTypes::TBandType BandType READ BandType WRITE SetBandType)
    Q_PROPERTY(bool Stretch READ Stretch WRITE SetStretch)
    Q_PROPERTY(bool NewPage READ NewPage WRITE SetNewPage)
    Q_PROPERTY(bool ReprintHeader READ ReprintHeader WRITE SetReprintHeader)
    Q_PROPERTY(double LessThan READ LessThan WRITE SetLessThan)
    Q_PROPERTY(QString Expression READ Expression WRITE SetExpression)
    Q_PROPERTY(QString DataSetName READ DataSetName WRITE SetDataSetName)
    Q_PROPERTY(QString MasterLink READ MasterLink WRITE SetMasterLink)
public:
    Q_INVOKABLE explicit TBxrBand(TComponent* owner = nullptr);
    ~TBxrBand() override;

    bool IsGroup() const { return m_bandType == btGroupHeader || m_bandType == btGroupFooter; }
    int LinkedBand() const { return m_linkedBand; }
    void SetLinkedBand(int v) { m_linkedBand = v; }
    TBandType BandType() const { return m_bandType; }
    void SetBandType(TBandType v);
    bool Stretch() const { return m_stretch; }
    void SetStretch(bool v);
    bool NewPage() const { return m_newPage; }
    void SetNewPage(bool v) { m_newPage = v; }
    bool ReprintHeader() const { return m_reprintHeader; }
    void SetReprintHeader(bool v) { m_reprintHeader = v; }
    double LessThan() const { return m_lessThan; }
    void SetLessThan(double v) { m_lessThan = v; }
    QString Expression() const { return m_expression; }
    void SetExpression(const QString& v);
    /// Sub-detail bands: the data set whose rows a sub-detail band prints; its header, footer and
    /// no-rows band name the same data set.
    QString DataSetName() const { return m_dataSetName; }
    void SetDataSetName(const QString& v);
    /// A sub-detail band's tie to its master: pairs of its own field and the master's,
    /// "order_id = Orders.id" (several joined by ';' or 'and'), over rows sorted by those fields.
    /// Empty when its query takes the master's fields as parameters (WHERE order_id = :Orders.id)
    /// and is run again for each master record.
    QString MasterLink() const { return m_masterLink; }
    void SetMasterLink(const QString& v);
    /// The outline level of the band's Bookmark and of its elements' bookmarks: 1 outside
    /// every group, one more inside each. (A band has Bookmark and Hyperlink as every element
    /// has: 'Order ' + STR(Orders.id) on a group header marks where each group starts.)
    int OutlineLevel() const;

    const QList<TBxrControl*>& Elements() const { return m_elements; }
    /// Creates an element of the class (by its meta-object) owned by the band, with a unique
    /// display name, appended to the drawing order; returns its index.
    int AddElement(const QMetaObject* ControlClass);
    template <typename T>
    T* AddElement()
    {
        return static_cast<T*>(m_elements.at(AddElement(&T::staticMetaObject)));
    }
    int GetElement(const TBxrControl* Element) const
    {
        return int(m_elements.indexOf(const_cast<TBxrControl*>(Element)));
    }
    void DeleteAllElements();
    /// Moves the selected elements to the end of the drawing order (front) or to its start.
    void ChangeOrder(bool ToFront);
    QString GetBandName() const;
    /// The registered class of that name if it is an element class, else null.
    static const QMetaObject* GetClassByName(const QString& Name);

    /// Measures (Flags has BXR_MEASURE) or paints the band between Top and Bottom on the
    /// report's current page; returns the band's height.
    int PrintBand(int Top, int Bottom, unsigned Flags);

    /// Element list upkeep for loading and destruction.
    void AttachElement(TBxrControl* Element);
    /// Puts an element (already owned by this band) at Index of the list, clamped to its ends.
    void InsertElement(int Index, TBxrControl* Element);
    void RemoveElement(TBxrControl* Element);

    void GetChildren(const TGetChildProc& proc, TComponent* root) override;
    TComponent* GetChildOwner() override { return this; }
    TComponent* GetChildParent() override { return this; }
    void SetParentComponent(TComponent* parent) override;
    /// A band's elements never refer to each other; telling each of the others about every
    /// element added or freed would make large bands quadratic to load and free.
    bool NotifiesSiblings() const override { return false; }

    /// The designer's rubber-band selection.
    TRect SelectionRect;

private:
    int m_linkedBand = 0;
    TBandType m_bandType = btNone;
    bool m_stretch = false;
    bool m_newPage = false;
    bool m_reprintHeader = false;
    double m_lessThan = 0;
    QString m_expression;
    QString m_dataSetName;
    QString m_masterLink;
    QList<TBxrControl*> m_elements;
};

/// The period a value shown in Band starts over with, as a chart or a cross-tab that follows its
/// band reads it: the group in a group footer (its expression written to *Group), the page in a
/// page or column footer, else the whole report (also when Band is null).
BXR_EXPORT TResetType ResetOfBand(const TBxrBand* Band, QString* Group = nullptr);

}   // namespace Bxr
