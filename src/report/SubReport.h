#pragma once
// The sub-report element: another report printed in place of the element, once for every time
// the band it stands in prints (per record in a detail band), its declared parameters filled
// from the outer record. The inner report comes from a file (found relative to the outer
// report's folder, never the working folder) or is kept inside the element as its text form.
// Its title, group, detail and summary bands flow on the outer report's pages; its page and
// column headers and footers are not printed (the outer ones frame every page).
//
// The inner report is read once a preparation and kept with the element; each print binds the
// parameter values and runs its walk (a stored query with parameters is read again for each
// new set of values). A report that reaches itself again, directly or through another, and a
// file that cannot be read fail the preparation with EBxrSubReportError naming the element.

#include "platform/component/Strings.h"
#include "platform/core/BxrGlobal.h"
#include "report/Controls.h"
#include "report/Report.h"

#include <QDateTime>
#include <QPair>
#include <QStringList>
#include <memory>

namespace Bxr {

/// A sub-report that cannot be read, reaches itself again, or binds a parameter its report
/// does not declare: "sub-report 'Orders' (band 'Detail'): ...".
class BXR_EXPORT EBxrSubReportError : public EBxPrintError {
public:
    using EBxPrintError::EBxPrintError;
};

class BXR_EXPORT TBxrSubReport : public TBxrControl {
    Q_OBJECT
    Q_PROPERTY(QString FileName READ FileName WRITE SetFileName)
    Q_PROPERTY(TStrings* EmbeddedReport READ EmbeddedReport WRITE SetEmbeddedReport)
    Q_PROPERTY(TStrings* Parameters READ Parameters WRITE SetParameters)
public:
    Q_INVOKABLE explicit TBxrSubReport(TComponent* owner = nullptr);
    ~TBxrSubReport() override;

    /// The inner report's file (.bxr or text form); a relative name is relative to the folder
    /// of the outer report's file. Used when EmbeddedReport is empty.
    QString FileName() const { return m_fileName; }
    void SetFileName(const QString& v);
    /// A report kept inside this one, as its text form ("object Orders: TBxReport ... end");
    /// it wins over FileName. Its data files are found relative to the outer report's folder.
    TStrings* EmbeddedReport() const { return m_embedded; }
    void SetEmbeddedReport(TStrings* v);
    bool IsEmbedded() const { return !m_embedded->Text().trimmed().isEmpty(); }
    /// The parameter bindings, a line each: "Customer=Customers.id" gives the inner report's
    /// declared parameter Customer the value of the expression, evaluated on the outer record.
    TStrings* Parameters() const { return m_parameters; }
    void SetParameters(TStrings* v);
    /// The bindings as (parameter, expression); a line without '=' or without a name raises
    /// EBxrSubReportError naming it.
    QList<QPair<QString, QString>> Bindings() const;

    /// FileName as an absolute path: relative names against the folder of Outer's file; a
    /// relative name in a report that has no file raises EBxrSubReportError.
    QString ResolvedFileName(const TBxReport* Outer) const;
    /// Reads the inner report (from its file or the embedded text) into a new report with no
    /// owner, its data sets closed and their files found where they belong. Raises
    /// EBxrSubReportError naming the element and the file.
    std::unique_ptr<TBxReport> LoadInner(const TBxReport* Outer) const;
    /// What names the inner report in a chain of nested reports: the canonical path of its
    /// file, or the outer report's name for it with the element's name when embedded.
    QString InnerIdentity(const TBxReport* Outer) const;
    /// The text form of a report file (text form or binary), for keeping it in EmbeddedReport.
    static QString ReportFileText(const QString& File);
    /// The text form of a report in memory (its data sets' files named as they are).
    static QString ReportText(TBxReport* Report);
    /// The report's file moves from folder From to folder To: the relative names its
    /// sub-reports keep (their report files, and the data files and report files inside an
    /// embedded report, all relative to the outer report's folder) are made to name the same
    /// files from To.
    static void RebaseAll(TBxReport* Report, const QString& From, const QString& To);

    /// "sub-report 'Name' (band 'Detail'): " for messages.
    QString Place() const;

    int Draw(TCanvas& Canvas, TRect& Rect, unsigned Flags, int MaxHeight) override;

    /// The inner report to print inside Outer: read once and kept (read again when its file or
    /// the embedded text changed); EBxrSubReportError when Outer, or a report Outer stands in,
    /// is that report.
    TBxReport* InnerFor(TBxReport* Outer);
    /// Sets Inner's parameters from the bindings, evaluated on Outer's current record. A
    /// binding to an undeclared parameter or a value not of its type raise EBxrSubReportError;
    /// a failed evaluation is reported (TBxReport::EvaluationErrors) and binds Null.
    void BindParameters(TBxReport* Outer, TBxReport* Inner) const;
    /// "its report declares no parameter 'X' (it declares A, B)".
    static QString NoSuchParameter(const QString& Name, const TBxReport* Inner);
    /// How deep sub-reports nest at most: deeper than any report a person writes; a chain this
    /// long is a loop the names did not show (one file reached by two paths the file system
    /// does not tell apart).
    static constexpr int MaxNesting = 32;

private:
    QString m_fileName;
    TStrings* m_embedded;
    TStrings* m_parameters;
    std::unique_ptr<TBxReport> m_inner;
    QString m_loadedStamp;
};

}   // namespace Bxr
