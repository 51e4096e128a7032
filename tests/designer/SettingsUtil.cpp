/*
 * Serialises a report into memory with WriteReportFile, so tests can compare two states byte by
 * byte.
 */
#include "DesignerTestUtil.h"

#include "platform/component/Resource.h"

#include <QBuffer>

using namespace Bxr;

QByteArray ReportBytes(TBxReport* report)
{
    QBuffer buf;
    buf.open(QIODevice::WriteOnly);
    WriteReportFile(buf, QByteArrayLiteral("Bxr Report File"), report);
    return buf.data();
}
