#pragma once
// The Free Pascal class library's converters of the classic component format, compiled at test
// time into a temporary folder: an implementation independent of ours to check against.

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QString>
#include <QTemporaryDir>
#include <gtest/gtest.h>

class FpcConverter {
public:
    // Compiles the converter; an empty string when it is ready, else why it is not (no fpc, or a
    // failed compile), for GTEST_SKIP or a failure.
    QString Build()
    {
        const QString fpc = QStandardPaths::findExecutable(QStringLiteral("fpc"));
        if (fpc.isEmpty()) {
            return QStringLiteral("fpc is not installed");
        }
        if (!m_dir.isValid()) {
            return QStringLiteral("no temporary folder");
        }
        QFile src(m_dir.filePath(QStringLiteral("conv.pas")));
        if (!src.open(QIODevice::WriteOnly)) {
            return src.errorString();
        }
        src.write(kProgram);
        src.close();
        QProcess p;
        p.setWorkingDirectory(m_dir.path());
        p.start(fpc, {QStringLiteral("-O1"), QStringLiteral("conv.pas")});
        if (!p.waitForFinished(120000) || p.exitCode() != 0) {
            return QStringLiteral("fpc failed: ") + QString::fromUtf8(p.readAllStandardOutput());
        }
        return QString();
    }

    // mode: t2b (text to stream), b2t, t2r (text to resource), r2t.
    QByteArray Run(const char* mode, const QByteArray& input)
    {
        QFile in(m_dir.filePath(QStringLiteral("in")));
        EXPECT_TRUE(in.open(QIODevice::WriteOnly));
        in.write(input);
        in.close();
        QProcess p;
        p.start(
            m_dir.filePath(QStringLiteral("conv")),
            {QString::fromLatin1(mode), m_dir.filePath(QStringLiteral("in")), m_dir.filePath(QStringLiteral("out"))});
        EXPECT_TRUE(p.waitForFinished(30000));
        EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardOutput().toStdString();
        QFile out(m_dir.filePath(QStringLiteral("out")));
        EXPECT_TRUE(out.open(QIODevice::ReadOnly));
        return out.readAll();
    }

    // A text form with whitespace dropped and float literals in one notation (Free Pascal writes
    // 1.5000000000000000E+0000), so that only content differs.
    static QString Normalized(const QString& text)
    {
        static const QRegularExpression floats(R"((?<![\w#'$])-?\d+\.\d+(E[+-]?\d+)?|(?<![\w#'$])-?\d+E[+-]?\d+)");
        QString out;
        qsizetype last = 0;
        for (auto it = floats.globalMatch(text); it.hasNext();) {
            const auto m = it.next();
            out += text.mid(last, m.capturedStart() - last) + QString::number(m.captured().toDouble(), 'g', 15);
            last = m.capturedEnd();
        }
        out += text.mid(last);
        return out.remove(QRegularExpression(QStringLiteral("\\s")));
    }

private:
    static constexpr const char* kProgram = R"(program conv;
{$mode objfpc}{$H+}
uses Classes, SysUtils;
var i, o: TFileStream;
begin
  i := TFileStream.Create(ParamStr(2), fmOpenRead);
  o := TFileStream.Create(ParamStr(3), fmCreate);
  if ParamStr(1) = 't2b' then ObjectTextToBinary(i, o)
  else if ParamStr(1) = 'b2t' then ObjectBinaryToText(i, o)
  else if ParamStr(1) = 't2r' then ObjectTextToResource(i, o)
  else ObjectResourceToText(i, o);
  o.Free;
  i.Free;
end.
)";
    QTemporaryDir m_dir;
};
