#pragma once

#include <QString>
#include <QStringList>

// One run of velmor-report: reads a stored template (or a .fr4 file) and its group's
// statement, narrows the statement like direct print, and writes one export.
class ReportCommand
{
public:
    struct Options
    {
        QString database;
        QString user = QStringLiteral("SYSDBA");
        QString password; // empty: the configured administrator password
        QString reportKey;
        QString templateFile;
        QString groupKey;
        QString filter;
        QString format;
        QString output;
    };

    // Throws with a message for standard error; returns the files written.
    static QStringList run(const Options &options);
};
