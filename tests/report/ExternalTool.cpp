/*
 * Helpers that run command-line tools for the tests and read their output; problems are recorded
 * as non-fatal gtest failures, so the calling test goes on. The PDF helpers build on runTool to
 * read one page's text and the page count.
 */
#include "ExternalTool.h"

#include <QProcess>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace report::test {

QByteArray runTool(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    // Waits up to 60 seconds; a tool that cannot start or hangs gives an empty result.
    if (!process.waitForFinished(60000)) {
        ADD_FAILURE() << program.toStdString() << " did not run: " << process.errorString().toStdString();
        return {};
    }
    EXPECT_EQ(process.exitCode(), 0) << program.toStdString() << ": " << process.readAllStandardError().toStdString();
    return process.readAllStandardOutput();
}

QString pdfPageText(const QString &pdf, int page)
{
    return QString::fromUtf8(runTool(QStringLiteral("pdftotext"),
                                     {QStringLiteral("-layout"), QStringLiteral("-f"), QString::number(page),
                                      QStringLiteral("-l"), QString::number(page), pdf, QStringLiteral("-")}));
}

int pdfPageCount(const QString &pdf)
{
    const QString info = QString::fromUtf8(runTool(QStringLiteral("pdfinfo"), {pdf}));
    const QRegularExpressionMatch match = QRegularExpression(QStringLiteral(R"(Pages:\s+(\d+))")).match(info);
    // -1 when pdfinfo prints no page count.
    return match.hasMatch() ? match.captured(1).toInt() : -1;
}

} // namespace report::test
