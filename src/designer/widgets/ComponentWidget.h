#pragma once
// A print component on a form: a small icon widget that owns the component. Qt Designer shows it
// on the form and edits the component's published properties (mirrored as dynamic properties
// of the widget); the whole component, bands and elements included, is kept in ComponentText,
// its text form, so that the .ui file carries it and uic builds it into the host program. In the
// program the widget stays hidden: it only holds the component.

#include "platform/core/BxrGlobal.h"
#include "print/PrintComponent.h"

#include <QIcon>
#include <QWidget>
#include <functional>

namespace Bxr {

/// A print component on a Qt Designer form: a hidden widget that owns the component and keeps
/// it in the .ui file.
class BXR_EXPORT TBxComponentWidget : public QWidget {
    Q_OBJECT
    // In the .ui file as bytes (<cstring>, UTF-8): no form writer offers a byte string for
    // translation, so uic sets the component once in setupUi and never in retranslateUi, and
    // the text stays out of the program's translation files. Forms that hold it as a <string>
    // read as before.
    Q_PROPERTY(QByteArray ComponentText READ ComponentTextUtf8 WRITE SetComponentTextUtf8 DESIGNABLE true STORED true)
public:
    /// make creates the component (owned by the widget), now and whenever its text is read anew.
    TBxComponentWidget(std::function<TComponent*()> make, QWidget* parent);
    ~TBxComponentWidget() override;

    TComponent* Component() const { return m_component; }
    TBxPrintBaseComponent* PrintComponent() const { return qobject_cast<TBxPrintBaseComponent*>(m_component); }

    /// The component's stream in its text form; setting it reads the component anew (EReadError,
    /// with the component unchanged, for text that does not load).
    QString ComponentText() const;
    void SetComponentText(const QString& text);
    QByteArray ComponentTextUtf8() const { return ComponentText().toUtf8(); }
    void SetComponentTextUtf8(const QByteArray& text) { SetComponentText(QString::fromUtf8(text)); }

    /// The published properties of plain kinds (numbers, texts, truth values, names of
    /// enumerations, nested ones as "Frame.Color") that are mirrored as dynamic properties.
    QList<QByteArray> MirroredProperties() const { return m_mirrored; }
    /// In Qt Designer: the widget shows as an icon, and the component is in design state (so that
    /// "Preview..." shows the preview window, never a handler of the program).
    void SetDesignTime(bool v);
    bool DesignTime() const { return m_designTime; }
    /// The picture on the form (Qt Designer's widget box icon of the component); without one the
    /// widget draws a sheet with the initials of the component's class.
    void SetPicture(const QIcon& picture);

    /// To be called after the component was changed in place (by the report designer): reads the
    /// mirrored properties anew.
    void ComponentEdited();

    QSize sizeHint() const override { return QSize(40, 40); }

Q_SIGNALS:
    /// The mirrored properties were read anew from the component (a new text, an edit in place);
    /// whoever keeps copies of them (the form editor's property sheet) reads them again.
    void MirroredPropertiesChanged();

protected:
    bool event(QEvent* e) override;
    void paintEvent(QPaintEvent*) override;

private:
    void MirrorProperties();
    std::function<TComponent*()> m_make;
    TComponent* m_component;
    QList<QByteArray> m_mirrored;
    bool m_mirroring = false;
    bool m_designTime = false;
    QIcon m_picture;
};

class TBxReport;
class TBxPrintData;
class TBxPrintStringGrid;
class TBxPrintText;
class TBxrCompositeReport;

/// A report on a form; Report() is the designed TBxReport.
class BXR_EXPORT TBxReportWidget : public TBxComponentWidget {
    Q_OBJECT
public:
    explicit TBxReportWidget(QWidget* parent = nullptr);
    TBxReport* Report() const;
};

/// A table print of a data set on a form.
class BXR_EXPORT TBxPrintDataWidget : public TBxComponentWidget {
    Q_OBJECT
public:
    explicit TBxPrintDataWidget(QWidget* parent = nullptr);
    TBxPrintData* PrintData() const;
};

/// A table print of a string grid on a form.
class BXR_EXPORT TBxPrintStringGridWidget : public TBxComponentWidget {
    Q_OBJECT
public:
    explicit TBxPrintStringGridWidget(QWidget* parent = nullptr);
    TBxPrintStringGrid* PrintStringGrid() const;
};

/// A text file print on a form.
class BXR_EXPORT TBxPrintTextWidget : public TBxComponentWidget {
    Q_OBJECT
public:
    explicit TBxPrintTextWidget(QWidget* parent = nullptr);
    TBxPrintText* PrintText() const;
};

/// Several reports printed as one document, on a form.
class BXR_EXPORT TBxrCompositeReportWidget : public TBxComponentWidget {
    Q_OBJECT
public:
    explicit TBxrCompositeReportWidget(QWidget* parent = nullptr);
    TBxrCompositeReport* CompositeReport() const;
};

}   // namespace Bxr
