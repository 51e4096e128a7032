/*
 * Holds the help text about SOURCE in one place, so that commands that read data can show the same
 * wording. It parses nothing itself: the commands hand their SOURCE text to CreateDataSource, so
 * the forms accepted there and the ones described here have to be kept in step by hand.
 */
#include "Command.h"

QString DataSourceHelp()
{
    // The adjacent literals join into one string, so each line needs its own \n. Continuation
    // lines are aligned with spaces, which relies on a fixed-width terminal font.
    return QStringLiteral(
        "SOURCE (for --data NAME=SOURCE, and bxr table):\n"
        "  sqlite:FILE?sql=SELECT ...   the rows of a query over an SQLite file (opened read-only)\n"
        "      --data \"Lines=sqlite:sales.db?sql=SELECT * FROM order_lines WHERE qty > 2\"\n"
        "  sqlite:FILE?table=NAME       the rows of one table\n"
        "      --data \"Customers=sqlite:sales.db?table=customers\"\n"
        "  csv:FILE[?sep=C&encoding=E&header=no]\n"
        "                               a CSV file; sep is the separator (default ','),\n"
        "                               encoding its code page (default UTF-8), header=no when\n"
        "                               the first line holds data rather than field names\n"
        "      --data \"People=csv:people.csv?sep=;&encoding=windows-1252\"\n"
        "  db:CONNECTION?sql=SELECT ... | db:CONNECTION?table=NAME\n"
        "                               a database connection defined in the settings file\n"
        "                               ~/.config/BxSoft/BxReport.conf, group [Databases/CONNECTION]:\n"
        "                               Driver (QPSQL, QMYSQL, QODBC, QSQLITE), Host, Port,\n"
        "                               Database, User, PasswordEnv (the name of the environment\n"
        "                               variable that holds the password; it is never stored)\n"
        "      --data \"Orders=db:warehouse?sql=SELECT * FROM orders\"\n"
        "NAME is the data set's name in the report (its fields are NAME.field); a report's stored\n"
        "data sets are used unless --data replaces one of the same name; otherwise the first\n"
        "--data is the main data set.\n");
}
