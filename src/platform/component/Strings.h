#pragma once
// A list of text lines as a persistent object. As a property of another object it streams as
// the "Strings" list ("Comments.Strings = ( 'line' ... )").

#include "platform/component/Component.h"
#include "platform/core/BxrGlobal.h"

#include <QStringList>

namespace Bxr {

class BXR_EXPORT TStrings : public TPersistent {
    Q_OBJECT
public:
    explicit TStrings(QObject* parent = nullptr);

    int Count() const { return int(m_lines.size()); }
    QString Strings(int index) const { return m_lines.at(index); }
    void SetStrings(int index, const QString& s);
    int Add(const QString& s);
    void Insert(int index, const QString& s);
    void Delete(int index);
    void Clear();
    int IndexOf(const QString& s) const;   // case-insensitive, -1 when absent

    // The lines joined with "\n" (each line ended); SetText splits at CR, LF or CR LF.
    QString Text() const;
    void SetText(const QString& text);
    QStringList List() const { return m_lines; }
    void SetList(const QStringList& lines);

    // Called after every change, for owners that repaint.
    std::function<void()> OnChange;

    void Assign(const TPersistent* source) override;
    void DefineProperties(TFiler& filer) override;

protected:
    void AssignTo(TPersistent* dest) const override;

private:
    void Changed();
    QStringList m_lines;
};

class BXR_EXPORT TStringList : public TStrings {
    Q_OBJECT
public:
    explicit TStringList(QObject* parent = nullptr);
};

}   // namespace Bxr
