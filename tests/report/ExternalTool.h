#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace report::test {

// Runs a command-line tool (pdftotext, pdfinfo, unzip) and returns its standard output;
// a failure to start or a non-zero exit fails the calling test.
QByteArray runTool(const QString &program, const QStringList &arguments);

// Text of one page (1-based) of a PDF as pdftotext reads it, layout kept.
QString pdfPageText(const QString &pdf, int page);
int pdfPageCount(const QString &pdf);

} // namespace report::test
