#include "report/ReportCheck.h"

#include "barcode/BarCodeProblems.h"
#include "expr/ExprParser.h"
#include "platform/data/CsvDataSet.h"
#include "platform/data/DataSet.h"
#include "platform/data/SqlDataSet.h"
#include "platform/graphics/Graphics.h"
#include "print/Frame.h"
#include "report/Band.h"
#include "report/BarCode.h"
#include "report/Chart.h"
#include "report/Controls.h"
#include "report/CrossTab.h"
#include "report/DetailWalk.h"
#include "report/Report.h"
#include "report/RichText.h"
#include "report/SubReport.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <QSet>
#include <cmath>
#include <tuple>

namespace Bxr {

QString TReportProblem::Text() const
{
    QString where;
    if (!Element.isEmpty())
        where = QStringLiteral("element '%1' (band '%2'): ").arg(Element, Band);
    else if (!Band.isEmpty())
        where = QStringLiteral("band '%1': ").arg(Band);
    return (Error ? QStringLiteral("error: ") : QStringLiteral("warning: ")) + where + Message;
}

namespace {

// The fields a name could have meant: those of the data set it names, else of every data set.
QString FieldList(const TDataSetList& dataSets, const QString& name)
{
    // A qualified name whose data set is not in the list matches nothing in this loop and gets the
    // full list below.
    const TNameRef ref = TNameRef::FromName(name);
    for (const TDataSet* ds : dataSets) {
        if (ref.Qualified && ds->Name().compare(ref.DataSetName, Qt::CaseInsensitive) == 0) {
            QStringList names;
            for (const TField* f : ds->Fields()) names << f->FieldName();
            return names.join(QStringLiteral(", "));
        }
    }
    QStringList names;
    for (const TDataSet* ds : dataSets) {
        // With several data sets each field carries its data set's name, as in Orders.Amount; with
        // one, the plain field name is enough.
        for (const TField* f : ds->Fields())
            names << (dataSets.size() > 1 ? ds->Name() + QLatin1Char('.') + f->FieldName() : f->FieldName());
    }
    return names.join(QStringLiteral(", "));
}

class TChecker {
public:
    TChecker(TBxReport* report, const TDataSetList* dataSets) : m_report(report), m_dataSets(dataSets) {}

    QList<TReportProblem> Run()
    {
        const QList<TBxrBand*>& bands = m_report->Bands();
        for (int i = 0; i < bands.size(); ++i) {
            TBxrBand* band = bands[i];
            CheckLink(i, band);
            if (band->BandType() == btGroupHeader) CheckExpression(band, nullptr, band->Expression());
            CheckLinks(band, nullptr, band);
            for (TBxrControl* element : band->Elements()) {
                if (auto* e = qobject_cast<TBxrExpression*>(element)) {
                    // Preparing evaluates the display text, so that is the one checked.
                    CheckExpression(band, e, e->DisplayName());
                    if (!e->Expression().isEmpty() && e->Expression() != e->DisplayName())
                        Add(false, band, e,
                            QStringLiteral("its display text '%1' differs from its expression '%2'; "
                                           "preparing uses the display text")
                                .arg(e->DisplayName(), e->Expression()));
                }
                if (auto* b = qobject_cast<TBxBarCode*>(element)) CheckBarCode(band, b);
                if (auto* ct = qobject_cast<TBxrCrossTab*>(element)) CheckCrossTab(band, ct);
                if (auto* c = qobject_cast<TBxrChart*>(element)) CheckChart(band, c);
                if (auto* sub = qobject_cast<TBxrSubReport*>(element)) CheckSubReport(band, sub, {});
                CheckLinks(band, element, element);
                CheckPlacement(band, element);
                CheckNamedFile(band, element);
            }
        }
        CheckWatermark();
        CheckClampedValues();
        CheckParameters();
        CheckSubDetails();
        CheckDataFiles();
        CheckOverlaps(bands);
        CheckDataSetsUsed();
        return m_problems;
    }

private:
    void Add(bool error, const TBxrBand* band, const TBxrControl* element, const QString& message)
    {
        if (message.isEmpty()) return;
        m_problems.append({error, PlaceName(band), element ? PlaceName(element) : QString(), message});
    }

    // A default of the wrong type, choices from a data set that is not there, and one that a
    // run would have to be given.
    void CheckParameters()
    {
        for (const TBxrParameter* p : m_report->Parameters()) {
            const QString where = QStringLiteral("parameter '%1': ").arg(p->Name());
            if (p->HasDefault()) {
                try {
                    p->FromText(p->DefaultValue());
                } catch (const std::exception& e) {
                    Add(true, nullptr, nullptr,
                        where + QStringLiteral("its default is no %1 value: %2")
                                    .arg(TBxrParameter::TypeName(p->ParamType()), QString::fromUtf8(e.what())));
                }
            } else if (!p->IsGiven()) {
                Add(false, nullptr, nullptr,
                    where + QStringLiteral("it has no default: a run needs its value (--param %1=VALUE, or the "
                                           "parameter dialog)")
                                .arg(p->Name()));
            }
            if (!p->ChoicesDataSet().isEmpty()) {
                // The data set of the choices is used by the report, if by no expression.
                bool found = false;
                for (const TDataSet* ds : m_report->StoredDataSets() + (m_dataSets ? *m_dataSets : TDataSetList())) {
                    if (ds->Name().compare(p->ChoicesDataSet(), Qt::CaseInsensitive) == 0) {
                        found = true;
                        m_used.insert(ds);
                    }
                }
                if (!found) {
                    Add(true, nullptr, nullptr,
                        where + QStringLiteral("no data set named '%1' gives its choices").arg(p->ChoicesDataSet()));
                }
            }
        }
    }

    // The inner report must be readable, must not reach itself again, and must declare the
    // parameters bound; a bound expression parses as the elements' do. Outer holds the
    // identities of the reports the element stands in, outermost first.
    void CheckSubReport(const TBxrBand* band, TBxrSubReport* sub, QStringList outer)
    {
        // A page or column band has a fixed room on every page, which a report of its own
        // cannot keep to: it would run over the body or into another page's bands.
        if (band->BandType() == btPageHeader || band->BandType() == btPageFooter ||
            band->BandType() == btColumnHeader || band->BandType() == btColumnFooter) {
            Add(false, band, sub,
                QStringLiteral("a sub-report prints in the title, detail, group and summary bands only; here it "
                               "prints nothing"));
        }
        QList<QPair<QString, QString>> bindings;
        try {
            bindings = sub->Bindings();
        } catch (const std::exception& e) {
            Add(true, band, sub, withoutPlace(sub, e));
        }
        for (const auto& b : bindings) CheckExpression(band, sub, b.second, QStringLiteral("parameter '%1': ").arg(b.first));
        CheckInner(band, sub, sub, m_report, outer);
    }

    // Top: the element of this report, which the problems of the reports it reaches are told of.
    void CheckInner(const TBxrBand* band, TBxrSubReport* top, TBxrSubReport* sub, const TBxReport* holder,
                    QStringList outer)
    {
        const QString nested = sub == top ? QString() : sub->Place();
        if (outer.isEmpty()) {
            const QString own = holder->FileName().isEmpty() ? QString() : QFileInfo(holder->FileName()).canonicalFilePath();
            outer << own;
        }
        std::unique_ptr<TBxReport> inner;
        QString identity;
        try {
            identity = sub->InnerIdentity(holder);
            if (outer.contains(identity)) {
                QStringList names;
                for (const QString& id : outer + QStringList{identity}) names << QFileInfo(id).fileName();
                Add(true, band, top,
                    nested + QStringLiteral("the report prints itself again (%1)")
                                 .arg(names.join(QStringLiteral(" -> "))));
                return;
            }
            if (outer.size() >= TBxrSubReport::MaxNesting) {
                QStringList names;
                for (const QString& id : outer + QStringList{identity}) names << QFileInfo(id).fileName();
                Add(true, band, top,
                    nested + QStringLiteral("sub-reports are nested more than %1 deep (%2)")
                                 .arg(TBxrSubReport::MaxNesting)
                                 .arg(names.join(QStringLiteral(" -> "))));
                return;
            }
            inner = sub->LoadInner(holder);
        } catch (const std::exception& e) {
            Add(true, band, top, sub == top ? withoutPlace(sub, e) : QString::fromUtf8(e.what()));
            return;
        }
        if (holder == m_report && s_innerChecks == 0) {
            // The inner report's own faults (its expressions' syntax, its groups, its files), as
            // checking it alone lists them; one level deep, so two reports that print each other
            // are not checked in turn without end.
            ++s_innerChecks;
            QList<TReportProblem> own;
            try {
                own = CheckReport(inner.get(), nullptr);
            } catch (...) {
                --s_innerChecks;
                throw;
            }
            --s_innerChecks;
            const QString name = QFileInfo(identity.section(QLatin1Char('#'), 0, 0)).fileName();
            for (const TReportProblem& p : own) {
                // a loop or a depth is told of once, from the top
                if (!p.Error || p.Message.contains(QStringLiteral("prints itself again")) ||
                    p.Message.contains(QStringLiteral("sub-reports are nested more than")))
                    continue;
                QString text = p.Text();
                text.remove(0, int(QStringLiteral("error: ").size()));
                Add(true, band, top, QStringLiteral("in its report %1: %2").arg(name, text));
            }
        }
        if (holder == m_report) {
            QStringList bound;
            QList<QPair<QString, QString>> bindings;
            try {
                bindings = sub->Bindings();
            } catch (const std::exception&) {
            }
            for (const auto& b : bindings) {
                bound << b.first;
                if (!inner->FindParameter(b.first)) Add(true, band, sub, TBxrSubReport::NoSuchParameter(b.first, inner.get()));
            }
            for (const TBxrParameter* p : inner->Parameters()) {
                if (!p->HasDefault() && !bound.contains(p->Name(), Qt::CaseInsensitive)) {
                    Add(true, band, sub,
                        QStringLiteral("its report's parameter '%1' has no default and no binding here")
                            .arg(p->Name()));
                }
            }
        }
        // The reports it prints in turn, for loops through them.
        outer << identity;
        for (const TBxrBand* b : inner->Bands()) {
            for (TBxrControl* e : b->Elements()) {
                if (auto* deeper = qobject_cast<TBxrSubReport*>(e)) CheckInner(band, top, deeper, inner.get(), outer);
            }
        }
    }

    static QString withoutPlace(const TBxrSubReport* sub, const std::exception& e)
    {
        QString text = QString::fromUtf8(e.what());
        const QString place = sub->Place();
        return text.startsWith(place) ? text.mid(place.size()) : text;
    }

    // Sub-detail bands: their data sets, links and the fields the links name.
    void CheckSubDetails()
    {
        QList<TBxrDetailProblem> problems;
        static const QRegularExpression orderBy(QStringLiteral("\\border\\s+by\\b"),
                                                QRegularExpression::CaseInsensitiveOption);
        for (const TBxrSubDetail& d : ResolveSubDetails(*m_report, m_dataSets, problems)) {
            if (d.DataSet) m_used.insert(d.DataSet);
            if (d.ByQuery() || d.ByRow) continue;
            // A key link walks both data sets in the order of the key: a query that does not
            // sort is sure to fail, or to print rows nowhere.
            for (const auto& [ds, keys] : {std::pair{d.DataSet, d.Keys}, std::pair{d.Master, d.MasterKeys}}) {
                const auto* q = qobject_cast<const TSqlQuery*>(ds);
                if (q && !q->SQL().contains(orderBy))
                    Add(false, d.Band, nullptr,
                        QStringLiteral("the query of data set '%1' does not sort its rows: the link walks them in "
                                       "the order of %2 (ORDER BY %2)")
                            .arg(ds->Name(), keys.join(QStringLiteral(", "))));
            }
        }
        for (const TBxrDetailProblem& p : problems) Add(true, p.Band, nullptr, p.Message);
    }

    // The links of a group must agree in both directions: a header at 1 whose footer is at 3 needs
    // link 3, and the footer needs link 1. GetBand returns null for a position outside the list,
    // so such a link is reported here too.
    void CheckLink(int index, TBxrBand* band)
    {
        const TBandType kind = band->BandType();
        if (kind != btGroupHeader && kind != btGroupFooter) return;
        const TBandType partnerKind = kind == btGroupHeader ? btGroupFooter : btGroupHeader;
        const TBxrBand* partner = m_report->GetBand(band->LinkedBand());
        if (!partner || partner == band || partner->BandType() != partnerKind || partner->LinkedBand() != index) {
            Add(true, band, nullptr,
                QStringLiteral("LinkedBand %1 does not point to its group %2")
                    .arg(band->LinkedBand())
                    .arg(kind == btGroupHeader ? QStringLiteral("footer") : QStringLiteral("header")));
        }
    }

    // Parses the text as preparing would; names that are neither fields of the data nor report
    // variables are collected (without data, any name passes: only the syntax is checked). An
    // unknown name's type is not known, so the parse is tried with it as a number, a text and a
    // date before the expression counts as wrong.
    void CheckExpression(const TBxrBand* band, const TBxrControl* element, const QString& text,
                         const QString& what = QString())
    {
        if (text.trimmed().isEmpty()) return;
        QStringList unknown;
        QString failure;
        for (const TFieldType guess : {ftFloat, ftString, ftDateTime}) {
            TGetVariableEvent ask = [&](QObject* sender, const QString& name, bool& accept, TFieldType& type,
                                        Variant& value) {
                m_report->BxrGetVariable(sender, name, accept, type, value);
                if (accept) return;
                if (m_dataSets && !m_dataSets->isEmpty() && !unknown.contains(name)) unknown << name;
                accept = true;   // keep parsing: every unknown name is reported, not just the first
                type = guess;
                value = guess == ftFloat ? Variant(0.0)
                    : guess == ftString  ? Variant(QString())
                                         : Variant::fromDateTime(0);
            };
            try {
                TExprParser parser(m_dataSets, text, TFilterOptions(), ask);
                for (const TNameBinding& b : parser.FilterExpr().Bindings()) {
                    if (b.Field) m_used.insert(b.Field->DataSet());
                }
                failure.clear();
                break;
            } catch (const std::exception& e) {
                if (failure.isEmpty()) failure = QString::fromStdString(e.what());
            }
        }
        for (const QString& name : unknown) {
            Add(true, band, element,
                what + QStringLiteral("Field '%1' not found; fields are %2").arg(name, FieldList(*m_dataSets, name)));
        }
        if (!failure.isEmpty() && unknown.isEmpty())
            Add(true, band, element, what + QStringLiteral("'%1': %2").arg(text, failure));
    }

    // A bookmark's and a link's expressions parse as the elements' do.
    void CheckLinks(const TBxrBand* band, const TBxrControl* element, const TBxrControl* marked)
    {
        CheckExpression(band, element, marked->Bookmark(), QStringLiteral("bookmark: "));
        CheckExpression(band, element, marked->Hyperlink(), QStringLiteral("hyperlink: "));
    }

    // Each series' value and category parse; a chart with no value to show, or a period
    // group that is no group, is told.
    void CheckChart(const TBxrBand* band, const TBxrChart* chart)
    {
        bool values = false;
        for (int i = 0; i < chart->Series()->Count(); ++i) {
            const TBxrChartSeries* s = chart->Series()->Series(i);
            const QString name = s->Title().isEmpty() ? QString::number(i + 1) : s->Title();
            CheckExpression(band, chart, s->Value(), QStringLiteral("series '%1' value: ").arg(name));
            CheckExpression(band, chart, s->Category(), QStringLiteral("series '%1' category: ").arg(name));
            values = values || !s->Value().trimmed().isEmpty();
        }
        if (!values) Add(false, band, chart, QStringLiteral("the chart has no series with a value: it draws nothing"));
        bool minOk = true, maxOk = true;
        const double low = TBxrChart::AxisValue(chart->AxisMin(), &minOk);
        const double high = TBxrChart::AxisValue(chart->AxisMax(), &maxOk);
        for (const auto& [name, text, ok] : {std::make_tuple(QStringLiteral("AxisMin"), chart->AxisMin(), minOk),
                                             std::make_tuple(QStringLiteral("AxisMax"), chart->AxisMax(), maxOk)}) {
            if (!ok)
                Add(false, band, chart,
                    QStringLiteral("%1 '%2' is no number (a point for decimals): that end of the axis is found from "
                                   "the values")
                        .arg(name, text));
        }
        if (std::isfinite(low) && std::isfinite(high) && low >= high)
            Add(false, band, chart,
                QStringLiteral("AxisMin %1 is not below AxisMax %2: the axis is found from the values")
                    .arg(chart->AxisMin(), chart->AxisMax()));
        if ((chart->Kind() == BxrChartTypes::ckPie || chart->Kind() == BxrChartTypes::ckDoughnut) &&
            chart->Series()->Count() > 1) {
            QStringList others;
            for (int i = 1; i < chart->Series()->Count(); ++i) {
                const QString title = chart->Series()->Series(i)->Title();
                others << (title.isEmpty() ? QString::number(i + 1) : QStringLiteral("'%1'").arg(title));
            }
            Add(false, band, chart,
                QStringLiteral("a pie or doughnut shows its first series only; series %1 %2 not drawn")
                    .arg(others.join(QStringLiteral(", ")),
                         others.size() > 1 ? QStringLiteral("are") : QStringLiteral("is")));
        }
        QString group;
        if (chart->EffectiveReset(&group) == rtEndGroup) {
            bool found = false;
            for (const TBxrBand* b : m_report->Bands())
                found = found || (b->BandType() == btGroupHeader && b->Expression().compare(group, Qt::CaseInsensitive) == 0);
            if (!found)
                Add(false, band, chart,
                    QStringLiteral("its period group '%1' is no group of the report: its values never start over")
                        .arg(group));
        }
    }

    // The watermark's text parses as the elements' do, and its page list reads.
    void CheckWatermark()
    {
        const TBxrWatermark* w = m_report->Watermark();
        CheckExpression(nullptr, nullptr, w->Text(), QStringLiteral("watermark text: "));
        try {
            TBxrWatermark::ParsePages(w->Pages());
        } catch (const std::exception& e) {
            Add(true, nullptr, nullptr, QString::fromUtf8(e.what()));
        }
    }

    // A picture or rich-text file that preparing cannot read fails the run; one named by an
    // absolute path or through "../" reads outside the report's folder (a report from someone
    // else may point at any file of the machine).
    void CheckNamedFile(const TBxrBand* band, const TBxrControl* element)
    {
        QString file;
        QString kind;
        if (const auto* image = qobject_cast<const TBxrImage*>(element)) {
            file = image->FileName();
            kind = QStringLiteral("picture");
        } else if (const auto* rich = qobject_cast<const TBxRichText*>(element)) {
            file = rich->FileName();
            kind = QStringLiteral("rich text");
        }
        if (file.isEmpty()) return;
        const QFileInfo info(file);
        if (!info.exists())
            Add(true, band, element, QStringLiteral("the %1 file '%2' does not exist").arg(kind, file));
        else if (!info.isFile())
            Add(true, band, element, QStringLiteral("the %1 file '%2' is not a regular file").arg(kind, file));
        WarnOfOutsidePath(band, element, kind + QStringLiteral(" file"), file);
    }

    void WarnOfOutsidePath(const TBxrBand* band, const TBxrControl* element, const QString& what, const QString& file)
    {
        if (QDir::isAbsolutePath(file))
            Add(false, band, element, QStringLiteral("the %1 '%2' is an absolute path").arg(what, file));
        else if (QDir::fromNativeSeparators(file).split(QLatin1Char('/')).contains(QStringLiteral("..")))
            Add(false, band, element,
                QStringLiteral("the %1 '%2' reaches outside the report's folder").arg(what, file));
    }

    // A data file named by an absolute path is read wherever the report goes ("../" is how a
    // report reaches the data folder beside its own, as the samples do, and is not warned of).
    void CheckDataFiles()
    {
        for (TDataSet* ds : m_report->StoredDataSets()) {
            QString file;
            if (const auto* csv = qobject_cast<const TCsvDataSet*>(ds)) {
                file = csv->FileName();
            } else if (const auto* sql = qobject_cast<const TSqlDataSet*>(ds)) {
                file = sql->NamedFiles().isEmpty() ? QString() : sql->DatabaseName();
            }
            if (!file.isEmpty() && QDir::isAbsolutePath(file))
                Add(false, nullptr, nullptr,
                    QStringLiteral("data set '%1' reads the file '%2', an absolute path").arg(ds->Name(), file));
        }
    }

    // Values the file held that cannot be drawn, kept at the nearest that can (when it was read).
    void CheckClampedValues()
    {
        for (const TClampedValue& v : m_report->ClampedValues()) {
            const QObject* holder = v.Object.data();
            if (!holder) continue;
            QString property = v.Property;
            if (qobject_cast<const TFont*>(holder)) property = QStringLiteral("Font.") + property;
            if (qobject_cast<const TBxrFrame*>(holder)) property = QStringLiteral("Frame.") + property;
            const TBxrControl* element = nullptr;
            const TBxrBand* band = nullptr;
            for (const QObject* o = holder; o && !band; o = o->parent()) {
                if (!element) element = qobject_cast<const TBxrControl*>(o);
                band = qobject_cast<const TBxrBand*>(o);
            }
            if (element && !band) band = element->Band();
            Add(false, band, element,
                QStringLiteral("%1 = %2 cannot be drawn; it is taken as %3").arg(property).arg(v.Given).arg(v.Kept));
        }
    }

    // What can be known before the data is read: a field reference that names nothing, a fixed
    // code text the symbology refuses. Warnings, as preparing only leaves the element blank.
    void CheckBarCode(const TBxrBand* band, const TBxBarCode* code)
    {
        if (code->Expression().isEmpty()) {
            Add(false, band, code, BarCodeProblem(code->BarCodeType(), code->GetBarCode()));
        } else if (m_dataSets) {
            Add(false, band, code, code->ReferenceProblem(m_dataSets));
        }
    }

    // Its data set is there, and its fields and values parse as the elements' expressions do.
    void CheckCrossTab(const TBxrBand* band, const TBxrCrossTab* ct)
    {
        const TBandType type = band->BandType();
        if (ct->Source() == BxrCrossTabTypes::csBand && (type == btPageFooter || type == btColumnFooter)) {
            Add(false, band, ct,
                QStringLiteral("its band's room is set when the page starts, before the page's records are known: "
                               "rows beyond the band's height are left out (make the band as tall as the table "
                               "needs, or put the table in a group footer or the summary)"));
        }
        if (ct->Source() == BxrCrossTabTypes::csBand && !ct->DataSetName().isEmpty()) {
            Add(false, band, ct,
                QStringLiteral("its data set '%1' is not read: it takes the records of its band").arg(ct->DataSetName()));
        } else if (!ct->DataSetName().isEmpty() && m_dataSets) {
            bool found = false;
            for (const TDataSet* ds : *m_dataSets) {
                if (ds->Name().compare(ct->DataSetName(), Qt::CaseInsensitive) == 0) {
                    found = true;
                    m_used.insert(ds);
                }
            }
            if (!found) Add(true, band, ct, QStringLiteral("no data set named '%1'").arg(ct->DataSetName()));
        }
        const auto fields = [&](const TBxrCrossTabFields* list, const QString& what) {
            for (int i = 0; i < list->Count(); ++i) {
                const QString place = what.arg(i + 1) + QStringLiteral(": ");
                if (list->Fields(i)->Expression().trimmed().isEmpty())
                    Add(true, band, ct, place + QStringLiteral("it has no expression"));
                CheckExpression(band, ct, list->Fields(i)->Expression(), place);
            }
        };
        fields(ct->RowFields(), QStringLiteral("row field %1"));
        fields(ct->ColumnFields(), QStringLiteral("column field %1"));
        if (ct->Values()->Count() == 0) Add(false, band, ct, QStringLiteral("it has no values: its cells stay empty"));
        for (int i = 0; i < ct->Values()->Count(); ++i) {
            const QString place = QStringLiteral("value %1: ").arg(i + 1);
            if (ct->Values()->Values(i)->Expression().trimmed().isEmpty())
                Add(true, band, ct, place + QStringLiteral("it has no expression"));
            CheckExpression(band, ct, ct->Values()->Values(i)->Expression(), place);
        }
    }

    void CheckPlacement(const TBxrBand* band, const TBxrControl* element)
    {
        // A cross-tab makes its band as long as it is.
        if (qobject_cast<const TBxrCrossTab*>(element)) return;
        // A band spans the page's width when printed, so only its height and left edge bound it.
        const bool outside =
            element->Left() < 0 || element->Top() < 0 || qint64(element->Top()) + element->Height() > band->Height();
        if (outside) {
            Add(false, band, element,
                QStringLiteral("lies outside its band (top %1, height %2, left %3 in a band %4 high); "
                               "what lies outside is cut off")
                    .arg(element->Top())
                    .arg(element->Height())
                    .arg(element->Left())
                    .arg(band->Height()));
        }
    }

    // Title, headers, footers and summary print once each: of two bands of such a kind, the
    // engine prints the first and the second never shows (its content overlaps the first's place).
    void CheckOverlaps(const QList<TBxrBand*>& bands)
    {
        static const QSet<int> single = {btReportTitle, btReportSummary, btPageHeader,
                                         btPageFooter,  btColumnHeader,  btColumnFooter};
        // The first band of a kind passes and each later one gets its own warning. Kinds missing
        // from the set above, such as detail and group bands, may repeat.
        QSet<int> seen;
        for (const TBxrBand* band : bands) {
            const int kind = int(band->BandType());
            if (!single.contains(kind)) continue;
            if (seen.contains(kind))
                Add(false, band, nullptr,
                    QStringLiteral("a second band of kind '%1': only the first one prints").arg(band->GetBandName()));
            seen.insert(kind);
        }
    }

    void CheckDataSetsUsed()
    {
        if (!m_dataSets) return;
        for (TDataSet* ds : *m_dataSets) {
            // The main data set counts as used even if no expression names it.
            if (ds != m_report->DataSet() && !m_used.contains(ds))
                Add(false, nullptr, nullptr, QStringLiteral("data set '%1' is not used by the report").arg(ds->Name()));
        }
    }

    // Inner reports being checked on their own now (in this thread).
    static thread_local int s_innerChecks;
    TBxReport* m_report;
    const TDataSetList* m_dataSets;
    QList<TReportProblem> m_problems;
    QSet<const TDataSet*> m_used;
};

thread_local int TChecker::s_innerChecks = 0;

}   // namespace

// DataSets may be null or empty. Unknown names are then accepted, and no data set is reported as
// unused.
QList<TReportProblem> CheckReport(TBxReport* Report, const TDataSetList* DataSets)
{
    return TChecker(Report, DataSets).Run();
}

}   // namespace Bxr
