/*
 * Checks how the program starts from its parameter file. A missing, unreadable or wrong-server
 * file leads, through an optional warning, to the settings window, and the choices made there are
 * written back to the file. The settings window is also reached from the menu of a connected
 * program. Helpers click and type into the settings card view as an operator would, and
 * SettingsSeen records what that window showed. Each test queues ModalDriver steps, one per modal
 * window in the order the windows appear, before calling create() or RunForm. ProgramEnd's
 * requested flag is reset before every test and every case.
 */
#include "ModalDriver.h"
#include "Program.h"
#include "TestDatabase.h"

#include "app/ProgramEnd.h"
#include "app/TServerForm.h"
#include "core/params/ParamsFile.h"
#include "core/params/ServerPassword.h"
#include "widgets/grid/GridCardView.h"
#include "widgets/grid/GridDelegate.h"
#include "widgets/grid/GridModel.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

namespace {

QByteArray fileBytes(const QString &path)
{
    // An unreadable or missing file gives an empty array, so a comparison with expected bytes
    // fails rather than throws.
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

widgets::GridCardView *cardOf(QWidget *window)
{
    // Null when the window holds no card of that name.
    return window->findChild<widgets::GridCardView *>(QStringLiteral("ParamcxGridCardView"));
}

const QString kEmbedded = QString::fromLatin1(core::params::ConnectionParams::kEmbeddedServerText);

// The card shows a single record, so row 0 is read at the field's column.
QString cellText(widgets::GridCardView *card, const QString &field)
{
    const widgets::GridModel *model = card->gridModel();
    return model->index(0, model->columnOfField(field)).data().toString();
}

void clickCell(widgets::GridCardView *card, const QString &field)
{
    // Clicks the centre of the field's value rectangle in record 0, in viewport coordinates.
    QTest::mouseClick(card->viewport(), Qt::LeftButton, {}, card->valueRect(0, card->row(field)).center());
}

// Clicks the cell twice, as an operator opens its editor, then types or picks the text
// and presses Enter.
void typeIntoCell(widgets::GridCardView *card, const QString &field, const QString &text)
{
    clickCell(card, field);
    clickCell(card, field);
    QWidget *editor = card->editor();
    // ASSERT here returns only from this helper; the calling step goes on.
    ASSERT_NE(editor, nullptr) << field.toStdString();
    QWidget *typedInto = editor;
    // A combo whose list holds the text has the text picked. Any other editor is typed into,
    // through its own QLineEdit or one nested inside it, for example the path editor with its
    // button.
    if (auto *combo = qobject_cast<QComboBox *>(editor); combo && combo->findText(text) >= 0) {
        combo->setCurrentIndex(combo->findText(text));
    } else {
        auto *line = qobject_cast<QLineEdit *>(editor);
        if (!line)
            line = editor->findChild<QLineEdit *>();
        // Selecting first makes the typed text replace the old value instead of appending to it.
        line->selectAll();
        QTest::keyClicks(line, text);
        typedInto = line;
    }
    // Enter goes to the widget that received the text, which commits the edit.
    QTest::keyClick(typedInto, Qt::Key_Return);
    // The editor hands its value over on the next turn of the event loop.
    QCoreApplication::processEvents();
}

// Opens the cell's editor and types, leaving the editor open as an operator who reaches
// for the mouse next.
void typeWithoutEnter(widgets::GridCardView *card, const QString &field, const QString &text)
{
    clickCell(card, field);
    clickCell(card, field);
    QWidget *editor = card->editor();
    ASSERT_NE(editor, nullptr) << field.toStdString();
    // Same lookup as typeIntoCell, but with no combo choice and no Enter, so the value is still in
    // an open editor when the next click comes.
    auto *line = qobject_cast<QLineEdit *>(editor);
    if (!line)
        line = editor->findChild<QLineEdit *>();
    ASSERT_NE(line, nullptr) << field.toStdString();
    line->selectAll();
    QTest::keyClicks(line, text);
}

// Filled by an inSettings step. If the settings window never appears, the defaults remain, and the
// tests that expect the start-up values of the two flags (Cancel off, End on) fail.
struct SettingsSeen
{
    QString memo;
    QString serverName;
    QStringList rows;
    bool cancelEnabled = true;
    bool endEnabled = false;
};

ModalDriver::Step expectWarning(QString &seen)
{
    // Holds a reference to the caller's string, which must outlive the step; it stores the warning
    // text, then dismisses the box with cxButton1.
    return [&seen](QWidget *window) {
        seen = window->findChild<QLabel *>(QStringLiteral("OkLabel"))->text();
        QTest::mouseClick(window->findChild<QAbstractButton *>(QStringLiteral("cxButton1")), Qt::LeftButton);
    };
}

ModalDriver::Step inSettings(SettingsSeen &seen, std::function<void(QWidget *)> action)
{
    return [&seen, action](QWidget *window) {
        // Everything is recorded before action runs, so it describes the window as it opened.
        seen.memo = window->findChild<QPlainTextEdit *>(QStringLiteral("MSGMemo"))->toPlainText();
        widgets::GridCardView *card = cardOf(window);
        seen.serverName = cellText(card, QStringLiteral("ServerName"));
        for (widgets::GridColumn *row : card->rows())
            seen.rows << row->caption();
        seen.cancelEnabled = window->findChild<QAbstractButton *>(QStringLiteral("cxButton2"))->isEnabled();
        seen.endEnabled = window->findChild<QAbstractButton *>(QStringLiteral("cxButton3"))->isEnabled();
        action(window);
    };
}

void press(QWidget *window, const char *button)
{
    QTest::mouseClick(window->findChild<QAbstractButton *>(QString::fromLatin1(button)), Qt::LeftButton);
}

class StartUpTest : public ::testing::Test
{
protected:
    // The requested flag outlives a test, so each test starts with no end requested.
    void SetUp() override { app::ProgramEnd::reset(); }
};

TEST_F(StartUpTest, WithoutAFileTheOperatorIsWarnedAndUpdateWritesTheFileTheNextStartReads)
{
    auto database = support::TestDatabase::embedded();
    // Null means no parameter file, which produces the "Not Found." warning.
    Program first(nullptr);
    QString warning;
    SettingsSeen settings;
    // Order matters: the warning box comes first, then the settings window.
    first.driver.expect({expectWarning(warning), inSettings(settings, [&](QWidget *window) {
                             typeIntoCell(cardOf(window), QStringLiteral("ServerPath"), database->path());
                             typeIntoCell(cardOf(window), QStringLiteral("ServerName"), kEmbedded);
                             press(window, "cxButton1");
                         })});
    first.create();
    EXPECT_TRUE(first.driver.done());
    EXPECT_EQ(warning, QDir::toNativeSeparators(first.paramsFile()) + QStringLiteral(" Not Found."));
    EXPECT_EQ(settings.serverName, QStringLiteral("localhost"));
    // User name and password are neither shown nor changed here.
    EXPECT_EQ(settings.rows, (QStringList{"Server Path", "Server Name", "Event", "ConfigNo"}));
    EXPECT_FALSE(settings.memo.isEmpty());
    EXPECT_FALSE(settings.cancelEnabled);
    EXPECT_TRUE(settings.endEnabled);
    // Even after Update, this start requests the end and stays unconnected; only the next start
    // uses the file.
    EXPECT_TRUE(app::ProgramEnd::requested());
    EXPECT_FALSE(first.module->IBDatabase.isConnected());

    const auto written = core::params::ParamsFile::load(first.paramsFile());
    ASSERT_TRUE(written.has_value());
    EXPECT_EQ(written->serverPath, database->path());
    // Choosing the embedded engine is stored as an empty server name.
    EXPECT_EQ(written->serverName, QString());
    EXPECT_EQ(written->userName, QStringLiteral("SYSDBA"));

    // The next start, from that folder, connects without a word.
    app::ProgramEnd::reset();
    ModalDriver quiet;
    // No steps are queued, so any modal window that appears is listed by unexpected().
    quiet.expect({});
    // Building the module alone connects, using the file written above.
    app::TDModule next(first.folder());
    EXPECT_TRUE(next.IBDatabase.isConnected());
    EXPECT_EQ(next.databaseName(), database->path());
    EXPECT_FALSE(app::ProgramEnd::requested());
    EXPECT_TRUE(quiet.unexpected().isEmpty()) << quiet.unexpected().join(QLatin1Char(',')).toStdString();
}

TEST_F(StartUpTest, BadFilesAndWrongServersBringUpTheSettingsAndEndTheProgram)
{
    auto database = support::TestDatabase::embedded();
    core::params::ConnectionParams wrongServer = Program::paramsFor(*database, true, QStringLiteral("H"));
    wrongServer.serverName = QStringLiteral("127.0.0.1/3999");
    const QByteArray wrongServerFile = core::params::ParamsFile::write(wrongServer);
    // The "broken file" case expects an Open Error warning for these bytes.
    const QByteArray brokenFile = QByteArrayLiteral("Ver\x8f\xc2\xf5\x28\x5c\x8f\xfe\x3f\x01\x00\x00\x00garbage");

    struct Case
    {
        const char *name;
        QByteArray file;
        const char *warning; // nullptr: none expected
        const char *memoPart;
        const char *button; // nullptr: the close box
    };
    const Case cases[] = {
        {"broken file, End Program", brokenFile, "XParams.dat  Open Error.", "", "cxButton3"},
        {"wrong server, Update without a change", wrongServerFile, nullptr, "Unable to complete network request",
         "cxButton1"},
        {"wrong server, close box", wrongServerFile, nullptr, "Unable to complete network request", nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Reset again here, because the previous case requested the end.
        app::ProgramEnd::reset();
        Program program(&c.file);
        QString warning;
        SettingsSeen settings;
        QList<ModalDriver::Step> steps;
        if (c.warning)
            steps << expectWarning(warning);
        // The step captures c by reference; this works because the step runs inside create()
        // within the same iteration.
        steps << inSettings(settings, [&c](QWidget *window) {
            if (c.button)
                press(window, c.button);
            else
                window->close();
        });
        program.driver.expect(steps);
        program.create();
        EXPECT_TRUE(program.driver.done());
        EXPECT_EQ(warning, c.warning ? QString::fromUtf8(c.warning) : QString());
        EXPECT_TRUE(settings.memo.contains(QString::fromLatin1(c.memoPart))) << settings.memo.toStdString();
        EXPECT_TRUE(app::ProgramEnd::requested());
        // Nothing was changed, so nothing was written.
        EXPECT_EQ(fileBytes(program.paramsFile()), c.file);
    }
}

TEST_F(StartUpTest, ATypedPathIsKeptWhateverIsClickedNext)
{
    auto database = support::TestDatabase::embedded();
    const QString typedPath = QStringLiteral("/srv/velmor/typed.fdb");
    struct Case
    {
        const char *name;
        std::function<void(QWidget *window)> next;
        const char *serverName; // what the file holds afterwards
    };
    const Case cases[] = {
        {"Update", [](QWidget *) {}, ""},
        {"the Server Name row, typed into",
         [](QWidget *window) {
             typeWithoutEnter(cardOf(window), QStringLiteral("ServerName"), QStringLiteral("scales.example"));
         },
         "scales.example"},
        {"the message box",
         [](QWidget *window) {
             QTest::mouseClick(window->findChild<QPlainTextEdit *>(QStringLiteral("MSGMemo")), Qt::LeftButton);
         },
         ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        app::ProgramEnd::reset();
        // Embedded route with a reachable path, so the program logs in and the settings are opened
        // from the menu.
        Program program(Program::paramsFor(*database, false, QStringLiteral("H")));
        ASSERT_TRUE(program.startAndLogin(QStringLiteral("MASTER"), support::TestDatabase::masterPassword()));
        program.driver.expect({[&](QWidget *window) {
            // The operator works in the window on top, which has the keyboard.
            window->activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(window));
            typeWithoutEnter(cardOf(window), QStringLiteral("ServerPath"), typedPath);
            c.next(window);
            press(window, "cxButton1");
        }});
        // Key "2" opens the settings window modally; the queued step runs while it is open.
        program.form->RunForm(QStringLiteral("2"));
        EXPECT_TRUE(program.driver.done());
        const auto written = core::params::ParamsFile::load(program.paramsFile());
        ASSERT_TRUE(written.has_value());
        EXPECT_EQ(written->serverPath, typedPath);
        // In the second case, the server name typed without Enter is also kept.
        EXPECT_EQ(written->serverName, QString::fromLatin1(c.serverName));
    }
}

TEST_F(StartUpTest, SettingsFromTheMenuOfAConnectedProgramEndItOnCancel)
{
    auto database = support::TestDatabase::embedded();
    Program program(Program::paramsFor(*database, false, QStringLiteral("H")));
    ASSERT_TRUE(program.startAndLogin(QStringLiteral("MASTER"), support::TestDatabase::masterPassword()));
    const QByteArray before = fileBytes(program.paramsFile());
    SettingsSeen settings;
    // cxButton2 is Cancel, which is enabled only when the window is opened from a connected
    // program.
    program.driver.expect({inSettings(settings, [](QWidget *window) { press(window, "cxButton2"); })});
    program.form->RunForm(QStringLiteral("2"));
    EXPECT_TRUE(program.driver.done());
    // No connection error occurred, so the message memo is empty.
    EXPECT_TRUE(settings.memo.isEmpty());
    EXPECT_TRUE(settings.cancelEnabled);
    EXPECT_FALSE(settings.endEnabled);
    EXPECT_EQ(settings.serverName, kEmbedded);
    // Cancel here still requests the program end, and the file stays byte for byte the same.
    EXPECT_TRUE(app::ProgramEnd::requested());
    EXPECT_EQ(fileBytes(program.paramsFile()), before);
}

TEST_F(StartUpTest, EventCheckAndConfigNoAreWrittenAsTheFileKeepsThem)
{
    auto database = support::TestDatabase::embedded();
    // An empty event setting, so one click on UseEvent changes what is written from empty to "E".
    Program program(Program::paramsFor(*database, false, QString()));
    ASSERT_TRUE(program.startAndLogin(QStringLiteral("MASTER"), support::TestDatabase::masterPassword()));
    QString shownBeforeUpdate;
    program.driver.expect({[&](QWidget *window) {
        // A single click toggles this cell; no editor is opened.
        clickCell(cardOf(window), QStringLiteral("UseEvent"));
        typeIntoCell(cardOf(window), QStringLiteral("ConfigNo"), QStringLiteral("7"));
        // Read before Update, to show that the typed value reached the model and not only the
        // editor.
        shownBeforeUpdate = cellText(cardOf(window), QStringLiteral("ConfigNo"));
        press(window, "cxButton1");
    }});
    program.form->RunForm(QStringLiteral("2"));
    EXPECT_TRUE(program.driver.done());
    EXPECT_EQ(shownBeforeUpdate, QStringLiteral("7"));
    const auto written = core::params::ParamsFile::load(program.paramsFile());
    ASSERT_TRUE(written.has_value());
    EXPECT_EQ(written->useEvent, QStringLiteral("E"));
    EXPECT_EQ(written->configNo, std::optional<qint32>(7));
    EXPECT_EQ(written->serverPath, database->path());
    EXPECT_EQ(written->password, core::params::serverPassword()) << "kept though not shown";
}

TEST_F(StartUpTest, PathButtonPicksTheDatabaseFileInAFileChooser)
{
    auto database = support::TestDatabase::embedded();
    core::params::ConnectionParams params = Program::paramsFor(*database, false, QStringLiteral("H"));
    // An unreachable path makes the settings window appear during create().
    params.serverPath = QStringLiteral("/nowhere/velmor.fdb");
    Program program(params);
    QString filter;
    SettingsSeen settings;
    program.driver.expect(
        {inSettings(settings,
                    [](QWidget *window) {
                        widgets::GridCardView *card = cardOf(window);
                        widgets::GridColumn *path = card->row(QStringLiteral("ServerPath"));
                        // The first button drawn in the path cell; value(0) gives an empty rect if
                        // the delegate draws none.
                        const QRect button = card->gridDelegate()->buttonRects(card->valueRect(0, path), path).value(0);
                        QTest::mouseClick(card->viewport(), Qt::LeftButton, {}, button.center());
                    }),
         [&](QWidget *window) {
             auto *chooser = qobject_cast<QFileDialog *>(window);
             ASSERT_NE(chooser, nullptr) << window->windowTitle().toStdString();
             filter = chooser->nameFilters().join(QLatin1Char('|'));
             auto *name = chooser->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
             ASSERT_NE(name, nullptr);
             // Typing the path and pressing Enter accepts the chooser, which returns the chosen
             // path to the cell.
             name->setText(database->path());
             QTest::keyClick(name, Qt::Key_Return);
         },
         ModalDriver::click(QStringLiteral("cxButton1"))});
    program.create();
    // On failure, this prints the titles of the windows the driver met.
    EXPECT_TRUE(program.driver.done()) << program.driver.titles().join(QLatin1Char(',')).toStdString();
    EXPECT_EQ(settings.serverName, kEmbedded);
    EXPECT_EQ(filter, QStringLiteral("DataBase Files (*.GDB *.FDB)|All files (*)"));
    const auto written = core::params::ParamsFile::load(program.paramsFile());
    ASSERT_TRUE(written.has_value());
    EXPECT_EQ(written->serverPath, database->path());
}

} // namespace
