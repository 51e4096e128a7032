#pragma once
// Helpers of the designer tests: a private settings store, and a report of known bands.

#include "report/Report.h"

#include <QSettings>
#include <QTemporaryDir>

using namespace Bxr;

// Points the user's settings store at a folder of its own for the whole test program, so that
// no test reads or writes the real one.
inline QString IsolatedSettingsDir()
{
    static QTemporaryDir dir;
    static const bool set = [] {
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir.path());
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, dir.path());
        return true;
    }();
    (void)set;
    return dir.path();
}

// The whole report as its file bytes: equal bytes, equal reports.
QByteArray ReportBytes(TBxReport* report);
