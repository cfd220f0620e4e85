#pragma once

#include "report/PreparedReport.h"
#include "report/ReportTemplate.h"

#include <QString>

#include <functional>
#include <memory>

namespace db {
class DataSet;
class Transaction;
} // namespace db

namespace report {

class PreviewWindow;
class ReportDesigner;

// The direct print service: loads a stored template and its group's statement narrowed by a
// filter, and shows, prints or designs the report. Never shown itself; made for one call.
class TDirektPrintForm
{
public:
    static constexpr int kModeShow = 1;
    static constexpr int kModePrint = 2;
    static constexpr int kModeDesign = 3;

    // What a call put before the user: nothing when the group or template was missing or
    // the mode unknown.
    enum class Shown { Nothing, Preview, Printed, Designer };

    // What the window takes from the program around it.
    struct Environment
    {
        db::Transaction *transaction = nullptr;
        // The logged-in user's login name, for GetActivUser.
        std::function<QString()> activeUser;
        // The timed warning of the message windows.
        std::function<void(const QString &text, int milliseconds)> showWarning;
        // The main window's shared designer; without one a designer is made for the call.
        ReportDesigner *designer = nullptr;
        // How the modal windows and the printer are reached; the defaults show them and use
        // the default printer.
        std::function<void(PreviewWindow &)> showPreview;
        std::function<void(ReportDesigner &)> showDesigner;
        std::function<void(const PreparedReport &, const QString &documentName)> print;
    };

    explicit TDirektPrintForm(Environment environment);
    ~TDirektPrintForm();

    // SQLKey: report group (SQL04_KEY) as decimal text; RepKey: template (SQL01_KEY);
    // mode 1 preview, 2 print without dialog, 3 designer; filter replaces the statement's WHERE.
    // Database and template errors are thrown to the caller.
    Shown DirectShowReport(const QString &SQLKey, const QString &RepKey, int mode, const QString &filter);

private:
    void saveTemplate(int reportKey, const QByteArray &stored);

    Environment m_env;
    std::unique_ptr<db::DataSet> SQL_HeaderQuery;
    std::unique_ptr<db::DataSet> ReportQuery;
    std::unique_ptr<db::DataSet> VeriKaynagi;
    std::unique_ptr<db::DataSet> BulIBQuery;
};

} // namespace report
