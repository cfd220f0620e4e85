/*
 * Offscreen tool that logs into the program and saves a picture of each permitted menu entry's
 * window. It checks the database connection and writes a private parameter file. It then shows the
 * main form and logs in through the login window with ModalAnswerer. After that it opens each
 * requested menu entry and saves a picture of its window. Modal windows are caught by the answerer
 * from inside their modal loop, and non-modal ones are found as new MDI subwindows. Written paths
 * go to standard output, and problems to standard error.
 */
#include "ModalAnswerer.h"
#include "WindowPicture.h"

#include "app/MenuTable.h"
#include "app/ProgramEnd.h"
#include "app/TDModule.h"
#include "app/TMainForm.h"
#include "core/params/ConnectionParams.h"
#include "core/params/ParamsFile.h"
#include "core/params/ServerPassword.h"
#include "db/DataSet.h"
#include "db/Database.h"
#include "db/Error.h"
#include "widgets/grid/GridModel.h"
#include "widgets/grid/GridTableView.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCommandLineParser>
#include <QDeadlineTimer>
#include <QDir>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>

#include <algorithm>
#include <climits>

namespace {

// DB as velmor-db takes it: a bare path for the embedded engine, or server:path.
core::params::ConnectionParams paramsFor(const QString &database, qint32 configNo)
{
    // "db1:/data/v.fdb" gives server "db1" and path "/data/v.fdb"; "/data/a:b.fdb" has a slash
    // before its colon, and a leading colon has no server name, so both stay bare paths.
    core::params::ConnectionParams params;
    const qsizetype colon = database.indexOf(QLatin1Char(':'));
    const bool hasServer = colon > 0 && !database.left(colon).contains(QLatin1Char('/'));
    params.serverName = hasServer ? database.left(colon) : QString();
    params.serverPath = hasServer ? database.mid(colon + 1) : database;
    params.userName = QStringLiteral("SYSDBA");
    params.password = core::params::serverPassword();
    params.useEvent = QStringLiteral("H");
    params.configNo = configNo;
    return params;
}

// Polls the condition, processing events for at most 50 ms between polls so timers and database
// events keep running; returns false once the deadline has passed.
bool waitUntil(const std::function<bool()> &condition, int milliseconds)
{
    QDeadlineTimer deadline(milliseconds);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QApplication::processEvents(QEventLoop::AllEvents, 50);
    }
    return true;
}

// Chooses the user in the login's list, types the password and presses "Ok". A refused
// password brings up the timed warning from inside "Ok"; it is seen and closed.
ModalAnswerer::Answer login(const QString &user, const QString &password, ModalAnswerer &answerer, bool &found,
                            bool &refused)
{
    // found and refused are captured by reference, so the caller's variables must outlive the
    // answer; in main they are locals of main.
    return [user, password, &answerer, &found, &refused](QWidget *window) {
        auto *grid = window->findChild<widgets::GridTableView *>(QStringLiteral("UserGridDBTableView"));
        auto *edit = window->findChild<QLineEdit *>(QStringLiteral("PswMaskEdit"));
        auto *ok = window->findChild<QAbstractButton *>(QStringLiteral("cxOkeyButton"));
        // Without the expected controls the window is closed unanswered; found then stays false
        // and main reports a failed login.
        if (!grid || !edit || !ok) {
            window->close();
            return;
        }
        const widgets::GridModel *model = grid->gridModel();
        const int column = model->columnOfField(QStringLiteral("SYS01_KULLANICI_ADI"));
        // Selects the first row whose name matches case-insensitively, then stops looking.
        for (int row = 0; row < model->rowCount() && !found; ++row) {
            if (model->index(row, column).data().toString().compare(user, Qt::CaseInsensitive) == 0) {
                grid->setCurrentIndex(model->index(row, column));
                found = true;
            }
        }
        edit->setText(password);
        // Armed before the click because the warning opens inside it. On success this answer stays
        // pending until main clears it.
        answerer.answerNext([&refused](QWidget *warning) {
            refused = true;
            warning->close();
        });
        ok->click();
    };
}

// Keys that are not numbers sort after all numeric keys.
int numeric(const QString &key)
{
    bool ok = false;
    const int value = key.toInt(&ok);
    return ok ? value : INT_MAX;
}

} // namespace

int main(int argc, char *argv[])
{
    // Defaults to the offscreen platform, but keeps a platform the caller chose.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Velmor"));
    QApplication::setApplicationName(QStringLiteral("Velmor"));
    QTextStream out(stdout);
    QTextStream err(stderr);

    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Logs in as a user offscreen and writes a picture of each menu entry's window."));
    parser.addHelpOption();
    const QCommandLineOption databaseOption(QStringLiteral("database"),
                                            QStringLiteral("A bare path (embedded engine) or server:path."),
                                            QStringLiteral("DB"));
    const QCommandLineOption userOption(QStringLiteral("user"), QStringLiteral("Login name."), QStringLiteral("LOGIN"));
    const QCommandLineOption passwordOption(QStringLiteral("password"), QStringLiteral("The user's password."),
                                            QStringLiteral("P"));
    const QCommandLineOption outOption(QStringLiteral("out"), QStringLiteral("Folder for the pictures."),
                                       QStringLiteral("DIR"));
    const QCommandLineOption keysOption(QStringLiteral("keys"),
                                        QStringLiteral("Menu keys to draw (default: every entry the user may open)."),
                                        QStringLiteral("K,..."));
    const QCommandLineOption configOption(QStringLiteral("config-no"),
                                          QStringLiteral("The station row the station window shows (default 1)."),
                                          QStringLiteral("N"), QStringLiteral("1"));
    parser.addOptions({databaseOption, userOption, passwordOption, outOption, keysOption, configOption});
    parser.process(application);
    if (!parser.isSet(databaseOption) || !parser.isSet(userOption) || !parser.isSet(outOption)) {
        err << "velmor-screens: --database, --user and --out are needed\n";
        return 2;
    }
    bool configNoRead = false;
    const qint32 configNo = parser.value(configOption).toInt(&configNoRead);
    if (!configNoRead) {
        err << "velmor-screens: --config-no takes a whole number\n";
        return 2;
    }
    const QString folder = parser.value(outOption);
    // Succeeds also when the folder already exists.
    if (!QDir().mkpath(folder)) {
        err << "velmor-screens: cannot make " << folder << "\n";
        return 1;
    }

    // The program reads its connection from a parameter file; this run gets one of its own.
    const core::params::ConnectionParams params = paramsFor(parser.value(databaseOption), configNo);
    // A trial connection, so an unreachable database or a wrong server password is reported with
    // the database's message before any window opens.
    try {
        db::Database probe(db::Database::connectionString(params.serverName, params.serverPath),
                           {QStringLiteral("user_name=") + params.userName,
                            QStringLiteral("password=") + params.password, QStringLiteral("lc_ctype=UNICODE_FSS")});
        probe.open();
        probe.close();
    } catch (const db::Error &error) {
        err << "velmor-screens: " << error.message() << "\n";
        return 1;
    }
    // Removed with its contents when main returns, after module.finish has run.
    QTemporaryDir paramsFolder;
    core::params::ParamsFile::save(QDir(paramsFolder.path()).filePath(QStringLiteral("XParams.dat")), params);

    // Closing the settings window ends a real program; here it only closes.
    app::ProgramEnd::setAction({});
    // The module reads its connection from the parameter file written into this folder.
    app::TDModule module(paramsFolder.path());
    auto form = std::make_unique<app::TMainForm>();
    form->setModule(&module);

    ModalAnswerer answerer;
    bool found = false;
    bool refused = false;
    // Armed before show, so the first modal window to come up is answered as the login.
    answerer.answerNext(login(parser.value(userOption), parser.value(passwordOption), answerer, found, refused));
    form->show();
    // Loaded means the menu query is open and the menu timer has stopped; gives up after 30 s.
    const bool loaded = waitUntil([&] { return form->MenuIBQuery->isActive() && !form->MenuTimer->isActive(); }, 30000);
    // Clears whichever answer is still pending, such as the refusal handler after a good login, so
    // no later window is answered by mistake.
    answerer.answerNext({});
    if (!found || refused || !loaded) {
        err << "velmor-screens: cannot log in as " << parser.value(userOption) << "\n";
        // The form is destroyed before the module finishes, the same order as at the normal end.
        form.reset();
        module.finish();
        return 1;
    }

    const QStringList allowed = form->menuKeys();
    QStringList keys =
        parser.isSet(keysOption) ? parser.value(keysOption).split(QLatin1Char(','), Qt::SkipEmptyParts) : allowed;
    for (QString &key : keys)
        key = key.trimmed();
    // Numeric order with a stable sort: "10", "A", "2" become "2", "10", "A".
    std::stable_sort(keys.begin(), keys.end(),
                     [](const QString &a, const QString &b) { return numeric(a) < numeric(b); });

    if (const QString main = WindowPicture::write(form.get(), QStringLiteral("main"), folder); !main.isEmpty())
        out << main << "\n";

    for (const QString &key : keys) {
        const app::MenuEntry *entry = app::MenuTable::find(key);
        // Keys given with --keys but outside the user's menu are skipped even when the menu table
        // knows them.
        if (!allowed.contains(key)) {
            err << key << ": not in the menu of " << parser.value(userOption) << "\n";
            continue;
        }
        if (!entry || !entry->opensWindow()) {
            err << key << ": no window\n";
            continue;
        }
        QString written;
        if (entry->modal()) {
            // RunForm stays in the window's modal loop; the answer runs inside it, saves the
            // picture and closes the window, which ends the loop and lets RunForm return. The
            // answer is cleared afterwards in case no modal window came up.
            answerer.answerNext([&](QWidget *window) {
                written = WindowPicture::write(window, key, folder);
                window->close();
            });
            form->RunForm(key);
            answerer.answerNext({});
        } else {
            // Subwindows open before the entry ran are left alone; each new one is maximized,
            // drawn and closed, and only the last path is kept in written.
            const QList<QMdiSubWindow *> before = form->MdiArea->subWindowList();
            form->RunForm(key);
            for (QMdiSubWindow *window : form->MdiArea->subWindowList()) {
                if (before.contains(window))
                    continue;
                window->showMaximized();
                written = WindowPicture::write(window, key, folder);
                window->close();
            }
        }
        // Empty when no window appeared or when saving failed.
        if (written.isEmpty()) {
            err << key << ": no window\n";
        } else {
            out << written << "\n";
        }
        // Flushed after each key so progress shows during a long run.
        out.flush();
    }
    form.reset();
    module.finish();
    return 0;
}
