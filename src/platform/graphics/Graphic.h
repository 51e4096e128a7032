#pragma once
// Graphics a picture can hold: raster images (BMP, JPEG, PNG, GIF, ICO through QImage) and
// metafiles (Metafile.h).

#include "platform/component/Component.h"
#include "platform/core/BxrGlobal.h"
#include "platform/core/Exception.h"
#include "platform/graphics/Rect.h"

#include <QByteArray>
#include <QImage>
#include <QString>

class QIODevice;

namespace Bxr {

class TCanvas;

// A graphic file or stream that cannot be read: unknown format, truncated or corrupt data.
class BXR_EXPORT EInvalidGraphic : public Exception {
public:
    using Exception::Exception;
};

class BXR_EXPORT TGraphic : public TPersistent {
    Q_OBJECT
public:
    explicit TGraphic(QObject* parent = nullptr) : TPersistent(parent) {}
    virtual bool Empty() const = 0;
    virtual int Width() const = 0;   // pixels
    virtual int Height() const = 0;
    // Reads the whole remaining stream; raises EInvalidGraphic and keeps the old content when
    // the data cannot be read.
    virtual void LoadFromStream(QIODevice& stream) = 0;
    virtual void SaveToStream(QIODevice& stream) const = 0;
    void LoadFromFile(const QString& fileName);   // EInvalidGraphic also for a missing file
    virtual void SaveToFile(const QString& fileName) const;
    void LoadFromData(const QByteArray& data);
    QByteArray SaveToData() const;
    // Draws the part source (graphic pixels) stretched over dest.
    virtual void Draw(TCanvas& canvas, const TRect& dest, const TRect& source) const = 0;
    // A new graphic of the same class, empty.
    virtual TGraphic* CreateEmpty(QObject* parent) const = 0;
};

// Raster image; the subclasses differ only in the file format they write.
class BXR_EXPORT TRasterGraphic : public TGraphic {
    Q_OBJECT
public:
    explicit TRasterGraphic(QObject* parent = nullptr) : TGraphic(parent) {}
    bool Empty() const override { return m_image.isNull(); }
    int Width() const override { return m_image.width(); }
    int Height() const override { return m_image.height(); }
    void SetSize(int width, int height);   // white image of that size
    const QImage& Image() const { return m_image; }
    void SetImage(const QImage& image);   // the image as edited: saved in FileFormat()
    void LoadFromStream(QIODevice& stream) override;
    void SaveToStream(QIODevice& stream) const override;
    void Draw(TCanvas& canvas, const TRect& dest, const TRect& source) const override;
    void Assign(const TPersistent* source) override;
    // Qt image format written by SaveToStream ("BMP", "JPEG", "PNG", "GIF" (written as PNG
    // where Qt has no GIF writer), "ICO").
    virtual const char* FileFormat() const = 0;

protected:
    QByteArray m_original;   // bytes as loaded, written back unchanged while the image is unmodified

private:
    QImage m_image;
};

class BXR_EXPORT TBitmap : public TRasterGraphic {
    Q_OBJECT
public:
    explicit TBitmap(QObject* parent = nullptr) : TRasterGraphic(parent) {}
    const char* FileFormat() const override { return "BMP"; }
    TGraphic* CreateEmpty(QObject* parent) const override { return new TBitmap(parent); }
};

class BXR_EXPORT TJPEGImage : public TRasterGraphic {
    Q_OBJECT
public:
    explicit TJPEGImage(QObject* parent = nullptr) : TRasterGraphic(parent) {}
    const char* FileFormat() const override { return "JPEG"; }
    TGraphic* CreateEmpty(QObject* parent) const override { return new TJPEGImage(parent); }
};

class BXR_EXPORT TPngImage : public TRasterGraphic {
    Q_OBJECT
public:
    explicit TPngImage(QObject* parent = nullptr) : TRasterGraphic(parent) {}
    const char* FileFormat() const override { return "PNG"; }
    TGraphic* CreateEmpty(QObject* parent) const override { return new TPngImage(parent); }
};

class BXR_EXPORT TGIFImage : public TRasterGraphic {
    Q_OBJECT
public:
    explicit TGIFImage(QObject* parent = nullptr) : TRasterGraphic(parent) {}
    const char* FileFormat() const override { return "GIF"; }
    TGraphic* CreateEmpty(QObject* parent) const override { return new TGIFImage(parent); }
};

class BXR_EXPORT TIcon : public TRasterGraphic {
    Q_OBJECT
public:
    explicit TIcon(QObject* parent = nullptr) : TRasterGraphic(parent) {}
    const char* FileFormat() const override { return "ICO"; }
    TGraphic* CreateEmpty(QObject* parent) const override { return new TIcon(parent); }
};

}   // namespace Bxr
