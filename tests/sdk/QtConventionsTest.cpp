// The controls and components as Qt Designer, QML and Qt code see them: published values are
// Q_PROPERTYs that take what is set by name, and every classic handler has a Qt signal that
// fires with it.
#include "controls/ColorPickers.h"
#include "controls/StyleCombos.h"
#include "output/gui/PageView.h"
#include "../preview/PreviewTestDoc.h"

#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

using namespace Bxr;

// Drives the controls from outside, as Qt tools and host code do. The first test sets values
// through the meta-object system by property name and reads them back the same way. The second
// attaches a classic handler and a signal spy to the same object, causes one change and compares
// the counts. Both use a small preview document that has to be prepared before the preview control
// shows its pages.
TEST(QtConventions, PublishedValuesAreWritablePropertiesByName)
{
    TPreviewDoc doc(3);
    doc.Prepare();
    // The shared pointer lets several rows use one preview, while the other rows keep their own
    // control alive until the table goes.
    struct Case {
        std::shared_ptr<QObject> object;
        const char* name;
        QVariant value;
    };
    // Its rows build on each other: the report is set first, so page 2 falls within the document's
    // three pages. The preview is declared after doc and is therefore destroyed before it.
    const auto preview = std::make_shared<TBxrPreview>();
    const QList<Case> cases = {
        {preview, "Report", QVariant::fromValue(static_cast<TBxPrintBaseComponent*>(&doc))},
        {preview, "PageNumber", 2},
        {preview, "Zoom", 150},
        {preview, "ShowMargins", true},
        {preview, "ShowGrid", true},
        {preview, "ZoomByClick", int(zcInc)},
        {std::make_shared<TBxColorsCombo>(), "ColorMode", int(cmColor | cmStandardColors)},
        {std::make_shared<TBxColorsCombo>(), "ColorNames", QStringList{"Schwarz"}},
        {std::make_shared<TBxColorsCombo>(), "ColorValue", int(clRed)},
        {std::make_shared<TBxFontNamesCombo>(), "Device", int(fdBoth)},
        {std::make_shared<TBxFontNamesCombo>(), "Options", int(foScalableOnly)},
        {std::make_shared<TBxFontNamesCombo>(), "FontName", QStringLiteral("Liberation Sans")},
        {std::make_shared<TBxFontSizesCombo>(), "FontSize", 14},
        {std::make_shared<TBxBrushPenStyleCombo>(), "BrushPenMode", int(bpmPen)},
        {std::make_shared<TBxBrushPenStyleCombo>(), "BrushStyle", int(bsCross)},
        {std::make_shared<TBxBrushPenStyleCombo>(), "PenStyle", int(psDot)},
        {std::make_shared<TBxBrushPenStyleCombo>(), "ShowNames", true},
        {std::make_shared<TBxBrushPenStyleCombo>(), "PenNames", QStringList{"Voll"}},
        {std::make_shared<TColorButton>(), "Color", int(clRed)},
        {std::make_shared<TColorButton>(), "ColorType", int(ctcFill)},
        {std::make_shared<TColorButton>(), "Flat", false},
    };
    for (const Case& c : cases) {
        const QMetaObject* meta = c.object->metaObject();
        SCOPED_TRACE(std::string(meta->className()) + "." + c.name);
        // Checked first because setProperty with an unknown name would add a dynamic property,
        // which then reads back without trouble.
        const int index = meta->indexOfProperty(c.name);
        ASSERT_GE(index, 0) << "not a Q_PROPERTY";
        EXPECT_TRUE(meta->property(index).isDesignable());
        // setProperty returns false when the value cannot be converted to the property's type or
        // the property is not writable.
        ASSERT_TRUE(c.object->setProperty(c.name, c.value));
        QVariant back = c.object->property(c.name);
        // Enum and flag properties read back as their own type, while the table holds plain ints
        // such as int(zcInc), so both sides are brought to int.
        if (meta->property(index).isEnumType()) back = back.toInt();
        EXPECT_EQ(back, c.value);
    }
    // The typed getters confirm that the values set by name reached the control itself.
    EXPECT_EQ(preview->Zoom(), 150);
    EXPECT_EQ(preview->ZoomByClick(), zcInc);
}

TEST(QtConventions, EveryHandlerHasASignalAndBothFire)
{
    // A combo picked by the user.
    TBxBrushPenStyleCombo combo;
    combo.SetBrushPenMode(bpmPen);
    combo.show();
    int handled = 0;
    combo.OnChange = [&] { ++handled; };
    // The handler and the spy are attached after the mode is set and the combo shown, so only the
    // key press is counted.
    QSignalSpy changed(&combo, &TBxBrushPenStyleCombo::changed);
    combo.setFocus();
    // Down moves the selection by one item as a user would; an exact count of 1 also rules out a
    // double notification.
    QTest::keyClick(&combo, Qt::Key_Down);
    EXPECT_EQ(handled, 1);
    EXPECT_EQ(changed.count(), 1);

    // The colour button's colour.
    TColorButton button;
    int colours = 0;
    button.OnChange = [&] { ++colours; };
    QSignalSpy colourChanged(&button, &TColorButton::changed);
    button.SetColor(clBlue);
    EXPECT_EQ(colours, 1);
    EXPECT_EQ(colourChanged.count(), 1);

    // The preview control's page and zoom.
    TPreviewDoc doc(3);
    doc.Prepare();
    TBxrPreview preview;
    // Done before the counters are attached, so whatever the new report triggers does not count.
    preview.SetReport(&doc);
    int pages = 0, zooms = 0;
    preview.PageNumberChangeEvent = [&](TBxrPreview*) { ++pages; };
    preview.ZoomChangeEvent = [&](TBxrPreview*) { ++zooms; };
    QSignalSpy pageChanged(&preview, &TBxrPreview::pageNumberChanged);
    QSignalSpy zoomChanged(&preview, &TBxrPreview::zoomChanged);
    preview.SetPageNumber(3);
    preview.SetZoom(75);
    EXPECT_EQ(pages, 1);
    EXPECT_EQ(zooms, 1);
    // An ASSERT, since first() on an empty list is not allowed. The inner first() is the signal's
    // first argument, here the new page number 3.
    ASSERT_EQ(pageChanged.count(), 1);
    EXPECT_EQ(pageChanged.first().first().toInt(), 3);
    ASSERT_EQ(zoomChanged.count(), 1);
    EXPECT_EQ(zoomChanged.first().first().toInt(), 75);

    // A print component's document and pages.
    TPreviewDoc printed(2);
    int begun = 0, ended = 0;
    // Has to be in place before Prepare, which is what begins the pages: two pages give two
    // beginPage calls and a single endDoc.
    printed.OnBeginPage = [&](TComponent*, int) { ++begun; };
    printed.OnEndDoc = [&](TComponent*) { ++ended; };
    QSignalSpy beginPage(&printed, &TBxPrintBaseComponent::beginPage);
    QSignalSpy endDoc(&printed, &TBxPrintBaseComponent::endDoc);
    printed.Prepare();
    EXPECT_EQ(begun, 2);
    EXPECT_EQ(beginPage.count(), 2);
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(endDoc.count(), 1);
}
