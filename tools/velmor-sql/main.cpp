// velmor-sql: looks at a stored SELECT statement the way the program's clause editors do.
// Reads FILE or standard input; writes results to standard output, parser errors with
// their exact message to standard error (exit status 1).

#include "core/sql/SqlParseError.h"
#include "core/sql/SqlTextUtils.h"
#include "core/sql/TableNameLister.h"
#include "core/sql/TgaAdvancedSQLParser.h"
#include "core/sql/TgaSelectSQLStatement.h"

#include <QFile>
#include <QStringList>

#include <cstdio>
#include <optional>

using namespace core::sql;

namespace {

// Exit status for bad usage or unreadable input, apart from 1 for a parse error.
constexpr int kUsageError = 2;

const char kUsage[] = "usage: velmor-sql tokens [FILE]\n"
                      "       velmor-sql clauses [FILE]\n"
                      "       velmor-sql tables [FILE]\n"
                      "       velmor-sql where COND [--merge] [FILE]\n"
                      "       velmor-sql orderby LIST [--append] [FILE]\n"
                      "       velmor-sql groupby FIELDS GROUPLIST [FILE]\n";

// Writes the text as UTF-8 bytes, adding no newline.
void write(FILE *to, const QString &text)
{
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, bytes.size(), to);
}

// Escapes control characters so each token or clause stays on one tab-separated line. A tab
// becomes \t, a backslash is doubled, and any other code below 32, or 127, becomes \x with two hex
// digits: code 1 gives \x01.
QString visible(QStringView text)
{
    QString out;
    for (QChar c : text) {
        switch (c.unicode()) {
        case '\r': out += QLatin1String("\\r"); break;
        case '\n': out += QLatin1String("\\n"); break;
        case '\t': out += QLatin1String("\\t"); break;
        case '\\': out += QLatin1String("\\\\"); break;
        default:
            if (c.unicode() < 32 || c.unicode() == 127)
                out += QStringLiteral("\\x%1").arg(c.unicode(), 2, 16, QLatin1Char('0'));
            else
                out += c;
        }
    }
    return out;
}

// An empty path reads standard input. On failure it prints the reason and returns nothing, which
// main turns into status 2.
std::optional<QString> readInput(const QString &path)
{
    QFile file;
    const bool opened = path.isEmpty() ? file.open(stdin, QIODevice::ReadOnly)
                                       : (file.setFileName(path), file.open(QIODevice::ReadOnly));
    if (!opened) {
        write(stderr, QStringLiteral("velmor-sql: cannot read %1: %2\n").arg(path, file.errorString()));
        return std::nullopt;
    }
    return QString::fromUtf8(file.readAll());
}

// Prints one line per token: the kind name, a tab, then the escaped text. The stEnd token ends the
// loop and is not printed.
int printTokens(const QString &sql)
{
    TgaBasicSQLParser tokenizer;
    tokenizer.setText(sql);
    QString out;
    for (tokenizer.Reset(); tokenizer.Token() != stEnd; tokenizer.NextToken()) {
        out += tokenKindName(tokenizer.Token()) + QLatin1Char('\t') +
            visible(tokenizer.currentToken().TokenAsString()) + QLatin1Char('\n');
    }
    write(stdout, out);
    return 0;
}

// Prints the statement type. For a SELECT it then prints one line per clause, with empty text for
// an absent clause; other statement types print only the type.
int printClauses(const QString &sql)
{
    TgaAdvancedSQLParser parser;
    parser.parse(sql);
    QString out =
        QLatin1String("type\t") + statementTypeName(parser.CurrentStatement()->StatementType()) + QLatin1Char('\n');
    if (auto *s = dynamic_cast<TgaSelectSQLStatement *>(parser.CurrentStatement())) {
        const auto line = [&out](const char *name, const QString &text) {
            out += QLatin1String(name) + QLatin1Char('\t') + visible(text) + QLatin1Char('\n');
        };
        line("select", s->StatementFields().AsString());
        line("from", s->StatementTables().AsString());
        line("joins", s->JoinClauses() ? s->JoinClauses()->AsString() : QString());
        line("where", s->WhereClause().AsString());
        line("group by", s->GroupByClause().AsString());
        line("having", s->HavingClause().AsString());
        line("order by", s->OrderByClause().AsString());
    }
    write(stdout, out);
    return 0;
}

int printTables(const QString &sql)
{
    TableNameLister lister;
    bool failed = false;
    // Any warning is printed to stderr and makes the command exit with 1, even though names were
    // produced.
    lister.onWarning = [&failed](const QString &text, int) {
        write(stderr, text + QLatin1Char('\n'));
        failed = true;
    };
    const QString names = lister.GetTableNamesInSQL(sql);
    if (failed)
        return 1;
    write(stdout, names + QLatin1Char('\n'));
    return 0;
}

int usage()
{
    std::fputs(kUsage, stderr);
    return kUsageError;
}

} // namespace

int main(int argc, char **argv)
{
    QStringList args;
    for (int i = 1; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    if (args.isEmpty())
        return usage();
    const QString command = args.takeFirst();
    // The flags are removed from anywhere in the list before operands are counted, and every copy
    // is dropped, so a repeated flag counts once.
    const bool merge = args.removeAll(QStringLiteral("--merge")) > 0;
    const bool append = args.removeAll(QStringLiteral("--append")) > 0;
    // --merge goes only with where, and --append only with orderby.
    if ((merge && command != QLatin1String("where")) || (append && command != QLatin1String("orderby")))
        return usage();

    qsizetype operands = 0;
    if (command == QLatin1String("where") || command == QLatin1String("orderby"))
        operands = 1;
    else if (command == QLatin1String("groupby"))
        operands = 2;
    else if (command != QLatin1String("tokens") && command != QLatin1String("clauses") &&
             command != QLatin1String("tables"))
        return usage();
    // At most one argument may follow the operands: the file. "where X=1 in.sql" has one operand
    // and two arguments.
    if (args.size() < operands || args.size() > operands + 1)
        return usage();

    // args.value returns an empty string when no file was given, so the input then comes from
    // standard input.
    const std::optional<QString> sql = readInput(args.value(operands));
    if (!sql)
        return kUsageError;
    try {
        if (command == QLatin1String("tokens"))
            return printTokens(*sql);
        if (command == QLatin1String("clauses"))
            return printClauses(*sql);
        if (command == QLatin1String("tables"))
            return printTables(*sql);
        // The rewritten SQL from where, orderby and groupby is printed without a trailing newline.
        if (command == QLatin1String("where"))
            write(stdout, SetWhereInSQL(*sql, args.at(0), merge));
        else if (command == QLatin1String("orderby"))
            write(stdout, SetOrderByInSQL(*sql, args.at(0), append));
        else
            write(stdout, SetGroupByInSQL(*sql, args.at(0), args.at(1)));
        return 0;
    } catch (const SqlParseError &e) {
        write(stderr, e.message() + QLatin1Char('\n'));
        return 1;
    }
}
