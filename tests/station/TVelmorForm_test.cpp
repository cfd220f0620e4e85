/*
 * Drives the weighing window end to end. Each test gets a fresh embedded database holding the
 * station master data and extra users. It opens the window through menu key "16" as a chosen user
 * and feeds weights from a TCP or pseudo-terminal indicator. It then presses the card's buttons
 * and lookups with the mouse. Results are checked in the window's grid and data sets and, through
 * the fixture's own transaction, in the database. Modal dialogs are answered by ModalWatch,
 * ModalDriver or Warnings objects, which must exist before the step that opens them.
 */
#include "ConfigFormFixture.h"
#include "GridDriver.h"
#include "StationFixture.h"
#include "scale/PtyPair.h"

#include "db/DataSet.h"
#include "report/PdfExporter.h"
#include "report/PreviewWindow.h"
#include "scale/ScaleLink.h"
#include "station/MenuWindows.h"
#include "station/StationLink.h"
#include "station/TVelmorForm.h"
#include "widgets/WeightDisplay.h"
#include "widgets/grid/DataGrid.h"
#include "widgets/grid/GridBandedTableView.h"
#include "widgets/grid/GridCardView.h"
#include "widgets/grid/GridColumn.h"
#include "widgets/grid/GridDelegate.h"
#include "widgets/grid/GridModel.h"
#include "widgets/grid/GridNavigator.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QSettings>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace station::test;
using station::TVelmorForm;
using support::GridDriver;

namespace {

// An indicator wired to the station's TCP listener.
class Indicator
{
public:
    // Connects to the station's listener on the local host; a failed connection is recorded
    // without stopping the test.
    explicit Indicator(quint16 port)
    {
        m_socket.connectToHost(QHostAddress::LocalHost, port);
        EXPECT_TRUE(m_socket.waitForConnected(5000));
    }
    void send(const QByteArray &packet)
    {
        m_socket.write(packet);
        m_socket.flush();
    }

private:
    QTcpSocket m_socket;
};

// Converts a PDF to text with pdftotext, keeping the layout. simplified() folds runs of spaces and
// line breaks into single spaces, so a phrase like "Gross: 14.200 kg" is found whatever the column
// spacing.
QString pdfText(const QString &path)
{
    QProcess tool;
    tool.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    EXPECT_TRUE(tool.waitForFinished(60000));
    EXPECT_EQ(tool.exitCode(), 0);
    return QString::fromUtf8(tool.readAllStandardOutput()).simplified();
}

// The station data of StationFixture with the users of every type, a fresh database each
// time; the station window opened as the menu opens it.
class VelmorFormTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        addMasterData(tr());
        // Adds user 101 of type USER and user 102 of type POWER, and sets every station's record
        // filter to today's unprinted records. The UPDATE has no WHERE, so it covers both station
        // rows. The doubled quotes store 'H' inside the filter text.
        for (const char *sql : {
                 "INSERT INTO SYS01_USERS (SYS01_KEY, SYS01_KULLANICI_ADI, SYS01_SIFRE, SYS01_KULLANICI_TIPI, "
                 "SYS01_AKTIV) VALUES (101, 'ANNA', 'secret', 'USER', 'E')",
                 "INSERT INTO SYS01_USERS (SYS01_KEY, SYS01_KULLANICI_ADI, SYS01_SIFRE, SYS01_KULLANICI_TIPI, "
                 "SYS01_AKTIV) VALUES (102, 'BORIS', 'power', 'POWER', 'E')",
                 "UPDATE GEN02_CONFIG SET GEN02_IOWHERE = 'MAL02_CR_DATE = CURRENT_DATE  AND  MAL02_ISPRINT = ''H'''",
             })
            exec(tr(), QString::fromLatin1(sql));
        // The setup transaction is committed so that the window's own connection sees these rows.
        tr().commit();
    }

    // The fixture's own connection, used to seed rows and to read back what the window committed.
    db::Transaction &tr() { return database->transaction(); }

    void open(const char *login, const QString &entry)
    {
        // The old window goes first because it was built on the old context, which is replaced
        // next.
        window.reset();
        context = std::make_unique<::context::AppContext>();
        core::params::ConnectionParams record = database->connectionParams(false);
        // configNo picks station row 1, which the window's title then shows.
        record.configNo = 1;
        context->setParams(record);
        context->setConnection(record);
        context->IBDatabase.open();
        context->UserIBQuery.open();
        // The login must exist in the users query before logIn can check the entry.
        ASSERT_TRUE(context->UserIBQuery.locate(QStringLiteral("SYS01_KULLANICI_ADI"), QString::fromLatin1(login)));
        ASSERT_TRUE(context->logIn(entry));
        // qobject_cast gives null if menu key "16" builds some other window, and the next
        // assertion catches that.
        window.reset(qobject_cast<TVelmorForm *>(station::makeMenuWindow(QStringLiteral("16"), *context)));
        ASSERT_NE(window, nullptr);
        window->resize(1100, 700);
        window->show();
        // Waiting for exposure makes mouse clicks land on laid-out widgets.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }
    void openAsMaster() { open("MASTER", support::TestDatabase::masterPassword()); }

    // The window's weighing records, which the grid shows.
    db::DataSet &records() { return window->IOIBQuery(); }
    QString display() { return window->WeightLabel->weightText(); }

    // Presses a card row's button with the mouse.
    void clickCardButton(const char *field, int button = 0)
    {
        // Finds the row's value area on the current card and the delegate's button areas inside
        // it, then clicks the centre of the chosen button: 0 is the first, 1 the second. An empty
        // value area or too few buttons fails the test.
        widgets::GridCardView *card = window->Konfig_cxGridDBCardView1;
        widgets::GridColumn *row = card->row(QString::fromLatin1(field));
        const QRect value = card->valueRect(card->currentCard(), row);
        ASSERT_FALSE(value.isNull()) << field;
        const QList<QRect> buttons = card->gridDelegate()->buttonRects(value, row);
        ASSERT_GT(buttons.size(), button) << field;
        QTest::mouseClick(card->viewport(), Qt::LeftButton, {}, buttons.at(button).center());
    }

    // The grid's text of a field in the current record, without digit grouping.
    QString cell(const char *field)
    {
        // Reads from the banded table's model at the current row. Group separators are removed, so
        // a cell shown as "14,200" under a comma-grouping locale returns "14200".
        widgets::GridModel *model = window->IO_cxGridDBBandedTableView1->gridModel();
        const int column = model->columnOfField(QString::fromLatin1(field));
        const int row = window->IO_cxGridDBBandedTableView1->currentIndex().row();
        return model->index(row, column).data().toString().trimmed().remove(QLocale().groupSeparator());
    }

    // Sends one packet and waits up to 5 s for the display. With the station's cut of 8 characters
    // from the first, "   14200 kg" shows as "   14200", leading spaces kept.
    void weightBecomes(Indicator &indicator, const QByteArray &packet, const QString &shown)
    {
        indicator.send(packet);
        ASSERT_TRUE(QTest::qWaitFor([&] { return display() == shown; }, 5000)) << display().toStdString();
    }

    // gtest builds a new fixture for each test, so every test starts from a new embedded database
    // plus SetUp's rows.
    std::unique_ptr<support::TestDatabase> database = support::TestDatabase::embedded();
    std::unique_ptr<::context::AppContext> context;
    std::unique_ptr<TVelmorForm> window;
};

// The warning texts shown while it lives; each one is closed as the operator would.
class Warnings
{
public:
    // Keeps the OkLabel text of each modal seen while the object lives, when the modal has that
    // label, then closes the modal.
    Warnings()
        : m_answer([this](QWidget *modal) {
            if (auto *label = modal->findChild<QLabel *>(QStringLiteral("OkLabel")))
                m_texts << label->text();
            modal->close();
        })
    {}
    QStringList texts() const { return m_texts; }

private:
    // m_texts is declared before m_answer, so it is built before the watch can call the handler
    // and destroyed after the watch.
    QStringList m_texts;
    ModalWatch m_answer;
};

} // namespace

TEST_F(VelmorFormTest, WeighsATruckInAndOutFromTheIndicatorsWeight)
{
    ASSERT_NO_FATAL_FAILURE(openAsMaster());
    // The title ends with the station key chosen through configNo in open().
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Velmor 7.2 GEN02_KEY=1"));
    EXPECT_EQ(window->WeightLabel->weightLabel()->font().family(), widgets::WeightDisplay::kFontFamily);
    // MASTER sees the layout button; the plain users in a later test do not.
    EXPECT_TRUE(window->cxLayoutButton->isVisible());
    EXPECT_TRUE(records().isEmpty());
    // Printing needs a record, and the list starts empty.
    EXPECT_FALSE(window->cxPrintButton->isEnabled());
    ASSERT_EQ(window->link().link().state(), scale::ScaleLink::State::Open);

    Indicator indicator(window->link().link().tcpPort());
    ASSERT_NO_FATAL_FAILURE(weightBecomes(indicator, "   14200 kg\r\n", QStringLiteral("   14200")));
    // The first weighing, at 14200, creates a record for vehicle 1 at station ST1, with no gross
    // yet.
    ASSERT_NO_FATAL_FAILURE(clickCardButton("GEN02_WEIGHING1"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !records().isEmpty(); }, 5000));
    EXPECT_EQ(cell("MAL02_WEIGHING1"), QStringLiteral("14200"));
    EXPECT_EQ(cell("GEN03_CAR_NO"), QStringLiteral("CA 1234 AB"));
    EXPECT_EQ(cell("GEN02_NAME"), QStringLiteral("ST1"));
    EXPECT_TRUE(cell("MAL02_BRUT_WEIGHT").isEmpty());
    EXPECT_TRUE(window->cxPrintButton->isEnabled());

    ASSERT_NO_FATAL_FAILURE(weightBecomes(indicator, "    5200 kg\r\n", QStringLiteral("    5200")));
    ASSERT_NO_FATAL_FAILURE(clickCardButton("GEN02_WEIGHING2"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !cell("MAL02_BRUT_WEIGHT").isEmpty(); }, 5000));
    EXPECT_EQ(cell("MAL02_WEIGHING2"), QStringLiteral("5200"));
    // With 14200 then 5200, gross is 14200 and tare 5200, so net = 14200 - 5200 = 9000. The print
    // test weighs in the opposite order and still gets the same gross and tare.
    EXPECT_EQ(cell("MAL02_BRUT_WEIGHT"), QStringLiteral("14200"));
    EXPECT_EQ(cell("MAL02_TARA"), QStringLiteral("5200"));
    EXPECT_EQ(cell("MAL02_NET_WEIGHT"), QStringLiteral("9000"));
    EXPECT_EQ(cell("MAL02_IO"), QStringLiteral("1"));
    // Another station sees the committed weighing.
    EXPECT_EQ(scalar(tr(), QStringLiteral("SELECT MAL02_NET_WEIGHT FROM MAL02_IO_RECORDS")).toDouble(), 9000.0);
}

TEST_F(VelmorFormTest, WeighingsRefusedTellTheOperatorAndWriteNothing)
{
    ASSERT_NO_FATAL_FAILURE(openAsMaster());
    {
        Warnings warnings;
        // Nothing came from the indicator yet: the display's placeholder is no weight.
        ASSERT_NO_FATAL_FAILURE(clickCardButton("GEN02_WEIGHING1"));
        // No record to complete.
        ASSERT_NO_FATAL_FAILURE(clickCardButton("GEN02_WEIGHING2"));
        // Both warnings arrive after the clicks return, hence the wait; the second one is the
        // refusal for a missing record.
        ASSERT_TRUE(QTest::qWaitFor([&] { return warnings.texts().size() == 2; }, 10000));
        EXPECT_EQ(warnings.texts().at(1), QStringLiteral("Incorect Option."));
    }
    // Neither refusal wrote a record, in the window or in the database.
    EXPECT_TRUE(records().isEmpty());
    EXPECT_EQ(scalar(tr(), QStringLiteral("SELECT COUNT(*) FROM MAL02_IO_RECORDS")).toInt(), 0);

    // Clears the ticket and the vehicle through the window's transaction, then reopens the config
    // query so the window reads the change.
    exec(context->IBTransaction, QStringLiteral("UPDATE GEN02_CONFIG SET SQL01_KEY = NULL, GEN03_KEY = NULL"));
    window->ConfigTanimQuery().close();
    window->ConfigTanimQuery().open();
    Indicator indicator(window->link().link().tcpPort());
    ASSERT_NO_FATAL_FAILURE(weightBecomes(indicator, "   14200 kg\r\n", QStringLiteral("   14200")));
    Warnings warnings;
    ASSERT_NO_FATAL_FAILURE(clickCardButton("GEN02_WEIGHING1"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !warnings.texts().isEmpty(); }, 10000));
    // With a weight now present, the only refusal is the missing ticket.
    EXPECT_EQ(warnings.texts(), QStringList{QStringLiteral("Report Need Select .")});
    EXPECT_EQ(scalar(tr(), QStringLiteral("SELECT COUNT(*) FROM MAL02_IO_RECORDS")).toInt(), 0);
}

TEST_F(VelmorFormTest, APlainUserSeesOnlyTodaysUnprintedRecords)
{
    // Three records of station 1: 900 from yesterday and unprinted, 901 from today and printed
    // ('E'), 902 from today and unprinted ('H').
    for (const char *sql : {
             "INSERT INTO MAL02_IO_RECORDS (MAL02_KEY, GEN02_KEY, MAL02_WEIGHING1, MAL02_CR_DATE, MAL02_ISPRINT) "
             "VALUES (900, 1, 7000, CURRENT_DATE - 1, 'H')",
             "INSERT INTO MAL02_IO_RECORDS (MAL02_KEY, GEN02_KEY, MAL02_WEIGHING1, MAL02_CR_DATE, MAL02_ISPRINT) "
             "VALUES (901, 1, 7100, CURRENT_DATE, 'E')",
             "INSERT INTO MAL02_IO_RECORDS (MAL02_KEY, GEN02_KEY, MAL02_WEIGHING1, MAL02_CR_DATE, MAL02_ISPRINT) "
             "VALUES (902, 1, 7200, CURRENT_DATE, 'H')",
         })
        exec(tr(), QString::fromLatin1(sql));
    tr().commit();

    const struct
    {
        const char *login;
        const char *entry;
        QList<qint64> seen;
    } cases[] = {
        {"ANNA", "secret", {902}},
        {"BORIS", "power", {900, 901, 902}},
    };
    // The USER-type login sees only 902, which is what the station's filter allows; the POWER-type
    // login sees all three.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.login);
        ASSERT_NO_FATAL_FAILURE(open(c.login, QString::fromLatin1(c.entry)));
        EXPECT_FALSE(window->cxLayoutButton->isVisible());
        // fetchAll loads every record before the walk. Order is not checked, so the keys are
        // sorted.
        records().fetchAll();
        QList<qint64> seen;
        for (records().first(); !records().eof(); records().next())
            seen << records().value(QStringLiteral("MAL02_KEY")).toLongLong();
        std::sort(seen.begin(), seen.end());
        EXPECT_EQ(seen, c.seen);
    }
}

TEST_F(VelmorFormTest, PrintShowsTheTicketAndMarksTheRecordPrinted)
{
    ASSERT_NO_FATAL_FAILURE(openAsMaster());
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("ticket.pdf"));
    // The preview is closed at once, as the operator would after reading it, and what it
    // showed goes to a file.
    window->ticketRoute = [&pdf](report::TDirektPrintForm::Environment &environment) {
        // Instead of the interactive preview, the report is written to the PDF; the hook is
        // installed before the print click.
        environment.showPreview = [&pdf](report::PreviewWindow &preview) {
            report::PdfExporter::write(preview.report(), pdf);
        };
    };
    Indicator indicator(window->link().link().tcpPort());
    // Weighed in the opposite order to the first test: 5200 first, then 14200.
    ASSERT_NO_FATAL_FAILURE(weightBecomes(indicator, "    5200 kg\r\n", QStringLiteral("    5200")));
    ASSERT_NO_FATAL_FAILURE(clickCardButton("GEN02_WEIGHING1"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !records().isEmpty(); }, 5000));
    ASSERT_NO_FATAL_FAILURE(weightBecomes(indicator, "   14200 kg\r\n", QStringLiteral("   14200")));
    ASSERT_NO_FATAL_FAILURE(clickCardButton("GEN02_WEIGHING2"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !cell("MAL02_BRUT_WEIGHT").isEmpty(); }, 5000));
    const qint64 key = records().value(QStringLiteral("MAL02_KEY")).toLongLong();
    // Not printed yet, so the field is empty.
    EXPECT_EQ(cell("MAL02_ISPRINT"), QString());

    QTest::mouseClick(window->cxPrintButton, Qt::LeftButton);
    const QString text = pdfText(pdf);
    // The ticket shows weights grouped with dots: gross 14.200, tare 5.200 and net 9.000 kg.
    for (const char *expected : {"CA 1234 AB", "Gross: 14.200 kg", "Tare: 5.200 kg", "NET: 9.000 kg"})
        EXPECT_TRUE(text.contains(QLatin1String(expected))) << expected << "\n" << text.toStdString();
    // The same record stays current and is marked 'E', in the window and in the database.
    EXPECT_EQ(records().value(QStringLiteral("MAL02_KEY")).toLongLong(), key);
    EXPECT_EQ(records().value(QStringLiteral("MAL02_ISPRINT")).toString(), QStringLiteral("E"));
    EXPECT_EQ(scalar(tr(), QStringLiteral("SELECT MAL02_ISPRINT FROM MAL02_IO_RECORDS")).toString(),
              QStringLiteral("E"));
}

TEST_F(VelmorFormTest, RefreshTellsTheOperatorAndClosingStopsTheLink)
{
    ASSERT_NO_FATAL_FAILURE(openAsMaster());
    // The record is added through the window's own transaction, and only the refresh brings it
    // into the grid.
    exec(context->IBTransaction,
         QStringLiteral("INSERT INTO MAL02_IO_RECORDS (MAL02_KEY, GEN02_KEY, MAL02_WEIGHING1, MAL02_CR_DATE, "
                        "MAL02_ISPRINT) VALUES (950, 1, 7000, CURRENT_DATE, 'H')"));
    {
        Warnings warnings;
        // Refresh shows exactly one warning with this text, leading space included.
        window->IO_cxGrid->navigator()->press(widgets::GridNavigator::Button::Refresh);
        EXPECT_EQ(warnings.texts(), QStringList{QStringLiteral(" Refresh Data")});
    }
    EXPECT_EQ(records().value(QStringLiteral("MAL02_KEY")).toLongLong(), 950);
    EXPECT_TRUE(window->cxPrintButton->isEnabled());

    ASSERT_EQ(window->link().link().state(), scale::ScaleLink::State::Open);
    const quint16 port = window->link().link().tcpPort();
    window->close();
    // Closing the window stops the link; a new connection to the old port must then fail within 2
    // s.
    EXPECT_NE(window->link().link().state(), scale::ScaleLink::State::Open);
    QTcpSocket late;
    late.connectToHost(QHostAddress::LocalHost, port);
    EXPECT_FALSE(late.waitForConnected(2000));
}

TEST_F(VelmorFormTest, ChoosingAVehicleBringsItsDriverAndClientWhereItHasThem)
{
    // Adds driver 2 and vehicle 3, whose usual driver is 2 and whose client is 1.
    for (const char *sql : {
             "INSERT INTO GEN04_DRIVERS (GEN04_KEY, GEN04_NAME, GEN04_AKTIV) VALUES (2, 'Petar', 'Y')",
             "INSERT INTO GEN03_CARS (GEN03_KEY, GEN03_CAR_NO, GEN03_STD_TARA, GEN03_AKTIV, GEN04_KEY, CAR01_KEY1) "
             "VALUES (3, 'VT 3333 VT', 0, 'Y', 2, 1)",
         })
        exec(tr(), QString::fromLatin1(sql));
    tr().commit();
    ASSERT_NO_FATAL_FAILURE(openAsMaster());
    const struct
    {
        const char *plate;
        int vehicle, driver, client;
        QVariant address;
    } cases[] = {
        // No usual driver, no client: both stay as they were.
        {"PB 7777 TT", 2, 1, 2, 2},
        // A client without address clears the station's client address.
        {"VT 3333 VT", 3, 2, 1, QVariant()},
    };
    // In the first case, vehicle 2 has neither, so driver 1, client 2 and address 2 stay as they
    // were. In the second case, vehicle 3 brings driver 2 and client 1 and leaves the client
    // address NULL.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.plate);
        {
            ModalWatch answer(
                [&](QWidget *modal) { GridDriver::choose(modal, "GEN03_CAR_NO", QString::fromLatin1(c.plate)); });
            ASSERT_NO_FATAL_FAILURE(clickCardButton("GEN03_CAR_NO"));
            EXPECT_EQ(answer.seen(), 1);
        }
        // Read through the fixture's connection, so the choice was written to GEN02_CONFIG and
        // committed.
        const QVariant address =
            scalar(tr(), QStringLiteral("SELECT CAR02_KEY1 FROM GEN02_CONFIG WHERE GEN02_KEY = 1"));
        EXPECT_EQ(scalar(tr(), QStringLiteral("SELECT GEN03_KEY FROM GEN02_CONFIG WHERE GEN02_KEY = 1")).toInt(),
                  c.vehicle);
        EXPECT_EQ(scalar(tr(), QStringLiteral("SELECT GEN04_KEY FROM GEN02_CONFIG WHERE GEN02_KEY = 1")).toInt(),
                  c.driver);
        EXPECT_EQ(scalar(tr(), QStringLiteral("SELECT CAR01_KEY1 FROM GEN02_CONFIG WHERE GEN02_KEY = 1")).toInt(),
                  c.client);
        EXPECT_EQ(address.isNull(), c.address.isNull());
        if (!c.address.isNull())
            EXPECT_EQ(address.toInt(), c.address.toInt());
        // The window's config query shows the chosen plate.
        EXPECT_EQ(window->ConfigTanimQuery().value(QStringLiteral("GEN03_CAR_NO")).toString(),
                  QString::fromLatin1(c.plate));
        // Ends the fixture's transaction so the next pass reads afresh.
        tr().commit();
    }
}

TEST_F(VelmorFormTest, NewEntryButtonsOpenOnlyWhatTheUsersMenuRightsAllow)
{
    // Grants user 101 menu 9 and nothing else.
    exec(tr(), QStringLiteral("INSERT INTO SYS03_MENUERISIM (SYS03_KEY, SYS01_KEY, SYS02_KEY) VALUES (1, 101, 9)"));
    tr().commit();
    const struct
    {
        const char *login;
        const char *entry;
        QStringList opened;
    } cases[] = {
        {"ANNA", "secret", {QStringLiteral("9")}},
        {"MASTER", nullptr, {QStringLiteral("15"), QStringLiteral("9"), QStringLiteral("10")}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.login);
        ASSERT_NO_FATAL_FAILURE(
            open(c.login, c.entry ? QString::fromLatin1(c.entry) : support::TestDatabase::masterPassword()));
        QStringList opened;
        // Records the requested menu key instead of opening the entry window; the empty QVariant
        // adds nothing to the station.
        window->addNewEntry = [&opened](const QString &menuKey) {
            opened << menuKey;
            return QVariant();
        };
        // Button 1 is each row's new-entry button. For MASTER, the company, vehicle and driver
        // rows ask for menus 15, 9 and 10 in that order. User 101, holding only menu 9, reaches
        // only the vehicle's window.
        for (const char *field : {"CAR01_NAME", "GEN03_CAR_NO", "GEN04_NAME"})
            ASSERT_NO_FATAL_FAILURE(clickCardButton(field, 1));
        EXPECT_EQ(opened, c.opened);
    }
}

TEST_F(VelmorFormTest, ARowAddedThroughACardsNewEntryButtonLandsOnTheStation)
{
    const struct
    {
        const char *cardRow;
        const char *table;
        const char *key;
        const char *stationField;
        const char *typed;
    } cases[] = {
        {"GEN04_NAME", "GEN04_DRIVERS", "GEN04_KEY", "GEN04_KEY", "Stoyan"},
        {"GEN03_CAR_NO", "GEN03_CARS", "GEN03_KEY", "GEN03_KEY", "CB 7007 KK"},
        {"CAR01_NAME", "CAR01_FIRMALAR", "CAR01_KEY", "CAR01_KEY1", "NEWCO"},
    };
    // Past the keys the fixture wrote by hand.
    for (const auto &c : cases)
        exec(tr(), QStringLiteral("SET GENERATOR %1 TO 100").arg(QLatin1String(c.key)));
    // With the generators at 100, the next key is 101, above the keys written by hand.
    tr().commit();
    ASSERT_NO_FATAL_FAILURE(openAsMaster());
    for (const auto &c : cases) {
        SCOPED_TRACE(c.cardRow);
        ModalDriver operatorAnswers;
        // Handles the entry dialog that the new-entry button opens: inserts one row with the typed
        // value, posts it and closes the dialog.
        operatorAnswers.expect({[&](QWidget *dialog) {
            // Closed whatever happens, so that a failure cannot leave the test waiting.
            const auto addRow = [&] {
                auto *entries = dialog->findChild<widgets::kit::MasterWindow *>();
                ASSERT_NE(entries, nullptr);
                ASSERT_TRUE(QTest::qWaitForWindowActive(dialog));
                widgets::DataGrid *grid = entries->grids().front();
                GridDriver::press(grid, widgets::GridNavigator::Button::Insert);
                ASSERT_NO_FATAL_FAILURE(GridDriver::clickCell(grid, GridDriver::cellOf(grid, c.key, 101, c.cardRow)));
                ASSERT_NO_FATAL_FAILURE(GridDriver::typeIntoCurrentCell(grid, QString::fromLatin1(c.typed)));
                GridDriver::press(grid, widgets::GridNavigator::Button::Post);
            };
            // A failing ASSERT inside addRow returns only from that lambda, so the close below
            // still runs.
            addRow();
            dialog->close();
        }});
        ASSERT_NO_FATAL_FAILURE(clickCardButton(c.cardRow, 1));
        // Confirms that the expected dialog was handled.
        ASSERT_TRUE(operatorAnswers.done());
        const int added = 101;
        EXPECT_EQ(scalar(tr(),
                         QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = 101")
                             .arg(QLatin1String(c.table), QLatin1String(c.key)))
                      .toInt(),
                  1);
        // The station's field takes the new key 101, both in the window and in GEN02_CONFIG.
        EXPECT_EQ(window->ConfigTanimQuery().value(QString::fromLatin1(c.stationField)).toInt(), added);
        EXPECT_EQ(scalar(tr(),
                         QStringLiteral("SELECT %1 FROM GEN02_CONFIG WHERE GEN02_KEY = %2")
                             .arg(QLatin1String(c.stationField))
                             .arg(window->ConfigTanimQuery().value(QStringLiteral("GEN02_KEY")).toInt()))
                      .toInt(),
                  added);
        tr().commit();
    }
    // The new company has no address, so the client address stays NULL.
    EXPECT_TRUE(window->ConfigTanimQuery().value(QStringLiteral("CAR02_KEY1")).isNull());
}

TEST_F(VelmorFormTest, LayoutsStoredByAMasterAreWhatOtherUsersStartWith)
{
    QTemporaryDir home;
    // Both settings formats are redirected to a temporary directory, so stored layouts land there
    // and not in the real user settings.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, home.path());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, home.path());
    const auto gridColumn = [this] {
        return window->IO_cxGridDBBandedTableView1->column(QStringLiteral("MAL02_VALUE1"));
    };
    const auto cardRow = [this] { return window->Konfig_cxGridDBCardView1->row(QStringLiteral("GEN04_LAST_NAME")); };

    ASSERT_NO_FATAL_FAILURE(openAsMaster());
    // MASTER hides a grid column and a card row, then stores the layout with the layout button.
    gridColumn()->setVisible(false);
    cardRow()->setVisible(false);
    QTest::mouseClick(window->cxLayoutButton, Qt::LeftButton);

    const struct
    {
        const char *login;
        const char *entry;
        bool stored;
    } cases[] = {
        {"BORIS", "power", true},
        {"ANNA", "secret", true},
        {"MASTER", nullptr, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.login);
        ASSERT_NO_FATAL_FAILURE(
            open(c.login, c.entry ? QString::fromLatin1(c.entry) : support::TestDatabase::masterPassword()));
        // The POWER and USER logins start with the stored layout, both items hidden; MASTER starts
        // with them visible.
        EXPECT_EQ(gridColumn()->isVisible(), !c.stored);
        EXPECT_EQ(cardRow()->isVisible(), !c.stored);
    }
}

TEST_F(VelmorFormTest, ASerialStationWeighsFromItsPort)
{
    PtyPair pty;
    // pty.write feeds bytes that the station reads from stationPath.
    ASSERT_TRUE(pty.isReady());
    // The port column is short; a link of that length leads to the station's end.
    const QString port =
        QStringLiteral("/tmp/v%1").arg(QCoreApplication::applicationPid() % 10000, 4, 10, QLatin1Char('0'));
    // Removes a link left over from an earlier run first. The path uses the pid modulo 10000,
    // zero-padded to four digits, so pid 123456 gives "/tmp/v3456".
    QFile::remove(port);
    ASSERT_TRUE(QFile::link(pty.stationPath(), port));
    // Switches station 1 to the serial line with the same cut, so "    7300 kg" shows as "
    // 7300".
    exec(tr(),
         QStringLiteral("UPDATE GEN02_CONFIG SET GEN02_ACTIVE_PORT = 'S', GEN02_COM_PORTNO = '%1', "
                        "GEN02_BAUT_RATE = '9600', GEN02_END_PACKET = '#13+#10' WHERE GEN02_KEY = 1")
             .arg(port));
    tr().commit();
    ASSERT_NO_FATAL_FAILURE(openAsMaster());
    EXPECT_EQ(window->link().link().state(), scale::ScaleLink::State::Open);
    pty.write("    7300 kg\r\n");
    ASSERT_TRUE(QTest::qWaitFor([&] { return display() == QStringLiteral("    7300"); }, 5000))
        << display().toStdString();
    ASSERT_NO_FATAL_FAILURE(clickCardButton("GEN02_WEIGHING1"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !records().isEmpty(); }, 5000));
    EXPECT_EQ(cell("MAL02_WEIGHING1"), QStringLiteral("7300"));
    // The window is destroyed before the link is removed, so the port is closed first.
    window.reset();
    QFile::remove(port);
}

TEST_F(VelmorFormTest, ARecordsClientChosenInTheGridTakesTheClientsFirstAddress)
{
    // Company 3 has no address row.
    exec(tr(),
         QStringLiteral("INSERT INTO CAR01_FIRMALAR (CAR01_KEY, CAR01_NAME, CAR01_AKTIV) VALUES (3, 'Bare Co', 'Y')"));
    tr().commit();
    ASSERT_NO_FATAL_FAILURE(openAsMaster());
    Indicator indicator(window->link().link().tcpPort());
    ASSERT_NO_FATAL_FAILURE(weightBecomes(indicator, "   14200 kg\r\n", QStringLiteral("   14200")));
    ASSERT_NO_FATAL_FAILURE(clickCardButton("GEN02_WEIGHING1"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !records().isEmpty(); }, 5000));

    const struct
    {
        const char *company;
        int client;
        QVariant address;
    } cases[] = {
        {"Own Site", 1, 1},
        // A client without addresses leaves the record without one.
        {"Bare Co", 3, QVariant()},
    };
    widgets::GridBandedTableView *view = window->IO_cxGridDBBandedTableView1;
    widgets::GridColumn *column = view->column(QStringLiteral("CAR01_NAME"));
    for (const auto &c : cases) {
        SCOPED_TRACE(c.company);
        // Scrolls the first record's company cell into view, so its visual rectangle is valid
        // before the lookup button is located in it.
        view->scrollTo(view->gridModel()->index(0, view->gridModel()->columnOfField(QStringLiteral("CAR01_NAME"))));
        const QRect cellRect = view->visualRect(
            view->gridModel()->index(0, view->gridModel()->columnOfField(QStringLiteral("CAR01_NAME"))));
        const QList<QRect> buttons = view->gridDelegate()->buttonRects(cellRect, column);
        ASSERT_FALSE(buttons.isEmpty());
        {
            ModalWatch answer(
                [&](QWidget *modal) { GridDriver::choose(modal, "CAR01_NAME", QString::fromLatin1(c.company)); });
            // Clicks the first button in the cell, which opens the company lookup answered above.
            QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, buttons.at(0).center());
            EXPECT_EQ(answer.seen(), 1);
        }
        EXPECT_EQ(cell("CAR01_NAME"), QString::fromLatin1(c.company));
        // Choosing the station's own company gives client 1 with address 1; choosing company 3
        // gives client 3 with a NULL address.
        EXPECT_EQ(scalar(tr(), QStringLiteral("SELECT CAR01_KEY1 FROM MAL02_IO_RECORDS")).toInt(), c.client);
        const QVariant address = scalar(tr(), QStringLiteral("SELECT CAR02_KEY1 FROM MAL02_IO_RECORDS"));
        EXPECT_EQ(address.isNull(), c.address.isNull());
        if (!c.address.isNull())
            EXPECT_EQ(address.toInt(), c.address.toInt());
        // Ends the fixture's transaction so the next pass reads the newer record.
        tr().commit();
    }
}
