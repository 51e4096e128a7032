// The sub-report element and the engine's part in printing it: an inner report walked on the
// outer report's pages, at the outer report's position, with its page breaks the outer ones.
#include "report/SubReport.h"

#include "expr/ExprParser.h"
#include "platform/component/ObjectText.h"
#include "platform/component/Resource.h"
#include "platform/component/TextForm.h"
#include "platform/core/FormatSettings.h"
#include "platform/core/SetIfChanged.h"
#include "platform/data/StoredDataSet.h"
#include "platform/graphics/Metafile.h"
#include "report/Band.h"
#include "report/DetailWalk.h"
#include "report/ReportTexts.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <climits>

namespace Bxr {

namespace {

// The name a report is recognised by in the nesting check: the identity given by its host if there
// is one, else the path of its file, else empty. The canonical path makes two spellings of one
// file compare equal; Qt returns it empty for a file that does not exist, hence the absolute path
// then.
QString identityOf(const TBxReport* r, const QString& given)
{
    if (!given.isEmpty()) {
        return given;
    }
    if (r->FileName().isEmpty()) {
        return QString();
    }
    const QFileInfo info(r->FileName());
    return info.exists() ? info.canonicalFilePath() : info.absoluteFilePath();
}

// For messages only: the folder is dropped and the marks of embedded reports are kept, so
// '/r/a.bxr#S1#S2' becomes 'a.bxr#S1#S2'.
QString shortName(const QString& identity)
{
    const int hash = int(identity.lastIndexOf(QLatin1Char('#')));
    return hash >= 0 ? QFileInfo(identity.left(hash)).fileName() + identity.mid(hash) : QFileInfo(identity).fileName();
}

}   // namespace

// ---- the element ------------------------------------------------------------------------------

TBxrSubReport::TBxrSubReport(TComponent* owner)
    : TBxrControl(owner), m_embedded(new TStringList(this)), m_parameters(new TStringList(this))
{
    // The lists can be edited in place without passing through a setter, so they ask for the
    // repaint themselves.
    m_embedded->OnChange = [this] { Repaint(); };
    m_parameters->OnChange = [this] { Repaint(); };
    SetBounds(Left(), Top(), 300, 40);
    if (Band()) {
        SetDisplayName(GetString(Report() ? Report()->GetLanguageShift() : 0, sBxrSubReportName));
    }
}

TBxrSubReport::~TBxrSubReport() = default;

void TBxrSubReport::SetFileName(const QString& v)
{
    if (SetIfChanged(m_fileName, v)) Repaint();
}

void TBxrSubReport::SetEmbeddedReport(TStrings* v)
{
    if (v && v != m_embedded) m_embedded->Assign(v);
}

void TBxrSubReport::SetParameters(TStrings* v)
{
    if (v && v != m_parameters) m_parameters->Assign(v);
}

QString TBxrSubReport::Place() const
{
    return QStringLiteral("sub-report '%1' (band '%2'): ").arg(PlaceName(this), Band() ? PlaceName(Band()) : QString());
}

// Splits each line at its first '=', so 'Filter=A=B' binds the parameter 'Filter' to the
// expression 'A=B'. Blank lines are skipped, and a line without a name or an expression raises an
// error. The order of the lines is kept, so of two bindings for one name the later is applied
// last.
QList<QPair<QString, QString>> TBxrSubReport::Bindings() const
{
    QList<QPair<QString, QString>> list;
    for (int i = 0; i < m_parameters->Count(); ++i) {
        const QString line = m_parameters->Strings(i);
        if (line.trimmed().isEmpty()) continue;
        const int eq = int(line.indexOf(QLatin1Char('=')));
        const QString name = eq < 0 ? QString() : line.left(eq).trimmed();
        const QString expression = eq < 0 ? QString() : line.mid(eq + 1).trimmed();
        if (name.isEmpty() || expression.isEmpty()) {
            throw EBxrSubReportError(
                Place() + QStringLiteral("the parameter binding '%1' is not of the form Name=Expression").arg(line));
        }
        list.append({name, expression});
    }
    return list;
}

// A relative name is looked up from the folder of the outer report's file, not from the working
// directory: 'sub/x.bxr' in '/r/main.bxr' gives '/r/sub/x.bxr'. An empty name comes back empty,
// for the caller to judge.
QString TBxrSubReport::ResolvedFileName(const TBxReport* Outer) const
{
    if (m_fileName.isEmpty()) {
        return m_fileName;
    }
    QString path = m_fileName;
    if (!QDir::isAbsolutePath(m_fileName)) {
        const QString outerFile = Outer ? Outer->FileName() : QString();
        if (outerFile.isEmpty()) {
            throw EBxrSubReportError(Place() +
                                     QStringLiteral("the report file '%1' is relative, and the report it stands in "
                                                    "has no file to find it from")
                                         .arg(m_fileName));
        }
        path = QDir::cleanPath(QFileInfo(outerFile).absoluteDir().filePath(m_fileName));
    }
    // A name without a suffix is the report of that name in either form, so that a sample
    // kept as text and built into .bxr files finds its sub-report in both places.
    if (QFileInfo(path).suffix().isEmpty() && !QFileInfo::exists(path)) {
        // With both forms present the .bxr file wins. With neither, the name is returned without a
        // suffix and LoadInner reports it as not existing.
        for (const char* suffix : {".bxr", ".txt"}) {
            if (QFileInfo::exists(path + QLatin1String(suffix))) {
                return path + QLatin1String(suffix);
            }
        }
    }
    return path;
}

// An embedded report has no path, so it is named after the report around it and its element:
// element 'S1' in '/r/main.bxr' gives '/r/main.bxr#S1', and one inside that adds a further '#'
// part.
QString TBxrSubReport::InnerIdentity(const TBxReport* Outer) const
{
    if (IsEmbedded()) {
        return identityOf(Outer, Outer->m_identity) + QLatin1Char('#') + PlaceName(this);
    }
    const QFileInfo info(ResolvedFileName(Outer));
    return info.exists() ? info.canonicalFilePath() : info.absoluteFilePath();
}

// Gives the object text of a report file in either form. Text is taken as UTF-8 without its
// three-byte mark; anything else is converted from the binary stream, and a failure there is
// raised again as EReadError with the file named.
QString TBxrSubReport::ReportFileText(const QString& File)
{
    const QByteArray data = ReadReportBytes(File);
    if (LooksLikeObjectText(data)) {
        return QString::fromUtf8(data.startsWith("\xEF\xBB\xBF") ? data.mid(3) : data);
    }
    try {
        return ObjectBinaryToText(ExtractComponentStream(data));
    } catch (const EFilerError& e) {
        throw EReadError(InReportFile(File, e));
    }
}

// Goes through the binary form, so two calls on an unchanged report give texts that can be
// compared; RebaseAll relies on this.
QString TBxrSubReport::ReportText(TBxReport* Report)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    WriteComponentRes(buffer, Report);
    return ObjectResourceToText(buffer.data());
}

// Rewrites relative paths so that they still reach the same files after the report moves from
// folder From to folder To, descending into embedded reports. Does nothing when either folder is
// empty or both are the same.
void TBxrSubReport::RebaseAll(TBxReport* Report, const QString& From, const QString& To)
{
    if (From.isEmpty() || To.isEmpty() || QDir(From) == QDir(To)) {
        return;
    }
    for (TBxrBand* band : Report->Bands()) {
        for (TBxrControl* e : band->Elements()) {
            auto* sub = qobject_cast<TBxrSubReport*>(e);
            if (!sub) continue;
            if (sub->IsEmbedded()) {
                // Read, rebased and written back; a text that does not read is left as it is
                // (preparing names its fault).
                TBxReport inner(nullptr);
                try {
                    ReadComponentText(sub->m_embedded->Text().toUtf8(), QString(), &inner);
                } catch (const Exception&) {
                    continue;
                }
                // Taken before any path is touched. The embedded text is replaced only if the
                // report differs afterwards, so a text without paths to change keeps its own
                // layout.
                const QString before = ReportText(&inner);
                for (TDataSet* ds : inner.StoredDataSets()) {
                    if (auto* stored = qobject_cast<TStoredDataSet*>(ds)) {
                        // A report read from a plain text has no file to tell its folder, so its
                        // data sets are told the old folder before they are moved to the new one.
                        stored->SetBaseDirectory(From);
                        stored->RebaseFiles(To);
                    }
                }
                // Must come before the second text is taken, since it changes the embedded texts
                // and file names inside this report.
                RebaseAll(&inner, From, To);
                const QString after = ReportText(&inner);
                if (after != before) sub->m_embedded->SetText(after);
            }
            // Kept even beside an embedded copy: choosing the file again finds it.
            if (!sub->m_fileName.isEmpty() && QDir::isRelativePath(sub->m_fileName)) {
                // For example 'sub.bxr' moved from '/a' to '/a/b' becomes '../sub.bxr'.
                sub->m_fileName = QDir(To).relativeFilePath(QDir::cleanPath(QDir(From).filePath(sub->m_fileName)));
            }
        }
    }
}

// Builds a new report, owned by the caller, and hands it the outer report's data restrictions
// before anything is read. Whatever Exception occurs while loading leaves as EBxrSubReportError
// with the element's place in front.
std::unique_ptr<TBxReport> TBxrSubReport::LoadInner(const TBxReport* Outer) const
{
    auto inner = std::make_unique<TBxReport>(nullptr);
    inner->SetDataRoot(Outer->DataRoot());
    inner->SetOnlyGivenData(Outer->OnlyGivenData());
    try {
        if (IsEmbedded()) {
            const QString source = QStringLiteral("%1 (embedded)").arg(PlaceName(this));
            ReadComponentText(m_embedded->Text().toUtf8(), source, inner.get());
            // It has no file of its own: its data and its sub-reports are the outer report's
            // neighbours.
            inner->SetFileName(Outer->FileName());
            const QString folder =
                Outer->FileName().isEmpty() ? QString() : QFileInfo(Outer->FileName()).absolutePath();
            for (TDataSet* ds : inner->StoredDataSets()) {
                ds->SetStoreActive(false);
                if (auto* stored = qobject_cast<TStoredDataSet*>(ds); stored && !folder.isEmpty()) {
                    stored->SetBaseDirectory(folder);
                }
            }
            // Comes after the file name and the base directories are set, so that the check sees
            // the data sets where they will look for their files.
            inner->CheckDataRoot();
        } else {
            const QString file = ResolvedFileName(Outer);
            if (file.isEmpty()) {
                throw EBxrSubReportError(Place() + QStringLiteral("it names no report file and embeds no report"));
            }
            const QFileInfo info(file);
            if (!info.exists()) {
                throw EBxrSubReportError(Place() + QStringLiteral("the report file '%1' does not exist").arg(file));
            }
            if (!info.isFile()) {
                throw EBxrSubReportError(Place() +
                                         QStringLiteral("the report file '%1' is not a regular file").arg(file));
            }
            inner->LoadReport(file);
        }
    } catch (const EBxrSubReportError&) {
        // These messages already begin with the place; going through the handler below would put
        // it there twice.
        throw;
    } catch (const Exception& e) {
        throw EBxrSubReportError(Place() + e.message());
    }
    return inner;
}

int TBxrSubReport::Draw(TCanvas& Canvas, TRect& Rect, unsigned Flags, int MaxHeight)
{
    // Measuring answers the designed height, so the band keeps room for the element; painting adds
    // nothing to the page.
    if (ReportPreparing()) {
        // The inner report prints in the element's place after the band (PrintSubReports).
        return Flags & BXR_MEASURE ? Height() : 0;
    }
    const int r0 = TBxrControl::Draw(Canvas, Rect, Flags, MaxHeight);
    if (!(Flags & BXR_MEASURE)) {
        // The design view: a dashed box that says what prints there.
        Canvas.Pen()->SetColor(clGray);
        Canvas.Pen()->SetWidth(1);
        Canvas.Pen()->SetStyle(psDash);
        Canvas.Brush()->SetStyle(bsClear);
        Canvas.Rectangle(Rect.Left, Rect.Top, Rect.Right, Rect.Bottom);
        Canvas.Pen()->SetStyle(psSolid);
        const QString source =
            IsEmbedded() ? GetString(Report() ? Report()->GetLanguageShift() : 0, sBxrSubReportEmbedded) : m_fileName;
        TRect text(Rect.Left + 3, Rect.Top + 2, Rect.Right - 3, Rect.Bottom - 2);
        DrawWrapText(Canvas, source.isEmpty() ? DisplayName() : DisplayName() + QStringLiteral(": ") + source, text, 0,
                     0);
    }
    return r0;
}

// ---- the engine's part ----------------------------------------------------------------------

TBxReport* TBxrSubReport::InnerFor(TBxReport* Outer)
{
    // The reports it stands in, inside out: none may be the one it prints.
    const QString identity = InnerIdentity(Outer);
    // Built from the inside out by prepending each host. If a.bxr prints b.bxr and that prints
    // a.bxr again, the message reads 'a.bxr -> b.bxr -> a.bxr'. The check runs before loading, so
    // a cycle ends in this error and not in endless nesting.
    QStringList chain{shortName(identity)};
    int depth = 0;
    for (const TBxReport* r = Outer; r; r = r->m_host, ++depth) {
        const QString id = identityOf(r, r->m_identity);
        chain.prepend(id.isEmpty() ? PlaceName(this) : shortName(id));
        if (!id.isEmpty() && id == identity) {
            throw EBxrSubReportError(
                Place() +
                QStringLiteral("the report prints itself again (%1)").arg(chain.join(QStringLiteral(" -> "))));
        }
    }
    // The depth counts the outer report and all its hosts, so MaxNesting reports may already stand
    // around the element before a further one is refused.
    if (depth >= MaxNesting) {
        throw EBxrSubReportError(Place() +
                                 QStringLiteral("sub-reports are nested more than %1 deep (%2)")
                                     .arg(MaxNesting)
                                     .arg(chain.join(QStringLiteral(" -> "))));
    }
    // Read once, and again when the file or the embedded text changed.
    QString stamp = identity;
    // An embedded text is told by its hash, a file by its modification time and size. The element
    // is printed again for each record of its band, and an equal stamp spares it reading the
    // report every time.
    if (IsEmbedded()) {
        stamp += QString::fromLatin1(
            QCryptographicHash::hash(m_embedded->Text().toUtf8(), QCryptographicHash::Sha1).toHex());
    } else {
        const QFileInfo info(identity);
        stamp += QStringLiteral("|%1|%2").arg(info.lastModified().toMSecsSinceEpoch()).arg(info.size());
    }
    if (!m_inner || m_loadedStamp != stamp) {
        // The stamp is stored only after loading succeeded, so after a failure the next call tries
        // again.
        m_inner = LoadInner(Outer);
        m_loadedStamp = stamp;
    }
    // An embedded report carries the outer report's file name, so without this identity it would
    // pass for the outer report itself, and the names of reports nested in it would be built on
    // the wrong base.
    m_inner->m_identity = identity;
    return m_inner.get();
}

QString TBxrSubReport::NoSuchParameter(const QString& Name, const TBxReport* Inner)
{
    QStringList declared;
    for (const TBxrParameter* p : Inner->Parameters()) declared << p->Name();
    return QStringLiteral("its report declares no parameter '%1' (%2)")
        .arg(Name,
             declared.isEmpty() ? QStringLiteral("it declares none")
                                : QStringLiteral("it declares ") + declared.join(QStringLiteral(", ")));
}

// Evaluates the bindings on the outer report's data and stores the results in the inner one, so it
// has to run before each printing for the values to follow the outer record. An unknown parameter,
// a database error or a value that does not convert stops with an exception; an error returned as
// text is only reported.
void TBxrSubReport::BindParameters(TBxReport* Outer, TBxReport* Inner) const
{
    for (const auto& [name, expression] : Bindings()) {
        TBxrParameter* p = Inner->FindParameter(name);
        if (!p) {
            throw EBxrSubReportError(Place() + NoSuchParameter(name, Inner));
        }
        QString error;
        Variant v;
        try {
            v = GetCalculatedValue(&Outer->m_dataSources, expression, QString(), ctNothing, Variant(), Variant(),
                                   Outer->m_resolver, nullptr, &error);
        } catch (const EDatabaseError& x) {
            throw EBxrExpressionError(Place() + QStringLiteral("parameter '%1': %2").arg(name, x.message()));
        }
        if (!error.isEmpty()) {
            // Reported once, as a failed element is; the parameter runs without a value.
            Outer->ReportEvaluationError(
                {PlaceName(this), PlaceName(Band()), QStringLiteral("parameter '%1': %2").arg(name, error)});
            // The inner report is kept between records, so the parameter is set to null here and
            // does not go on with the value of an earlier run.
            v = Variant::null();
        }
        try {
            p->SetValue(v);
        } catch (const EConvertError& x) {
            throw EBxrSubReportError(Place() + QStringLiteral("parameter '%1': %2").arg(name, x.message()));
        }
    }
}

// Runs after the band is painted, with CurY at its lower edge; Top is the band's upper edge. Each
// sub-report is placed, bound and walked in the order of the band's elements, and CurY ends where
// the next band may start.
void TBxReport::PrintSubReports(TBxrBand* band, int Top)
{
    if (m_state != rsPrepare) {
        return;
    }
    TBxReport* owner = PageOwner();
    const int pw = m_printableWidth;
    const int bandEnd = CurY;
    // Changes with a new page or a new column. Comparing it with the value at the start tells
    // whether the positions measured in the band still hold.
    const auto pageKey = [owner] { return qMakePair(owner->Pages().size(), owner->m_currentColumn); };
    const auto startPage = pageKey();
    int end = bandEnd;
    bool ran = false;
    for (TBxrControl* e : band->Elements()) {
        auto* sub = qobject_cast<TBxrSubReport*>(e);
        if (!sub) {
            continue;
        }
        // As every element, it prints in the bar its left edge lies in.
        if (pw > 0 && !(qint64(CurBar()) * pw <= sub->Left() && sub->Left() < qint64(CurBar() + 1) * pw)) {
            continue;
        }
        // From its place in the band, below the sub-report before it; after a page break, where
        // the one before ended.
        int place = Top + sub->Top();
        // Moved down below a cross-tab of the band: where the band put it, or after the band
        // when that was on an earlier page.
        if (const auto it = m_piecePlaces.constFind(sub); it != m_piecePlaces.constEnd()) {
            place = it->first == int(owner->Pages().size()) ? it->second : bandEnd;
        }
        // With the band at 100 and a second sub-report at 60 in it, the second starts at 160 if
        // the first ended at 130, but at 200 if the first ended there.
        CurY = !ran ? place : pageKey() == startPage ? std::max(place, end) : end;

        TBxReport* inner = sub->InnerFor(this);
        sub->BindParameters(this, inner);

        const int left = pw > 0 ? sub->Left() % pw : sub->Left();
        try {
            // Errors from the inner report get this element's place in front and keep their type,
            // so that handlers further out can still tell them apart. With nested sub-reports each
            // level adds its own place.
            inner->PrintInside(this, band, left);
        } catch (const EBxrSubReportError&) {
            throw;
        } catch (const EBxrExpressionError& x) {
            throw EBxrExpressionError(sub->Place() + x.message());
        } catch (const EDatabaseError& x) {
            throw EDatabaseError(sub->Place() + x.message());
        } catch (const EBxPrintError& x) {
            throw EBxPrintError(sub->Place() + x.message());
        }
        end = CurY;
        ran = true;
    }
    if (ran) {
        // What follows goes below the band and below the sub-reports.
        CurY = pageKey() == startPage ? std::max(bandEnd, end) : end;
    }
}

// Takes over the host's position and page limits, moved right by the element's left edge: a host
// column at 40 and 500 wide with the element at 120 gives 160 and 380. The width never falls below
// 1. Has to be repeated after each break, as the host's values change then.
void TBxReport::FollowHost()
{
    CurY = m_host->CurY;
    BottomY = m_host->BottomY;
    m_columnLeft = m_host->m_columnLeft + m_hostLeft;
    m_printableWidth = std::max(1, m_host->m_printableWidth - m_hostLeft);
    m_currentColumn = m_host->m_currentColumn;
    m_cutAt = INT_MAX;
}

void TBxReport::BreakHostPage()
{
    // The host has to know how far the page is filled before it breaks it; after the break its new
    // position is read back by FollowHost.
    m_host->CurY = CurY;
    m_host->m_wholePage = m_host->m_wholePage || std::exchange(m_wholePage, false);
    // The host's repeated group headers come first on the new page, as for its own bands.
    m_host->BreakPage(m_hostBand);
    FollowHost();
    m_freshPage = true;
    // Taken from the host and not simply set, since the host may have printed on the new page
    // already.
    m_bodyEmpty = m_host->m_bodyEmpty;
    FollowPageCounters();
    ResetPrintedValues(rtEndPage, QString());
    RefoldPageTotals();
}

// Walks this report on the host's pages, starting at the host's CurY and leaving it where the walk
// ended. The links to the host last only for the call; each way out clears them, so the report can
// be kept and printed again for the next record.
void TBxReport::PrintInside(TBxReport* Host, const TBxrBand* HostBand, int Left)
{
    m_host = Host;
    m_hostBand = HostBand;
    m_hostLeft = Left;
    const auto leave = [this] {
        // Points to an object local to this call, so it must be cleared before that object goes.
        m_detailWalk = nullptr;
        m_host = nullptr;
        m_hostBand = nullptr;
        m_state = rsNone;
    };
    try {
        // Has its own handler because the data set's controls are not disabled yet, so there is
        // nothing to enable again.
        OpenStoredDataSets();
    } catch (...) {
        leave();
        throw;
    }
    m_state = rsPrepare;
    FollowHost();
    m_freshPage = false;
    m_bodyEmpty = Host->m_bodyEmpty;
    m_wholePage = false;
    // Without an active data set no records are walked; the title and the summary still print.
    TDataSet* ds = m_dataSet && m_dataSet->Active() ? m_dataSet : nullptr;
    if (ds) {
        ds->DisableControls();
    }
    // Its own sub-detail bands, walked as a report of its own walks them.
    std::unique_ptr<TBxrDetailWalk> details;
    try {
        ResetPrintedValues(rtEndReport, QString());
        if (ds) {
            details = std::make_unique<TBxrDetailWalk>(*this);
            m_detailWalk = details->IsEmpty() ? nullptr : details.get();
            // The report is reused, so its data set may still stand at the end of the last run. It
            // is rewound before the values are refreshed from the current record.
            ds->First();
            if (m_detailWalk) {
                m_detailWalk->StartBar();
            }
        }
        RefreshValues(uvAllBand);
        m_bodyHolds = m_groupFootersHold = ds && !ds->Eof();
        m_footersHold = false;
        FollowPageCounters();
        if (TBxrBand* title = FindBand(btReportTitle)) {
            const int h = title->PrintBand(CurY, BottomY, BXR_MEASURE);
            // A title 80 high at 700 with the bottom at 750 would end at 780, so a new page is
            // started first. With nothing in the body yet a break would gain no room, and the
            // title is painted where it is.
            if (CurY + h > BottomY && !m_bodyEmpty) {
                NewPage(false);
            }
            PaintBand(title, h);
        }
        if (ds) {
            WalkRecords();
        }
        PrintSummary();
    } catch (...) {
        if (ds) {
            ds->EnableControls();
        }
        leave();
        throw;
    }
    if (ds) {
        ds->EnableControls();
    }
    Host->CurY = CurY;
    // The host's body counts as empty, and its page as fresh, only if that held before and this
    // report left it so.
    Host->m_bodyEmpty = Host->m_bodyEmpty && m_bodyEmpty;
    Host->m_freshPage = Host->m_freshPage && m_freshPage;
    Host->m_wholePage = Host->m_wholePage || m_wholePage;
    leave();
}

}   // namespace Bxr
