#pragma once
// What a data source's SQL text holds, read as its server splits it: statements end at
// semicolons outside quotes, comments and PostgreSQL's dollar quoting. Servers run every
// statement of a text they are given, so a data source is held to one that reads. The rules
// must be the server's own: a backslash taken as an escape where the server does not, or a
// comment nested where it is not, would hide a second statement from the check.

#include "platform/core/BxrGlobal.h"

#include <QString>

namespace Bxr {

enum class TSqlDialect {
    PostgreSQL,   // '...' ('' inside), E'...' (backslash escapes), "...", -- and nested /* */, $tag$...$tag$
    MySQL,   // '...' and "..." with backslash escapes (or without, under NO_BACKSLASH_ESCAPES), `...`, #, -- , /* */
    Other,   // a lexer not known here: no semicolon but a last one
};

struct BXR_EXPORT TSqlText {
    int Statements = 0;   // those holding anything but blanks and comments
    QString FirstWord;   // of the first statement, upper case ("SELECT", "WITH", "(")
    bool Unterminated = false;   // a quote or comment runs to the end
};

BXR_EXPORT TSqlText ScanSqlText(const QString& Sql, TSqlDialect Dialect);

// Empty when Sql is one statement that reads (SELECT, WITH, VALUES, TABLE, SHOW or a
// parenthesised one) under Dialect's rules; else why not, for the data source's error.
BXR_EXPORT QString WhyNotOneReadingStatement(const QString& Sql, TSqlDialect Dialect);

}   // namespace Bxr
