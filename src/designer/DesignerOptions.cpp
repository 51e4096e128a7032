/*
 * Carries the designer's preferences between one process-wide record and the user's settings
 * store. Loading overwrites a field only when its stored text passes the checks of readBool or
 * readSize, so the record's earlier values act as defaults. Saving writes the same keys in the
 * same group, plus a version text that loading does not read.
 */
#include "designer/DesignerOptions.h"

#include <QSettings>

namespace Bxr {

// Built on the first call with the defaults of the struct; LoadLayout has to be called to bring in
// stored values.
TBxDesignerOptions& DesignerOptions()
{
    static TBxDesignerOptions options;
    return options;
}

namespace {

void readBool(const QSettings& s, const char* key, bool& target)
{
    const QVariant v = s.value(QLatin1String(key));
    if (!v.isValid()) {
        return;
    }
    // Going through text accepts a number 1, a bool or the word "True" alike; other text, such as
    // "yes", leaves target alone.
    const QString text = v.toString().trimmed().toLower();
    if (text == QLatin1String("1") || text == QLatin1String("true")) {
        target = true;
    } else if (text == QLatin1String("0") || text == QLatin1String("false")) {
        target = false;
    }
}

// Grid sizes divide positions: anything below one pixel keeps the current size.
void readSize(const QSettings& s, const char* key, int& target)
{
    bool ok = false;
    const int v = s.value(QLatin1String(key)).toString().trimmed().toInt(&ok);
    // "12" is taken, while "0", "1001" and "8px" keep the current size.
    if (ok && v >= 1 && v <= 1000) {
        target = v;
    }
}

}   // namespace

void LoadLayout(TBxDesignerOptions& options)
{
    QSettings s(QSettings::UserScope, QLatin1String(kBxSettingsOrganization), QLatin1String(kBxSettingsApplication));
    s.beginGroup(QLatin1String(kBxSettingsGroup));
    readBool(s, "DisplayGrid", options.DisplayGrid);
    readBool(s, "SnapToGrid", options.SnapToGrid);
    readSize(s, "GridSizeX", options.GridSizeX);
    readSize(s, "GridSizeY", options.GridSizeY);
    readBool(s, "ShowBandTitle", options.ShowBandTitle);
    readBool(s, "Flat", options.Flat);
}

void SaveLayout(const TBxDesignerOptions& options, const QString& version)
{
    QSettings s(QSettings::UserScope, QLatin1String(kBxSettingsOrganization), QLatin1String(kBxSettingsApplication));
    s.beginGroup(QLatin1String(kBxSettingsGroup));
    s.setValue(QStringLiteral("Version"), version);
    // Flags are stored as 1 or 0, both of which readBool understands.
    s.setValue(QStringLiteral("DisplayGrid"), int(options.DisplayGrid));
    s.setValue(QStringLiteral("SnapToGrid"), int(options.SnapToGrid));
    s.setValue(QStringLiteral("GridSizeX"), options.GridSizeX);
    s.setValue(QStringLiteral("GridSizeY"), options.GridSizeY);
    s.setValue(QStringLiteral("ShowBandTitle"), int(options.ShowBandTitle));
    s.setValue(QStringLiteral("Flat"), int(options.Flat));
}

}   // namespace Bxr
