// Feeds arbitrary text to the tokenizer, the statement parser and the text utilities.
// Every run must end in the round trip or in one of the documented parser errors; any
// other outcome aborts so that the fuzzer keeps the input.

#include "core/sql/ParameterList.h"
#include "core/sql/SqlParseError.h"
#include "core/sql/SqlTextUtils.h"
#include "core/sql/TableNameLister.h"
#include "core/sql/TgaAdvancedSQLParser.h"
#include "core/sql/TgaSelectSQLStatement.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

using namespace core::sql;

namespace {

[[noreturn]] void fail(const char *what, const QString &detail)
{
    std::fprintf(stderr, "%s: %s\n", what, detail.toUtf8().constData());
    std::abort();
}

void checkDocumented(const SqlParseError &e)
{
    static const char *const kPrefixes[] = {
        "No end quote (",
        "The type of quote ",
        "Statement status code is 257",
        "Statement part parser \"",
        "Cant \"ExecuteTokeAdded\": stament part inavlid, part parser class: \"",
        "Cant \"ExecuteTokeAdded\": stament part parse finished, part parser class: \"",
        "\"GROUP BY\": \"GROUP\" not followed by \"BY\"",
        "\"ORDER BY\": \"ORDER\" not followed by \"BY\"",
        "\"ORDERY BY ... NULLS [FIRST|LAST]\": \"NULLS\" not followed by \"FIRST\" or \"LAST\"",
        "Sub-selects nested deeper than ",
    };
    for (const char *prefix : kPrefixes) {
        if (e.message().startsWith(QLatin1String(prefix)))
            return;
    }
    fail("undocumented error", e.message());
}

void roundTrip(const QString &text)
{
    TgaBasicSQLParser tokenizer;
    tokenizer.setText(text);
    QString rendered;
    try {
        for (tokenizer.Reset(); tokenizer.Token() != stEnd; tokenizer.NextToken())
            rendered += tokenizer.currentToken().TokenAsString();
    } catch (const SqlParseError &e) {
        checkDocumented(e);
        return;
    }
    if (rendered != text)
        fail("round trip", text);
}

void parse(const QString &text)
{
    TgaAdvancedSQLParser parser;
    try {
        parser.parse(text);
    } catch (const SqlParseError &e) {
        checkDocumented(e);
        return;
    }
    if (parser.CurrentStatement()->AsString() != parser.text())
        fail("statement text", text);
}

template<typename Edit>
void edit(Edit &&run)
{
    try {
        run();
    } catch (const SqlParseError &e) {
        checkDocumented(e);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    // The first byte picks how the rest is read: as UTF-8 or as Latin-1, which reaches
    // every code from 1 to 255.
    const char *bytes = reinterpret_cast<const char *>(data + 1);
    const qsizetype length = qsizetype(size - 1);
    const QString text = (data[0] & 1) ? QString::fromLatin1(bytes, length) : QString::fromUtf8(bytes, length);

    roundTrip(text);
    parse(text);
    edit([&] { SetWhereInSQL(text, QStringLiteral("A = 1"), data[0] & 2); });
    edit([&] { SetOrderByInSQL(text, QStringLiteral("A DESC"), data[0] & 4); });
    edit([&] { SetGroupByInSQL(text, QStringLiteral("A, COUNT(*)"), QStringLiteral("A")); });
    edit([&] { toPositional(text); });
    TableNameLister lister;
    lister.GetTableNamesInSQL(text);
    ReplaceMarkerInSQL(text, text.left(8));
    ReplaceParameters(text, {QStringLiteral("<1>"), QStringLiteral("[1]")}, {QStringLiteral("=")});
    return 0;
}
