// The auto-print base: the macro language, SetMacroChar, every-page and once-only lines, the
// footer's room and the header and footer picture.

#include "AutoPrintTestUtil.h"

#include "autoprint/PrintData.h"
#include "platform/core/FormatSettings.h"
#include "platform/data/MemDataSet.h"

#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace Bxr;

namespace {

// One line to expand and what must come out. The flag everyPage says which kind of line is being
// asked for, and prints is the expected answer to whether this line belongs to that kind.
struct MacroCase {
    const char* line;
    bool everyPage;
    const char* text;
    bool prints;
    TAlignment alignment;
    TBevels bevels;
};

// Expands one line at a time and checks the text left over, the alignment, the bevels and the
// return value. Page and bar are counted from zero inside the component, so 2 and 1 set here print
// as "3" and "2".
TEST(AutoPrintMacros, EveryMacroAndModifier)
{
    TBxAutoPrint c;
    c.SetCurPage(2);
    c.SetCurBar(1);
    // When modifiers contradict each other the last one wins: "%A%O" is once-only and "%C%L" is
    // left-aligned. An unknown letter after "%P" or "%B" still gives the number and is swallowed,
    // so "p%Px" becomes "p3". After "%F" it is swallowed without a bevel. An unknown macro such as
    // "%X" loses only its macro character, a doubled one prints once, and a single one at the end
    // disappears. With nothing prepared, "%PC/%BC" gives "1/0".
    const MacroCase cases[] = {
        {"Plain", false, "Plain", true, taLeftJustify, bvNone},
        {"Plain", true, "Plain", false, taLeftJustify, bvNone},
        {"%APage", true, "Page", true, taLeftJustify, bvNone},
        {"%APage", false, "Page", false, taLeftJustify, bvNone},
        {"%A%OOnce", false, "Once", true, taLeftJustify, bvNone},
        {"%O%AEvery", true, "Every", true, taLeftJustify, bvNone},
        {"%Rright", false, "right", true, taRightJustify, bvNone},
        {"%C%Lleft", false, "left", true, taLeftJustify, bvNone},
        {"%Ccentre", false, "centre", true, taCenter, bvNone},
        {"p%PN b%BN", false, "p3 b2", true, taLeftJustify, bvNone},
        {"p%Px b%B-", false, "p3 b2", true, taLeftJustify, bvNone},
        {"%PC/%BC", false, "1/0", true, taLeftJustify, bvNone},
        {"%FTa", false, "a", true, taLeftJustify, bvTopLine},
        {"%FBa", false, "a", true, taLeftJustify, bvBottomLine},
        {"%FLa", false, "a", true, taLeftJustify, bvLeftLine},
        {"%FRa", false, "a", true, taLeftJustify, bvRightLine},
        {"%FCa", false, "a", true, taLeftJustify, bvHCenterLine},
        {"%FSa", false, "a", true, taLeftJustify, bvVCenterLine},
        {"%FFa", false, "a", true, taLeftJustify, bvFrame},
        {"%FXa", false, "a", true, taLeftJustify, bvNone},
        {"%%PN", false, "%PN", true, taLeftJustify, bvNone},
        {"100%%", false, "100%", true, taLeftJustify, bvNone},
        {"%X", false, "X", true, taLeftJustify, bvNone},
        {"end%", false, "end", true, taLeftJustify, bvNone},
        {"%A%C%FFSales", true, "Sales", true, taCenter, bvFrame},
    };
    for (const MacroCase& m : cases) {
        QString s = QString::fromUtf8(m.line);
        // The variables start with values that a plain line must overwrite, centre and frame, so a
        // result left unset would show. The picture's place must stay untouched, since none of
        // these lines names a picture.
        TAlignment a = taCenter;
        TBevels b = bvFrame;
        QString image;
        TImageAlign ia = iaBottomPage;
        const bool prints = c.EvaluateMacro(s, a, b, image, ia, m.everyPage);
        EXPECT_EQ(s, QString::fromUtf8(m.text)) << m.line;
        EXPECT_EQ(prints, m.prints) << m.line;
        EXPECT_EQ(a, m.alignment) << m.line;
        EXPECT_EQ(b, m.bevels) << m.line;
        EXPECT_TRUE(image.isEmpty()) << m.line;
        EXPECT_EQ(ia, iaBottomPage) << m.line;
    }
}

TEST(AutoPrintMacros, DateTimeAndPicture)
{
    TBxAutoPrint c;
    TAlignment a;
    TBevels b;
    QString image;
    TImageAlign ia = iaWholePage;
    // The clock is read before and after the call, because the second may change in between; the
    // expanded text has to match one of the two readings.
    const QString before = DateTimeToStr(Now());
    QString s = QStringLiteral("%D|%DT|%T");
    c.EvaluateMacro(s, a, b, image, ia, false);
    const QString after = DateTimeToStr(Now());
    const QStringList parts = s.split('|');
    EXPECT_EQ(parts[0], DateToStr(Now()));
    EXPECT_TRUE(parts[1] == before || parts[1] == after) << s.toStdString();
    EXPECT_FALSE(parts[2].isEmpty());

    // The letter after "%I" chooses the place: T the top, B the bottom, P the whole page, and an
    // unknown letter also ends as whole page. What follows is the file name, with the blanks
    // around it removed, so "  logo.png " becomes "logo.png".
    const struct {
        const char* line;
        TImageAlign align;
    } pictures[] = {
        {"%A%IT  logo.png ", iaTopPage},
        {"%IBlogo.png", iaBottomPage},
        {"%IPlogo.png", iaWholePage},
        {"%I?logo.png", iaWholePage},
    };
    for (const auto& p : pictures) {
        QString line = QString::fromUtf8(p.line);
        // Both outputs are reset for each line, so that a result cannot be carried over from the
        // previous picture.
        image.clear();
        ia = iaWholePage;
        c.EvaluateMacro(line, a, b, image, ia, true);
        EXPECT_EQ(image, QStringLiteral("logo.png")) << p.line;
        EXPECT_EQ(ia, p.align) << p.line;
    }
}

// A new component already has header and footer lines, written with "%" as the macro character.
// The translated footers differ in wording but must keep their macros, which is checked on the
// Russian one.
TEST(AutoPrintMacros, DefaultLinesInTheComponentsLanguage)
{
    TBxAutoPrint c;
    EXPECT_EQ(c.Header()->List(), (QStringList{"%A%L%DT%FB", " "}));
    EXPECT_EQ(c.Footer()->List(), QStringList{"%A%Rpage #%PN/bar #%BN"});
    EXPECT_EQ(c.MacroChar(), QChar('%'));
    EXPECT_NE(TBxAutoPrint::DefaultFooter(lnGerman), c.Footer()->List());
    EXPECT_TRUE(TBxAutoPrint::DefaultFooter(lnRussian).first().contains(QLatin1String("%PN/")));
}

// Changing the macro character keeps what every line means.
TEST(AutoPrintMacros, SetMacroCharRewritesLinesToMeanTheSame)
{
    // Old macro characters become new ones, and a "#" that was plain text is doubled to stay text.
    // That is how "#%PN" turns into "###PN": two for the text, one for the macro. A doubled "%%"
    // shrinks to "%", as it no longer needs escaping. A "#" that belongs to a macro, as in "%P#x",
    // or to a picture's file name is left alone.
    const struct {
        const char* before;
        const char* after;
    } cases[] = {
        {"%A%Rpage #%PN/bar #%BN", "#A#Rpage ###PN/bar ###BN"},
        {"100%% done", "100% done"},
        {"%%PN", "%PN"},
        {"%P#x", "#P#x"},
        {"%A%IT my#logo.png", "#A#IT my#logo.png"},
        {"##", "####"},
        {"%DT %D", "#DT #D"},
    };
    for (const auto& k : cases) {
        TBxAutoPrint c;
        c.SetCurPage(4);
        c.Header()->SetList({QString::fromUtf8(k.before)});
        c.Footer()->SetList({QString::fromUtf8(k.before)});
        // Reduces a line to what a reader of the page would notice: text, kind of line, alignment
        // and picture. It works on a copy because EvaluateMacro() rewrites the string it is given.
        auto expand = [&c](const QString& line) {
            QString s = line;
            TAlignment a;
            TBevels b;
            QString image;
            TImageAlign ia = iaWholePage;
            const bool every = c.EvaluateMacro(s, a, b, image, ia, true);
            // after a picture the rest of the line is its file name, not text
            return QStringList{image.isEmpty() ? s : QString(), QString::number(every), QString::number(a), image};
        };
        // Taken before the macro character changes, as the reference for the rewritten line.
        const QStringList meaning = expand(c.Header()->Strings(0));
        c.SetMacroChar('#');
        EXPECT_EQ(c.Header()->Strings(0), QString::fromUtf8(k.after)) << k.before;
        EXPECT_EQ(c.Footer()->Strings(0), QString::fromUtf8(k.after)) << k.before;
        // Lines with a date or time are compared only by their rewritten form, since the clock may
        // move between the two expansions.
        if (!QString::fromUtf8(k.before).contains(QLatin1String("%D"))) {
            EXPECT_EQ(expand(c.Header()->Strings(0)), meaning) << k.before;
        }
        EXPECT_EQ(c.MacroChar(), QChar('#'));
    }
}

// A dataset table of n numbered rows, for the page layout tests.
struct RowsTable {
    // The owner has to stay the first member: members are initialised in the order of declaration,
    // and the other two are created with its address.
    TComponent owner;
    TMemDataSet* data = new TMemDataSet(&owner);
    TBxPrintData* table = new TBxPrintData(&owner);
    explicit RowsTable(int n)
    {
        // Fields come first, then the records, then Open(); the table receives the dataset only
        // when it is ready to be read.
        data->AddFieldDef(QStringLiteral("Item"), ftString, 20);
        for (int i = 1; i <= n; ++i) data->AppendRecord({QStringLiteral("row %1").arg(i)});
        data->Open();
        UsePlainPage(table);
        table->SetColumnSource(csDataSet);
        table->SetDataSet(data);
    }
};

// Lines marked "%A" must appear on each page, the other header lines only on the first and the
// other footer line only on the last. The 150 rows are there to fill at least three pages, so that
// there is a middle page which shows neither kind of once-only line.
TEST(AutoPrintPages, OnceOnlyLinesPrintOnceAndEveryPageLinesOnEveryPage)
{
    RowsTable t(150);
    t.table->Header()->SetList(
        {QStringLiteral("%ASales every"), QStringLiteral("Once only"), QStringLiteral("%OOnce too")});
    t.table->Footer()->SetList({QStringLiteral("%AFoot %PN of %PC"), QStringLiteral("End once")});
    t.table->Prepare();
    const int pages = int(t.table->Pages().size());
    ASSERT_GE(pages, 3);
    for (int i = 0; i < pages; ++i) {
        const QStringList texts = PageStrings(t.table->Pages()[i]);
        EXPECT_EQ(texts.count(QStringLiteral("Sales every")), 1) << i;
        EXPECT_EQ(texts.count(QStringLiteral("Once only")), i == 0 ? 1 : 0) << i;
        EXPECT_EQ(texts.count(QStringLiteral("Once too")), i == 0 ? 1 : 0) << i;
        EXPECT_EQ(texts.count(QStringLiteral("End once")), i == pages - 1 ? 1 : 0) << i;
        // the page count is the document's, though TwoPass is off
        EXPECT_TRUE(texts.contains(QStringLiteral("Foot %1 of %2").arg(i + 1).arg(pages))) << i;
    }
}

// Three footer lines take room away from the rows on each page. The test checks that the last
// footer line stays inside the bottom margin and that rows and ruled lines stop above the first
// one.
TEST(AutoPrintPages, TableNeverOverlapsTheFooter)
{
    RowsTable t(200);
    t.table->Footer()->SetList(
        {QStringLiteral("%AFirst footer"), QStringLiteral("%ASecond footer"), QStringLiteral("%AThird footer")});
    t.table->Prepare();
    ASSERT_GE(t.table->Pages().size(), 3);
    int rows = 0;
    for (const TPageInfo* p : t.table->Pages()) {
        const QList<PlacedText> texts = PageTexts(p);
        const PlacedText* first = FindText(texts, QStringLiteral("First footer"));
        ASSERT_NE(first, nullptr);
        const int bottom = p->Height - p->OffsetBottom;
        EXPECT_LE(FindText(texts, QStringLiteral("Third footer"))->bounds.Bottom, bottom);
        for (const PlacedText& x : texts) {
            if (x.text.startsWith(QLatin1String("row "))) {
                ++rows;
                // A row has to end strictly above the footer, while a ruled line may touch its top
                // edge.
                EXPECT_LT(x.bounds.Bottom, first->bounds.Top) << x.text.toStdString();
            }
        }
        for (const QLine& l : PageLines(p)) {
            EXPECT_LE(qMax(l.y1(), l.y2()), first->bounds.Top);
        }
    }
    // Shows that making room for the footer neither lost a row nor printed one twice.
    EXPECT_EQ(rows, 200);
}

// Prints a small picture in each of its three places and reads back the rectangle it was drawn
// into. A last case names a file that does not exist.
TEST(AutoPrintPages, HeaderPictureTopBottomAndWholePage)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("logo.png"));
    QImage img(50, 40, QImage::Format_RGB32);
    img.fill(Qt::red);
    ASSERT_TRUE(img.save(file));
    // The destination of the page's one picture: x, y, width, height.
    auto pictureDest = [](const TPageInfo* p) {
        QList<QByteArray> recs;
        p->Metafile->EnumerateRecords([&](const TMetafileRecord& r, const TMetafileHandleTable&) {
            if (r.Type() == EMR_STRETCHDIBITS) recs.append(r.Bytes());
            return true;
        });
        qint32 v[4] = {0, 0, 0, 0};
        // In this record the destination's corner is stored at byte 24 and its size at byte 72,
        // each as two 32-bit numbers. With no picture or several the rectangle stays zero, so
        // callers check the count first.
        if (recs.size() == 1) {
            std::memcpy(v, recs[0].constData() + 24, 8);
            std::memcpy(v + 2, recs[0].constData() + 72, 8);
        }
        return std::make_pair(int(recs.size()), QRect(v[0], v[1], v[2], v[3]));
    };
    {
        RowsTable t(100);
        // A picture ends its header: the line after it must not be drawn, although it is marked
        // for each page.
        t.table->Header()->SetList({QStringLiteral("%A%IT ") + file, QStringLiteral("%ANot drawn")});
        t.table->Prepare();
        ASSERT_GE(t.table->Pages().size(), 2);
        for (const TPageInfo* p : t.table->Pages()) {
            const auto [count, dest] = pictureDest(p);
            ASSERT_EQ(count, 1);
            EXPECT_EQ(dest.top(), p->OffsetTop);
            EXPECT_GE(dest.height(), 40);
            // The picture is stretched to the full width between the margins, and its height may
            // grow beyond the original 40.
            EXPECT_EQ(dest.width(), p->Width - p->OffsetLeft - p->OffsetRight);
            EXPECT_FALSE(PageStrings(p).contains(QStringLiteral("Not drawn")));
            // the table starts below the picture
            for (const PlacedText& x : PageTexts(p)) {
                if (x.text.startsWith(QLatin1String("row "))) {
                    EXPECT_GE(x.bounds.Top, p->OffsetTop + 40);
                }
            }
        }
    }
    {
        RowsTable t(3);
        t.table->Footer()->SetList({QStringLiteral("%A%IB") + file});
        t.table->Prepare();
        const TPageInfo* p = t.table->Pages()[0];
        const auto [count, dest] = pictureDest(p);
        ASSERT_EQ(count, 1);
        // A bottom picture hangs from the lower margin: top plus height gives the margin's
        // position, and the height stays at the original 40.
        EXPECT_EQ(dest.top() + dest.height(), p->Height - p->OffsetBottom);
        EXPECT_EQ(dest.height(), 40);
    }
    {
        RowsTable t(3);
        // The picture line is for each page and the title is once-only, so both are drawn on the
        // first page.
        t.table->Header()->SetList({QStringLiteral("%A%IP") + file, QStringLiteral("Title")});
        t.table->Prepare();
        const TPageInfo* p = t.table->Pages()[0];
        const auto [count, dest] = pictureDest(p);
        ASSERT_EQ(count, 1);
        EXPECT_EQ(dest.top(), p->OffsetTop);
        EXPECT_GT(dest.height(), 600);   // a page background, not a strip
        // a whole-page picture takes no room: the once-only title is right at the top
        EXPECT_LT(FindText(PageTexts(p), QStringLiteral("Title"))->bounds.Top, p->OffsetTop + 20);
    }
    {
        RowsTable t(3);
        // A missing picture file must not stop the printout; the page is made without a picture
        // record.
        t.table->Header()->SetList({QStringLiteral("%A%IT ") + dir.filePath(QStringLiteral("missing.png"))});
        EXPECT_NO_THROW(t.table->Prepare());
        EXPECT_EQ(pictureDest(t.table->Pages()[0]).first, 0);
    }
}

}   // namespace
