#pragma once
// The rich text element: RTF, HTML or plain text from a file or from a blob field, laid out
// in the element's rectangle with the element's font and alignment where the content sets none.

#include "platform/core/BxrGlobal.h"
#include "platform/richtext/RichTextDocument.h"
#include "report/Controls.h"

#include <memory>

namespace Bxr {

class BXR_EXPORT TBxRichText : public TBxrControl {
    Q_OBJECT
    Q_PROPERTY(QString FileName READ FileName WRITE SetFileName)
    Q_PROPERTY(bool Stretch READ Stretch WRITE SetStretch)
    Q_PROPERTY(QString Expression READ Expression WRITE SetExpression)
public:
    Q_INVOKABLE explicit TBxRichText(TComponent* owner = nullptr);
    ~TBxRichText() override;

    QString FileName() const { return m_fileName; }
    void SetFileName(const QString& v);
    bool Stretch() const { return m_stretch; }
    void SetStretch(bool v);
    QString Expression() const { return m_expression; }
    void SetExpression(const QString& v);
    // The content last loaded by Draw.
    const TRichTextDocument& RichText() const { return *m_document; }

    // A missing or unreadable file raises ERichTextError; a missing source or field, or field
    // data that is not text, leaves the element empty.
    int Draw(TCanvas& Canvas, TRect& Rect, unsigned Flags, int MaxHeight) override;

private:
    void LoadContent();

    QString m_expression;
    std::unique_ptr<TRichTextDocument> m_document;
    QString m_fileName;
    bool m_stretch = true;
};

}   // namespace Bxr
