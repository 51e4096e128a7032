#pragma once
// The banded report component: an ordered list of bands (kept sorted by band type, group
// headers of outer groups first, their footers last), a main dataset, the layout engine and
// the report file.

#include "expr/ExprTypes.h"
#include "platform/component/Filer.h"
#include "platform/core/BxrGlobal.h"
#include "platform/core/ClampedValues.h"
#include "platform/data/DataSet.h"
#include "print/PrintComponent.h"
#include "report/Band.h"
#include "report/Parameter.h"
#include "report/Watermark.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QStringList>
#include <algorithm>
#include <climits>

namespace Bxr {

class TBxrDetailWalk;
using TColumnEvent = std::function<void(TComponent* Sender, int Column)>;

/// An expression that failed to evaluate while the report was prepared: the element (or the
/// group band) shows nothing for that record. Kept once per element and message.
struct BXR_EXPORT TBxrEvaluationError {
    QString Element;
    QString Band;
    QString Message;
    /// "element 'Amount' (band 'Detail'): Division by zero"; without an element (a band's own
    /// fault) "band 'Detail': ..."
    QString Text() const;
};

/// How messages name a band: its name, else its display text, else its kind ("Detail"); and an
/// element: its name, else its display text.
BXR_EXPORT QString PlaceName(const TBxrBand* Band);
BXR_EXPORT QString PlaceName(const TBxrControl* Element);

/// An expression of the report that does not parse (an unknown field, "Qty +"): preparing stops
/// with a message that names the place, as TBxrEvaluationError::Text() does.
class BXR_EXPORT EBxrExpressionError : public EBxPrintError {
public:
    using EBxPrintError::EBxPrintError;
};

/// The banded report: bands of elements printed over a data set, one detail band per record,
/// with groups, running totals and page numbering. A new report has a page header, a detail
/// and a page footer band; Prepare() lays out the pages, then Preview(), Print() or ExportTo().
/// Several reports may prepare and export at once in different threads, each report (and its
/// data sets) in one thread at a time (docs/host.md, "Reports in several threads").
class BXR_EXPORT TBxReport : public TBxPrintComponent {
    Q_OBJECT
    Q_PROPERTY(TDataSet* DataSet READ DataSet WRITE SetDataSet)
    Q_PROPERTY(int BarNumber READ BarNumber WRITE SetBarNumber)
    Q_PROPERTY(int ColumnSpace READ ColumnSpace WRITE SetColumnSpace)
    Q_PROPERTY(int ColumnNumber READ ColumnNumber WRITE SetColumnNumber)
    Q_PROPERTY(int PageNoStartAt READ PageNoStartAt WRITE SetPageNoStartAt)
    Q_PROPERTY(int PageNoCountBy READ PageNoCountBy WRITE SetPageNoCountBy)
    Q_PROPERTY(bool AnimatedStatus READ AnimatedStatus WRITE SetAnimatedStatus)
    Q_PROPERTY(TBxrFrame* Frame READ Frame WRITE SetFrame)
    Q_PROPERTY(TBxrPrinter* PrinterSetting READ PrinterSetting WRITE SetPrinterSettings)
    Q_PROPERTY(TBxrWatermark* Watermark READ Watermark WRITE SetWatermark)
public:
    Q_INVOKABLE explicit TBxReport(TComponent* owner = nullptr);
    ~TBxReport() override;

    TDataSet* DataSet() const { return m_dataSet; }
    void SetDataSet(TDataSet* v);
    TDataSet* GetDataSet() const { return m_dataSet; }
    /// Bars and columns: values below 1 give 1; above the maximum they raise EComponentError
    /// (every bar is a run of pages, every column at least a pixel of the page).
    static constexpr int MaxBarNumber = 1000;
    static constexpr int MaxColumnNumber = 1000;
    /// Column spacing and page numbering are kept within these bounds, so that layout and page
    /// numbers cannot overflow.
    static constexpr int MaxColumnSpace = 1 << 20;
    static constexpr int MaxPageNumbering = 1 << 20;
    int BarNumber() const { return m_barNumber; }
    void SetBarNumber(int v);
    int ColumnSpace() const { return m_columnSpace; }
    void SetColumnSpace(int v) { m_columnSpace = std::clamp(v, -MaxColumnSpace, MaxColumnSpace); }
    int ColumnNumber() const { return m_columnNumber; }
    void SetColumnNumber(int v);   // the layout divides by it
    int PageNoStartAt() const { return m_pageNoStartAt; }
    void SetPageNoStartAt(int v) { m_pageNoStartAt = std::clamp(v, -MaxPageNumbering, MaxPageNumbering); }
    int PageNoCountBy() const { return m_pageNoCountBy; }
    void SetPageNoCountBy(int v) { m_pageNoCountBy = std::clamp(v, -MaxPageNumbering, MaxPageNumbering); }

    /// Drawn on the pages it names, behind or over what the bands print (report/Watermark.h).
    TBxrWatermark* Watermark() const { return m_watermark; }
    void SetWatermark(TBxrWatermark* v);   // copies the values

    TColumnEvent OnBeginColumn;
    TColumnEvent OnEndColumn;
    /// Application variables for expressions; asked after the system data names.
    TGetVariableEvent GetVariableEvent;
    /// The designer is told of selection changes through this.
    std::function<void(TBxrControl*)> OnSelectionChanged;
    /// ... and of elements added to a band.
    std::function<void(TBxrControl*)> OnElementInserted;

    TBxReportState State() const { return m_state; }
    void SetState(TBxReportState s) { m_state = s; }

    // ---- band list --------------------------------------------------------------------------
    /// The bands, sorted by type: group headers of outer groups first, their footers last.
    const QList<TBxrBand*>& Bands() const { return m_bands; }
    int BandCount() const { return int(m_bands.size()); }
    /// Starts over with the three bands every new report has: a page header, a detail and a page
    /// footer (the constructor calls it, so a new TBxReport already has them).
    void NewReport();
    /// Adds a band of that type after the bands of its type and returns it (the report owns it).
    TBxrBand* AddBand(TBandType BandType);
    /// The classic form: after (AfterSame) or before the bands of its type; returns its index.
    int AddBand(TBandType BandType, bool AfterSame);
    int AppendBand(TBxrBand* Band, bool AfterSame);
    /// Adds a band of a sub-detail kind (btSubDetail, its header, footer or no-rows band) for
    /// the data set DataSetName, next to the data set's others: a header right before its
    /// sub-detail band, a footer or no-rows band right after the last of them, a sub-detail
    /// band after every other sub-detail kind. Returns it (the report owns it).
    TBxrBand* AddSubDetailBand(TBandType BandType, const QString& DataSetName, const QString& MasterLink = QString());
    void DeleteBand(int Index);
    void DeleteAllBands();
    /// The two bands of a group.
    struct TGroupBands {
        TBxrBand* Header = nullptr;
        TBxrBand* Footer = nullptr;
    };
    /// Adds a group that starts anew whenever Expression changes from one record to the next
    /// ("Lines.order_id"), inside the groups added before, and returns its header and footer.
    /// A running total that starts over with the group names it by this expression
    /// (TBxrCalculation::SetResetGroup). NewPage starts each group on a new page, ReprintHeader
    /// repeats its header on every page, LessThan keeps a group together when less than that
    /// much room is left on the page.
    TGroupBands AddGroup(const QString& Expression, bool NewPage = false, bool ReprintHeader = false,
                         double LessThan = 0);
    /// The classic form: the indices of the two bands come back in HeaderIndex and FooterIndex.
    void AddGroup(int& HeaderIndex, int& FooterIndex, bool NewPage, bool ReprintHeader, double LessThan,
                  const QString& Expression);
    void DeleteGroup(const QString& Expression);
    /// The first band of that type, or nullptr.
    TBxrBand* FindBand(TBandType BandType) const;
    /// The index of the first band of that type, or -1.
    int GetIndexBand(TBandType BandType) const;
    TBxrBand* GetBand(int Index) const;
    TBxrControl* GetFirstSelected() const;
    /// 0 selects all elements, 1 unselects them, 2 inverts, 4 unselects the bands themselves.
    void SelectElements(int Mode);
    void AssignGroups(bool Clear, QStringList& List) const;
    void AssignDataSets(QStringList& List) const;
    QString GetUniqueName(const QString& Name) const;

    // ---- data sources -----------------------------------------------------------------------
    /// Rebuilds the data source list from the components of the report's owner (designing) or
    /// of the application; the main dataset first.
    void FillDSList();
    const TDataSetList& DataSources() const { return m_dataSources; }
    /// The data sets the report owns: written with it into report files (closed, their files
    /// relative to the report file where they lie below its folder) and read back with it.
    TDataSetList StoredDataSets() const;
    /// Opens the stored data sets that are closed, but for those the host replaced: a data set
    /// of the host's (among the components FillDSList looks at) with the name of a stored one
    /// takes its place, as the main data set too. A failure raises EDatabaseError. The stored
    /// queries get the declared parameters' values for their placeholders first; a parameter
    /// without a value raises EBxPrintError naming it.
    void OpenStoredDataSets();

    // ---- declared parameters ------------------------------------------------------------------
    /// The parameters the report declares (components it owns, stored with it as its data sets
    /// are); expressions read them by name, stored queries bind them as :Name.
    QList<TBxrParameter*> Parameters() const;
    TBxrParameter* FindParameter(const QString& name) const;   // any case; null when none
    /// The declared parameters that have neither a value given nor a default.
    QStringList MissingParameters() const;
    /// Hands the parameters' values (Null for one without) to the stored queries' placeholders;
    /// a query bound to other values is closed, to be read again. OpenStoredDataSets does this.
    void BindParameters();
    /// For reports one did not write. OnlyGivenData: LoadReport drops every data set the file
    /// stores, so the report reads only the data the host gives it. DataRoot: every file the
    /// report names (its data sets' files, pictures, rich text) must lie inside this folder
    /// (after links are followed); LoadReport and Prepare raise EBxPrintError naming the first
    /// file outside. Empty: any folder.
    bool OnlyGivenData() const { return m_onlyGivenData; }
    void SetOnlyGivenData(bool v) { m_onlyGivenData = v; }
    QString DataRoot() const { return m_dataRoot; }
    void SetDataRoot(const QString& Dir) { m_dataRoot = Dir; }
    /// Raises EBxPrintError when a file the report names lies outside DataRoot.
    void CheckDataRoot() const;
    /// The components whose datasets FillDSList offers when the report is not being designed
    /// (the host's forms and data modules); defaults to the report's owner.
    static QList<TComponent*>& ApplicationComponents();

    // ---- engine -----------------------------------------------------------------------------
    void PrepareReport() override;
    void NewPage(bool NewBar) override;
    void UpdateCurValues(TUpdateValue Mode);
    void ResetPrintedValues(TResetType ResetType, const QString& GroupName);
    Variant GetSysDataValue(TBxrSysDataType Kind) const;
    void BxrGetVariable(QObject* Sender, const QString& VariableName, bool& Accept, TFieldType& VariableType,
                        Variant& Value);
    const TGetVariableEvent& VariableResolver() const { return m_resolver; }
    /// Set when an expression asks for a page, bar or column number or count as a variable;
    /// an element clears it before it evaluates and reads it after.
    bool LayoutCounterAsked() const { return m_layoutCounterAsked; }
    void SetLayoutCounterAsked(bool v) { m_layoutCounterAsked = v; }
    int PrintableWidth() const { return m_printableWidth; }
    int ColumnLeft() const { return m_columnLeft; }
    int CurrentColumn() const { return m_currentColumn; }
    int LayoutCurY() const { return CurY; }
    int LayoutBottomY() const { return BottomY; }
    /// While a band goes on onto a new page with one element that did not fit (a cross-tab's
    /// rows), that element; the band prints nothing else then.
    const TBxrControl* ContinuedElement() const { return m_continued; }
    /// The failed evaluations of the last preparation (both passes and every bar), in the
    /// order they first happened; each is also announced by EvaluationFailed.
    const QList<TBxrEvaluationError>& EvaluationErrors() const { return m_evaluationErrors; }
    void ReportEvaluationError(const TBxrEvaluationError& Error);
    // Records a bookmark or link (TLinkComment::TKind) of Band or Element on the page: its
    // expression's value over Box. An expression that does not parse raises
    // EBxrExpressionError; a failed evaluation or an unsafe target is reported and left out.
    void MarkLink(const TBxrBand* Band, const TBxrControl* Element, int Kind, const QString& Expression,
                  const TRect& Box);

Q_SIGNALS:
    void EvaluationFailed(const TBxrEvaluationError& Error);

public:
    /// ---- designer and files -----------------------------------------------------------------
    void DesignReport();
    /// Set by the designer module: shows the designer window on a report, modally.
    static std::function<void(TBxReport*)> DesignerWindowProc;
    /// The report is kept by what holds it (a form in Qt Designer keeps it in the .ui file): the
    /// designer's edits stay in the report, and closing the designer asks for no report file.
    bool KeptByHolder() const { return m_keptByHolder; }
    void SetKeptByHolder(bool v) { m_keptByHolder = v; }
    /// Writes the report file; a name ending in ".txt" gets the text form (as `bxr dump` prints
    /// it), which LoadReport reads back, anything else the binary report file. Both remember
    /// the file (FileName).
    void SaveReport(const QString& FileName);
    /// Reads a report file or its text form.
    void LoadReport(const QString& FileName);
    /// The file the report was last read from or saved to; empty for a report built in code,
    /// which a host may give one. Its sub-reports' files are found relative to its folder.
    QString FileName() const { return m_fileName; }
    void SetFileName(const QString& v) { m_fileName = v; }
    /// The component references the last LoadReport found no component for, such as a stored
    /// DataSet whose dataset the host has not created; those properties stay unset.
    const TUnresolvedReferences& UnresolvedReferences() const { return m_unresolved; }
    /// The name the file gave one of the report's own references ("DataSet") that did not
    /// resolve; empty when it resolved or was not stored.
    QString UnresolvedName(const QString& property) const;
    /// The values the last LoadReport found out of range and kept at the nearest one that can be
    /// drawn (font heights, frame widths, positions), for `bxr check` to list.
    const QList<TClampedValue>& ClampedValues() const { return m_clamped; }

    // ---- streaming --------------------------------------------------------------------------
    void GetChildren(const TGetChildProc& proc, TComponent* root) override;
    TComponent* GetChildOwner() override { return this; }
    TComponent* GetChildParent() override { return this; }
    void ReadState(TReader& reader) override;
    void Notification(TComponent* component, TOperation operation) override;

    /// Band list upkeep for loading and destruction.
    void AttachBand(TBxrBand* Band);
    void RemoveBand(TBxrBand* Band);

protected:
    bool PrintsPageCount() const override;
    bool CanDeferCounts() const override;

private:
    friend class TBxrBand;
    friend class TBxrSubReport;
    friend class TBxrDetailWalk;
    void PrepareBar(int Bar);
    // The records of the data set, band by band, from the first to the end (or a cancel).
    void WalkRecords();
    void PrintSummary();
    // The page, bar and column numbers on the page that starts.
    void FollowPageCounters();
    // ---- sub-reports (SubReport.cpp) ----
    // The outermost report: the one whose pages are being made.
    TBxReport* PageOwner() { return m_host ? m_host->PageOwner() : this; }
    TMetafileCanvas* LayoutCanvas() { return PageOwner()->PageCanvas(); }
    // The sub-reports of a band that has just been painted from Top: each runs below the
    // last, from its own place in the band, and the walk goes on below them all.
    void PrintSubReports(TBxrBand* band, int Top);
    // Prints this report as a sub-report of Host, Left pixels into Host's column, from
    // Host's current position; Host's position follows to where it ended.
    void PrintInside(TBxReport* Host, const TBxrBand* HostBand, int Left);
    // A page break of an inner report is its host's, then it takes up the host's layout.
    void BreakHostPage();
    void FollowHost();
    // One band of a record's walk: group evaluation, the print decision, page breaks, painting.
    void PrintRecordBand(TBxrBand* band);
    void PrintPageBand(TBxrBand* band);
    // Puts the band at Pos of the list, keeping the groups' links.
    int InsertBandAt(TBxrBand* Band, int Pos);
    // Paints a band of the walk or the summary, measured h high, at CurY and advances.
    void PaintBand(TBxrBand* band, int h);
    void PaintBandPiece(TBxrBand* band, int h);
    // The cross-tabs read their data sets when preparing starts; they may need more bars than
    // the report has.
    void BuildCrossTabs();
    int CrossTabBars() const;
    // A page or column footer shows the values reached when its page or column ends: its room
    // is kept at the bottom when the page starts, and it is painted there when the page ends.
    struct TFooterPlace {
        TBxrBand* Band = nullptr;
        int Top = 0;
        int Bottom = 0;
        int Left = 0;
    };
    void ReserveFooter(TBxrBand* band, TFooterPlace& place);
    void PaintFooter(TFooterPlace& place);
    // UpdateCurValues for the walk: page and column footers take a record only when it prints.
    void RefreshValues(TUpdateValue Mode);
    void FoldFooterValues();
    // A page or column start ends the page totals; the record the walk is on has not printed
    // yet and counts on the new page, in the bands that had taken it in.
    void RefoldPageTotals();
    // The sub-detail bands of the record the walk is on, after its detail band.
    void PrintDetails();
    // An element the sub-detail walk refreshes rather than the master's (report/DetailWalk.h).
    bool TakesDetailRows(const TBxrBand* band, const TBxrControl* e) const;
    // The step after the detail band: the next record, whose values every band but the group
    // footers takes at once.
    void NextRecord();
    // A page or column break in the middle of the walk: the headers of the groups that go on
    // past Band and repeat on every page (ReprintHeader) print first on the new one.
    void BreakPage(const TBxrBand* Band);
    bool OuterGroupEnds(const TBxrBand* footer);
    // The watermark of the page that starts: drawn now when it lies behind, kept for the
    // page's end when it lies over the content.
    void StartPageWatermark();
    void FinishPageWatermark();
    Variant GroupValue(TBxrBand* band, const Variant& PrevValue, const Variant& CurValue);

    TDataSet* m_dataSet = nullptr;
    int m_printableWidth = 0;
    int m_columnLeft = 0;
    int m_columnTop = 0;
    int m_columnBottom = 0;
    bool m_keptByHolder = false;
    bool m_freshPage = false;
    // Nothing is on the page or column yet but its page-level bands.
    bool m_bodyEmpty = false;
    // The next NewPage starts a page, not the next column.
    bool m_wholePage = false;
    // While a band taller than the page is painted: the page's end, below which it is cut.
    int m_cutAt = INT_MAX;
    TFooterPlace m_pageFooterPlace;
    TFooterPlace m_columnFooterPlace;
    // Whether the record the walk is on is folded into the values of the body bands, of the
    // group footers and of the page and column footers.
    bool m_bodyHolds = false;
    bool m_groupFootersHold = false;
    bool m_footersHold = false;
    int m_pageNoStartAt = 0;
    int m_pageNoCountBy = 1;
    int m_barNumber = 1;
    int m_columnSpace = 0;
    int m_columnNumber = 1;
    TBxReportState m_state = rsNone;
    QList<TBxrBand*> m_bands;
    TDataSetList m_dataSources;
    int m_currentColumn = 0;
    TGetVariableEvent m_resolver;
    bool m_deletingBands = false;
    QList<TBxrEvaluationError> m_evaluationErrors;
    bool m_layoutCounterAsked = false;
    TUnresolvedReferences m_unresolved;
    QList<TClampedValue> m_clamped;
    bool m_onlyGivenData = false;
    QString m_dataRoot;
    TBxrWatermark* m_watermark;
    TBxrControl* m_continued = nullptr;
    // The band PaintBand prints in pieces: the elements printed so far, and the cross-tabs
    // among them with rows still to come (what lies below those waits for their last row).
    const TBxrBand* m_pieceBand = nullptr;
    QSet<const TBxrControl*> m_piecePrinted;
    QSet<const TBxrControl*> m_pieceUnfinished;
    // Where the band put its sub-reports (page count, top), for PrintSubReports.
    QHash<const TBxrControl*, QPair<int, int>> m_piecePlaces;
    // The sub-detail bands' walk while the report prepares (report/DetailWalk.h); null when it
    // has none.
    TBxrDetailWalk* m_detailWalk = nullptr;
    // The text of the over-content watermark the current page is still to get.
    bool m_watermarkPending = false;
    QString m_watermarkText;
    QString m_fileName;
    // While printed as a sub-report: the report it prints in, the band it stands in, and how
    // far right of the host's column it starts; and what names it in a chain of nested reports.
    TBxReport* m_host = nullptr;
    const TBxrBand* m_hostBand = nullptr;
    int m_hostLeft = 0;
    QString m_identity;
};

}   // namespace Bxr
