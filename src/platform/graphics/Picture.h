#pragma once
// A picture holds one graphic of any supported kind, chosen by the file's content:
// BMP, JPEG, PNG, GIF, ICO (raster) or EMF / WMF (TMetafile).

#include "platform/core/BxrGlobal.h"
#include "platform/graphics/Graphic.h"

#include <QByteArray>
#include <QString>
#include <memory>

namespace Bxr {

class BXR_EXPORT TPicture : public TPersistent {
    Q_OBJECT
public:
    explicit TPicture(QObject* parent = nullptr);
    ~TPicture() override;

    // The graphic (owned), or null when the picture is empty.
    TGraphic* Graphic() const { return m_graphic; }
    // Copies graphic into a new graphic of the same class (null clears).
    void SetGraphic(const TGraphic* graphic);
    bool Empty() const { return !m_graphic || m_graphic->Empty(); }
    int Width() const { return m_graphic ? m_graphic->Width() : 0; }
    int Height() const { return m_graphic ? m_graphic->Height() : 0; }
    void Clear();

    // Detect the format from the content (never from the file name); raise EInvalidGraphic for
    // unknown, unreadable or truncated data, keeping the current graphic.
    void LoadFromFile(const QString& fileName);
    void LoadFromStream(QIODevice& stream);
    void LoadFromData(const QByteArray& data);
    void SaveToFile(const QString& fileName) const;
    void SaveToStream(QIODevice& stream) const;

    void Assign(const TPersistent* source) override;   // from a TPicture or a TGraphic

    // The streamed "Data" property: the graphic's class name as a short string (length byte,
    // then the name), then the graphic's bytes. Empty data for an empty picture.
    QByteArray WriteData() const;
    void ReadData(const QByteArray& data);   // EInvalidGraphic for an unknown class or bad bytes
    void DefineProperties(TFiler& filer) override;   // the "Data" binary property

    // A new empty graphic of a class name ("TBitmap", "TMetafile", ...), null if unknown.
    static TGraphic* CreateGraphic(const QString& className, QObject* parent);

private:
    void Take(TGraphic* graphic);
    TGraphic* m_graphic = nullptr;
};

}   // namespace Bxr
