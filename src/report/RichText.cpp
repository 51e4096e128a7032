/*
 * Loads rich text for drawing and measures or paints it inside the base control's frame. The
 * setters only store a value and repaint when it changed; loading waits for Draw. Draw runs the
 * base drawing first, then LoadContent, which prefers the file to the blob field and fills the one
 * document the element keeps. Outside preparing, an element without a file shows its display name
 * and loads nothing.
 */
#include "report/RichText.h"

#include "platform/core/SetIfChanged.h"
#include "platform/richtext/RichTextError.h"
#include "report/Report.h"
#include "report/ReportTexts.h"

namespace Bxr {

namespace {

Qt::Alignment qtAlignment(TAlignment a)
{
    switch (a) {
    case taRightJustify: return Qt::AlignRight;
    case taCenter: return Qt::AlignHCenter;
    default: return Qt::AlignLeft;
    }
}

}   // namespace

TBxRichText::TBxRichText(TComponent* owner) : TBxrControl(owner), m_document(new TRichTextDocument)
{
    if (Band()) {
        SetDisplayName(GetString(Report() ? Report()->GetLanguageShift() : 0, sBxrRichTextName));
    }
}

TBxRichText::~TBxRichText() = default;

void TBxRichText::SetFileName(const QString& v)
{
    if (SetIfChanged(m_fileName, v)) Repaint();
}
void TBxRichText::SetStretch(bool v)
{
    if (SetIfChanged(m_stretch, v)) Repaint();
}
void TBxRichText::SetExpression(const QString& v)
{
    if (SetIfChanged(m_expression, v)) Repaint();
}

void TBxRichText::LoadContent()
{
    m_document->SetAlignment(qtAlignment(Alignment()));
    m_document->SetDefaultFont(Font());
    if (!m_fileName.isEmpty()) {
        try {
            m_document->LoadFromFile(m_fileName);
        } catch (const ERichTextError& e) {
            throw ERichTextError(
                QStringLiteral("element '%1' (band '%2'): %3").arg(PlaceName(this), PlaceName(Band()), e.message()));
        }
        return;
    }
    // The document outlives the call, so it is cleared before the early returns; otherwise a
    // record with an empty blob would still show the text of the one before.
    m_document->Clear();
    if (m_expression.isEmpty()) {
        return;
    }
    const QByteArray blob = ReadBlobReference(Report(), DisplayName());
    if (blob.isEmpty()) {
        return;
    }
    try {
        m_document->LoadFromBytes(blob);
    } catch (const ERichTextError&) {
        m_document->Clear();   // binary data in the field: nothing to show
    }
}

int TBxRichText::Draw(TCanvas& Canvas, TRect& Rect, unsigned Flags, int MaxHeight)
{
    const int r0 = TBxrControl::Draw(Canvas, Rect, Flags, MaxHeight);
    if (m_fileName.isEmpty() && !ReportPreparing()) {
        if (!(Flags & BXR_MEASURE)) {
            DrawWrapText(Canvas, DisplayName(), Rect, 0, 0);
        }
        return r0;
    }
    LoadContent();
    const int fw = FrameWidth();
    int used;
    if (Flags & BXR_MEASURE) {
        // The base drawing has shrunk the rectangle to the inside of the frame.
        used = qMin(m_document->MeasureHeight(Rect.Width()), qMax(0, Rect.Height()));
    } else {
        used = m_document->Draw(Canvas, Rect);
    }
    // Text 50 high in a frame of width 2 asks for 54 when stretching; otherwise the base control's
    // answer stands.
    return m_stretch ? used + 2 * fw : r0;
}

}   // namespace Bxr
