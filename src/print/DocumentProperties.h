/*
 * Holds four plain strings and a list of lines, each published as a Qt property so that
 * meta-object code can read and write it by name.
 */
#pragma once
// The descriptive properties of a document, which reports print as system data and exports
// write as document metadata.

#include "platform/component/Component.h"
#include "platform/component/Strings.h"
#include "platform/core/BxrGlobal.h"

namespace Bxr {

class BXR_EXPORT TBxProperty : public TPersistent {
    Q_OBJECT
    Q_PROPERTY(QString Author READ Author WRITE SetAuthor)
    Q_PROPERTY(QString Title READ Title WRITE SetTitle)
    Q_PROPERTY(QString Subject READ Subject WRITE SetSubject)
    Q_PROPERTY(QString Keywords READ Keywords WRITE SetKeywords)
    Q_PROPERTY(TStrings* Comments READ Comments WRITE SetComments)

public:
    explicit TBxProperty(QObject* parent = nullptr);

    QString Author() const { return m_author; }
    void SetAuthor(const QString& v) { m_author = v; }
    QString Title() const { return m_title; }
    void SetTitle(const QString& v) { m_title = v; }
    QString Subject() const { return m_subject; }
    void SetSubject(const QString& v) { m_subject = v; }
    QString Keywords() const { return m_keywords; }
    void SetKeywords(const QString& v) { m_keywords = v; }
    // Hands out the live list: lines changed through it change this object without a call of
    // SetComments.
    TStrings* Comments() const { return m_comments; }
    void SetComments(TStrings* v);   // copies the lines

private:
    QString m_author;
    QString m_title;
    QString m_subject;
    QString m_keywords;
    // Created in the constructor with this object as parent; the pointer stays the same
    // afterwards.
    TStrings* m_comments;
};

}   // namespace Bxr
