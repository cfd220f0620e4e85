// Speed of the SQL code, as ratios to baselines measured in the same run:
//  1. tokenizing the test corpus against SQLite's sqlite3_complete on the same texts;
//  2. replacing the WHERE clause of a 2 KB report statement against a plain tokenize of it.

#include "core/sql/SqlTextUtils.h"
#include "core/sql/TgaBasicSQLParser.h"

#include <QDir>
#include <QFile>

#include <sqlite3.h>

#include <time.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

using namespace core::sql;

namespace {

volatile std::size_t g_sink;

// The thread's own processor time: the machine is shared, and time spent waiting for a
// processor would otherwise count against whichever side happened to wait.
double threadNanos()
{
    timespec ts;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) * 1e9 + double(ts.tv_nsec);
}

// Time per call, in nanoseconds, over one round of at least 100 ms.
template<typename Fn>
double roundNanosPerCall(Fn &&fn)
{
    std::size_t calls = 0;
    const double start = threadNanos();
    double now = start;
    do {
        for (int i = 0; i < 16; ++i)
            g_sink = g_sink + fn();
        calls += 16;
        now = threadNanos();
    } while (now - start < 1e8);
    return (now - start) / double(calls);
}

struct Pair
{
    double first;
    double second;
};

// Best time per call of each side over several rounds. The sides take turns, so that a
// busy machine weighs on both alike.
template<typename First, typename Second>
Pair nanosPerCall(First &&first, Second &&second)
{
    Pair best{1e300, 1e300};
    for (int round = 0; round < 7; ++round) {
        best.first = std::min(best.first, roundNanosPerCall(first));
        best.second = std::min(best.second, roundNanosPerCall(second));
    }
    return best;
}

QByteArray readFile(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s\n", qPrintable(path));
        std::exit(1);
    }
    return f.readAll();
}

std::size_t tokenize(TgaBasicSQLParser &tokenizer, const QString &text)
{
    std::size_t tokens = 0;
    tokenizer.setText(text);
    for (tokenizer.Reset(); tokenizer.Token() != stEnd; tokenizer.NextToken())
        ++tokens;
    return tokens;
}

} // namespace

int main()
{
    const QString top = QStringLiteral(VELMOR_SOURCE_DIR);
    const QDir corpusDir(top + QStringLiteral("/tests/core/sql/corpus"));
    std::vector<QString> texts;
    std::vector<std::string> utf8;
    std::size_t bytes = 0;
    for (const QString &name : corpusDir.entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name)) {
        const QByteArray data = readFile(corpusDir.filePath(name));
        texts.push_back(QString::fromUtf8(data));
        utf8.emplace_back(data.constData(), data.size());
        bytes += data.size();
    }

    TgaBasicSQLParser tokenizer;
    const auto [ours, sqlite] = nanosPerCall(
        [&] {
            std::size_t n = 0;
            for (const QString &t : texts)
                n += tokenize(tokenizer, t);
            return n;
        },
        [&] {
            std::size_t n = 0;
            for (const std::string &s : utf8)
                n += std::size_t(sqlite3_complete(s.c_str()));
            return n;
        });
    std::printf("corpus: %zu statements, %zu bytes\n", texts.size(), bytes);
    std::printf("  tokenize          %10.0f ns  (%.0f MB/s)\n", ours, bytes * 1e3 / ours);
    std::printf("  sqlite3_complete  %10.0f ns  (%.0f MB/s)\n", sqlite, bytes * 1e3 / sqlite);
    std::printf("  ratio tokenize / sqlite3_complete = %.2f  (goal: at most 3)\n\n", ours / sqlite);

    const QString report = QString::fromUtf8(readFile(top + QStringLiteral("/bench/sql/report_2kb.sql")));
    // The editor tokenizes the text as joined lines; the baseline tokenizes the same text.
    TgaBasicSQLParser joined;
    joined.setSQLText(TgaBasicSQLParser::splitLines(report));
    const QString reportText = joined.text();
    const QString condition = QStringLiteral("M.MAL02_IO = 'I' AND M.GEN05_KEY = 3");
    const auto [plain, edit] = nanosPerCall([&] { return tokenize(tokenizer, reportText); },
                                            [&] { return std::size_t(SetWhereInSQL(report, condition, true).size()); });
    std::printf("report statement: %lld characters\n", static_cast<long long>(reportText.size()));
    std::printf("  tokenize                  %10.0f ns\n", plain);
    std::printf("  SetWhereInSQL (merge)     %10.0f ns per statement\n", edit);
    std::printf("  ratio edit / tokenize = %.2f  (goal: at most 4)\n", edit / plain);
    return 0;
}
