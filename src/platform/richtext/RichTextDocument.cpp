/*
 * Keeps the source bytes of a rich text and turns them into a QTextDocument when one is needed.
 * The setters and loaders drop the built document; Built makes it again from the source, the font
 * and the alignment, and LayOut then gives it a width. Const methods can therefore change the
 * mutable members, so one object must not be used by two threads at once.
 */
#include "platform/richtext/RichTextDocument.h"

#include "platform/core/CodePage.h"
#include "platform/core/FileRead.h"
#include "platform/graphics/Graphics.h"
#include "platform/graphics/Screen.h"
#include "platform/richtext/RichTextError.h"
#include "platform/richtext/RtfReader.h"
#include "platform/richtext/RunFonts.h"

#include <QAbstractTextDocumentLayout>
#include <QFile>
#include <QTextDocument>
#include <cmath>

namespace Bxr {

TRichTextDocument::TRichTextDocument() : m_font(std::make_unique<TFont>()) {}

TRichTextDocument::~TRichTextDocument() = default;

void TRichTextDocument::SetDefaultFont(const TFont* font)
{
    m_font->Assign(font);
    m_doc.reset();
}

void TRichTextDocument::SetAlignment(Qt::Alignment alignment)
{
    m_alignment = alignment & Qt::AlignHorizontal_Mask;
    m_doc.reset();
}

void TRichTextDocument::LoadFromFile(const QString& fileName)
{
    QByteArray data;
    QString why;
    if (!ReadRegularFile(fileName, kMaxNamedFileSize, data, why)) {
        throw ERichTextError(QStringLiteral("Cannot open the rich text file \"%1\": %2").arg(fileName, why));
    }
    LoadFromBytes(data);
}

void TRichTextDocument::LoadFromBytes(const QByteArray& data)
{
    // Detection comes before the first member changes, so binary data leaves the old content in
    // place.
    TRichTextContent content = DetectRichTextContent(data);
    if (content == rcBinary) {
        throw ERichTextError(QStringLiteral("The data is neither rich text, HTML nor plain text"));
    }
    m_source = data;
    m_content = content;
    m_doc.reset();
    m_truncated = false;
    // Built right away so that Truncated() is already right when loading returns.
    Built();
}

void TRichTextDocument::Clear()
{
    m_source.clear();
    m_content = rcPlainText;
    m_truncated = false;
    m_doc.reset();
}

QString TRichTextDocument::PlainText() const
{
    return Built().toPlainText();
}

const QTextDocument& TRichTextDocument::Document() const
{
    return Built();
}

QTextDocument& TRichTextDocument::Built() const
{
    if (m_doc) {
        return *m_doc;
    }
    int ppi = Screen()->PixelsPerInch();
    auto doc = std::make_unique<QTextDocument>();
    doc->setUndoRedoEnabled(false);
    doc->setDocumentMargin(0);
    QTextOption option = doc->defaultTextOption();
    option.setTabStopDistance(ppi / 2.0);   // the classic default of half an inch
    doc->setDefaultTextOption(option);
    doc->setDefaultFont(m_font->ToQFont());
    int codePage = CodePageOfCharset(m_font->Charset());
    codePage = codePage ? codePage : 1252;
    switch (m_content) {
    case rcRtf: {
        RtfReader reader(ppi);
        reader.Read(m_source, doc.get());
        m_truncated = reader.Truncated();
        break;
    }
    case rcHtml: doc->setHtml(DecodeRichTextSource(m_source, codePage)); break;
    default: {
        QString text = DecodeRichTextSource(m_source, codePage);
        // The pairs go first; the other order would turn each "\r\n" into two line ends.
        text.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
        doc->setPlainText(text);
        break;
    }
    }
    // Works on the runs of the content, so it must come after the content is in.
    ApplyRunFonts(*doc, *m_font, m_alignment, ppi);
    m_doc = std::move(doc);
    return *m_doc;
}

void TRichTextDocument::LayOut(int widthPx) const
{
    QTextDocument& doc = Built();
    // Qt takes a negative width as no limit, so an empty or inverted rectangle is laid out 1 pixel
    // wide instead.
    doc.setTextWidth(std::max(widthPx, 1));
    doc.documentLayout()->documentSize();   // completes the layout
}

int TRichTextDocument::MeasureHeight(int widthPx) const
{
    LayOut(widthPx);
    // The 0.01 absorbs rounding noise: 40.004 gives 40, while 40.02 still gives 41.
    return int(std::ceil(m_doc->documentLayout()->documentSize().height() - 0.01));
}

}   // namespace Bxr
