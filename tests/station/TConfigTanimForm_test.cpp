/*
 * Drives the station configuration window the way an operator would, through its card view,
 * navigator and lookups. Each test checks what the window shows and, through otherStationReads,
 * what another connection reads from GEN02_CONFIG afterwards. ConfigFormFixture opens the window
 * and supplies the row, typing and dialog helpers. This fixture adds navigator presses, field
 * reads and the two expected patterns of link rows. Dialogs opened by a step are answered by a
 * ModalWatch declared in a block around that step, and seen() confirms how many were answered.
 */
#include "ConfigFormFixture.h"

#include "StationFixture.h"

#include "station/MenuWindows.h"
#include "widgets/grid/DataGrid.h"
#include "widgets/grid/GridCardView.h"
#include "widgets/grid/GridColumn.h"
#include "widgets/grid/GridNavigator.h"
#include "widgets/lookup/TAramaSecmeForm.h"

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

using namespace station::test;
using widgets::GridColumn;
using widgets::GridNavigator;

namespace {

// The default record filter. The two spaces on each side of AND belong to the text, and the tests
// compare it exactly.
const QString kTodaysUnprinted = QStringLiteral("MAL02_CR_DATE = CURRENT_DATE  AND  MAL02_ISPRINT = 'H'");

class TConfigTanimFormTest : public ConfigFormFixture
{
protected:
    // Clicks the navigator button itself with the mouse, so the button's own handling runs,
    // including any confirmation box.
    void press(GridNavigator::Button button)
    {
        QTest::mouseClick(window->Config_cxGrid->navigator()->button(button), Qt::LeftButton);
    }
    // Reads the named field of the data set's current record; NULL columns come back as null
    // QVariants, which the new-row test relies on.
    QVariant current(const char *field) { return rows().value(QString::fromLatin1(field)); }
    // Reads the display caption that SQL03_WIZARDFIELDS holds for a field. With no such row,
    // scalar's invalid value converts to an empty string. The field name is pasted into the SQL
    // unquoted, so only literal field names are passed.
    QString dictionary(const char *field)
    {
        return scalar(context.IBTransaction,
                      QStringLiteral("SELECT SQL03_FLD_DISPLAY FROM SQL03_WIZARDFIELDS WHERE SQL03_FLD_NAME = '%1'")
                          .arg(QLatin1String(field)))
            .toString();
    }
    // The serial rows and the TCP row as they stand: true where a row shows.
    QList<bool> linkRows()
    {
        // The four serial rows come first and the TCP port row last, matching the order of
        // kSerialShown and kTcpShown.
        return {shown("GEN02_COM_PORTNO"), shown("GEN02_BAUT_RATE"), shown("GEN02_BEGIN_PACKET"),
                shown("GEN02_END_PACKET"), shown("GEN02_TCP_PORTNO")};
    }
    const QList<bool> kSerialShown = {true, true, true, true, false};
    const QList<bool> kTcpShown = {false, false, false, false, true};
};

TEST_F(TConfigTanimFormTest, CardShowsTheStationRowsInOrderCaptionedFromTheDictionary)
{
    ASSERT_NO_FATAL_FAILURE(open(false));
    widgets::GridCardView *card = window->Config_cxGridDBCardView;
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Config 1.1"));
    // Both station rows are loaded.
    EXPECT_EQ(rows().recordCount(), 2);
    QStringList order;
    for (const GridColumn *row : card->rows())
        order << row->fieldName();
    // The card rows in display order, from the key down to the record filter.
    EXPECT_EQ(order,
              (QStringList{"GEN02_KEY", "GEN02_NAME", "GEN02_ACTIVE_PORT", "GEN02_TCP_PORTNO", "GEN02_COM_PORTNO",
                           "GEN02_BAUT_RATE", "GEN02_BEGIN_PACKET", "GEN02_END_PACKET", "GEN02_SEND_QUERY",
                           "GEN02_QUERY_TIME", "GEN02_COPY_FROM", "GEN02_COPY_LENGTH", "CAR01_NAME", "CAR02_ADRES",
                           "CAR02_CITY", "GEN02_IOWHERE"}));
    // The query rows are on the card but stay hidden.
    EXPECT_FALSE(shown("GEN02_SEND_QUERY"));
    EXPECT_FALSE(shown("GEN02_QUERY_TIME"));

    // An empty dictionary entry fails first, so an empty caption cannot match an empty text.
    for (const char *field : {"GEN02_KEY", "GEN02_NAME", "GEN02_TCP_PORTNO", "GEN02_IOWHERE", "CAR02_CITY"}) {
        ASSERT_FALSE(dictionary(field).isEmpty()) << field;
        EXPECT_EQ(cardRow(field)->caption(), dictionary(field)) << field;
    }
    // The company row's caption is the dictionary text with a fixed prefix in front.
    EXPECT_EQ(cardRow("CAR01_NAME")->caption(), QStringLiteral("Velmor ") + dictionary("CAR01_NAME"));

    // The key is shown as a label, so it cannot be edited.
    EXPECT_EQ(cardRow("GEN02_KEY")->editorKind(), GridColumn::EditorKind::Label);
    EXPECT_EQ(cardRow("GEN02_ACTIVE_PORT")->items(), (QStringList{"S", "T"}));
    EXPECT_EQ(cardRow("GEN02_COM_PORTNO")->items(),
              (QStringList{"COM1", "COM2", "COM3", "COM4", "COM5", "COM6", "COM7", "COM8", "COM9"}));
    EXPECT_EQ(cardRow("GEN02_BAUT_RATE")->items(), (QStringList{"2400", "4800", "9600", "14400", "19200"}));
    EXPECT_EQ(cardRow("GEN02_IOWHERE")->items(),
              (QStringList{kTodaysUnprinted, QStringLiteral("MAL02_CR_DATE = CURRENT_DATE "), QString()}));
    // All four lists also accept typed values besides their items.
    for (const char *field : {"GEN02_ACTIVE_PORT", "GEN02_COM_PORTNO", "GEN02_BAUT_RATE", "GEN02_IOWHERE"}) {
        EXPECT_EQ(cardRow(field)->editorKind(), GridColumn::EditorKind::ComboBox) << field;
        EXPECT_TRUE(cardRow(field)->itemsEditable()) << field;
    }
    // The company and address rows each carry exactly one button, the one that opens their lookup.
    for (const char *field : {"CAR01_NAME", "CAR02_ADRES"})
        EXPECT_EQ(cardRow(field)->buttons().size(), 1) << field;
    // One card per row, 587 wide with its captions in the first 140.
    EXPECT_EQ(card->captionRect(0, cardRow("GEN02_NAME")).width(), 140);
    // Caption width plus value width comes out two pixels under the 587-pixel card.
    EXPECT_EQ(card->captionRect(0, cardRow("GEN02_NAME")).width() + card->valueRect(0, cardRow("GEN02_NAME")).width(),
              587 - 2);
    GridNavigator *navigator = window->Config_cxGrid->navigator();
    EXPECT_TRUE(navigator->confirmDelete());
    EXPECT_FALSE(navigator->isButtonVisible(GridNavigator::Button::Filter));
    QLabel *info = navigator->findChild<QLabel *>();
    ASSERT_NE(info, nullptr);
    EXPECT_TRUE(info->isVisible());
    // The navigator's info label reads current record over record count: the first of two.
    EXPECT_EQ(info->text(), QStringLiteral("1 / 2"));
    // autoEdit lets typing into a cell start editing without pressing Edit first.
    EXPECT_TRUE(window->Config_cxGrid->autoEdit());
    // The joined name and city come from the station's company and address.
    EXPECT_EQ(current("CAR01_NAME").toString(), QStringLiteral("Own Site"));
    EXPECT_EQ(current("CAR02_CITY").toString(), QStringLiteral("Sofia"));
}

TEST_F(TConfigTanimFormTest, NewRowGetsItsKeyAndEveryDefaultAndKeepsThemWhenSaved)
{
    ASSERT_NO_FATAL_FAILURE(open(true));
    press(GridNavigator::Button::Insert);
    ASSERT_EQ(rows().state(), db::DataSet::State::Insert);
    // The new row gets key 11 and a name built from it: "ST" followed by 11.
    EXPECT_EQ(current("GEN02_KEY").toInt(), 11);
    EXPECT_EQ(current("GEN02_NAME").toString(), QStringLiteral("ST11"));
    // The row is stamped with the logged-in user before it is saved.
    EXPECT_EQ(current("SYS01_KEY"), context.userKey());
    EXPECT_EQ(current("GEN02_IOWHERE").toString(), kTodaysUnprinted);
    EXPECT_EQ(current("GEN02_COM_PORTNO").toString(), QStringLiteral("COM1"));
    EXPECT_EQ(current("GEN02_BAUT_RATE").toString(), QStringLiteral("9600"));
    EXPECT_EQ(current("GEN02_END_PACKET").toString(), QStringLiteral("#13+#10"));
    EXPECT_EQ(current("GEN02_ACTIVE_PORT").toString(), QStringLiteral("S"));
    // These columns get no default and stay NULL on a new row.
    for (const char *field : {"GEN02_TCP_PORTNO", "GEN02_BEGIN_PACKET", "GEN02_COPY_FROM", "CAR01_KEY", "CAR02_KEY",
                              "CAR01_KEY1", "GEN03_KEY", "MAL01_KEY", "SQL01_KEY", "GEN02_WEIGHING1"})
        EXPECT_TRUE(current(field).isNull()) << field;
    // The default link kind "S" shows the serial rows.
    EXPECT_EQ(linkRows(), kSerialShown);

    // Posting saves the row and returns to Browse, and the defaults survive the save.
    press(GridNavigator::Button::Post);
    ASSERT_EQ(rows().state(), db::DataSet::State::Browse);
    EXPECT_EQ(current("GEN02_ACTIVE_PORT").toString(), QStringLiteral("S"));
    EXPECT_EQ(linkRows(), kSerialShown);
    // The row is read back as one concatenated string. In SQL a NULL in any part makes the whole
    // result NULL, so a match also proves that every listed column was stored.
    EXPECT_EQ(otherStationReads(QStringLiteral("SELECT GEN02_NAME || '|' || GEN02_COM_PORTNO || '|' || GEN02_BAUT_RATE "
                                               "|| '|' || GEN02_END_PACKET || '|' || GEN02_ACTIVE_PORT || '|' || "
                                               "GEN02_IOWHERE || '|' || SYS01_KEY FROM GEN02_CONFIG "
                                               "WHERE GEN02_KEY = 11"))
                  .toString(),
              QStringLiteral("ST11|COM1|9600|#13+#10|S|%1|%2").arg(kTodaysUnprinted).arg(context.userKey().toInt()));
}

TEST_F(TConfigTanimFormTest, TypedRowsAreStoredStampedAndCommitted)
{
    ASSERT_NO_FATAL_FAILURE(open(true));
    ASSERT_EQ(current("GEN02_KEY").toInt(), 1);
    // Nobody saved station 1 in this program yet.
    ASSERT_TRUE(current("SYS01_KEY").isNull());
    // Typing into the row switches the data set into Edit.
    ASSERT_NO_FATAL_FAILURE(typeInto("GEN02_NAME", QStringLiteral("North Gate")));
    EXPECT_EQ(rows().state(), db::DataSet::State::Edit);
    ASSERT_NO_FATAL_FAILURE(typeInto("GEN02_TCP_PORTNO", QStringLiteral("4100")));
    ASSERT_NO_FATAL_FAILURE(typeInto("GEN02_COPY_FROM", QStringLiteral("3")));
    ASSERT_NO_FATAL_FAILURE(typeInto("GEN02_IOWHERE", QStringLiteral("MAL02_ISPRINT = 'H'")));
    // Post stores the typed fields and stamps SYS01_KEY with the logged-in user.
    press(GridNavigator::Button::Post);
    ASSERT_EQ(rows().state(), db::DataSet::State::Browse);
    EXPECT_EQ(current("SYS01_KEY"), context.userKey());
    // The re-read brings the joined names back with the row.
    EXPECT_EQ(current("CAR01_NAME").toString(), QStringLiteral("Own Site"));

    // GEN02_COPY_LENGTH was not typed and still reads 8.
    EXPECT_EQ(
        otherStationReads(QStringLiteral("SELECT GEN02_NAME || '|' || GEN02_TCP_PORTNO || '|' || GEN02_COPY_FROM "
                                         "|| '|' || GEN02_IOWHERE || '|' || SYS01_KEY || '|' || GEN02_COPY_LENGTH "
                                         "FROM GEN02_CONFIG WHERE GEN02_KEY = 1"))
            .toString(),
        QStringLiteral("North Gate|4100|3|MAL02_ISPRINT = 'H'|%1|8").arg(context.userKey().toInt()));
}

TEST_F(TConfigTanimFormTest, LinkKindChoosesBetweenTheSerialRowsAndTheTcpRow)
{
    ASSERT_NO_FATAL_FAILURE(open(false));
    // Station 1 listens on TCP, station 2 is serial; moving between cards follows them.
    EXPECT_EQ(linkRows(), kTcpShown);
    ASSERT_NO_FATAL_FAILURE(moveToStation(2));
    EXPECT_EQ(linkRows(), kSerialShown);
    ASSERT_NO_FATAL_FAILURE(moveToStation(1));
    EXPECT_EQ(linkRows(), kTcpShown);

    // Each case types a link kind and says whether the serial rows should show. Only "S" shows
    // them; "T", an unknown "X" and an empty value all show the TCP row. The last case returns to
    // "S", so the switch is checked in both directions.
    const struct
    {
        const char *typed;
        bool serial;
    } cases[] = {{"S", true}, {"T", false}, {"X", false}, {"", false}, {"S", true}};
    for (const auto &c : cases) {
        ASSERT_NO_FATAL_FAILURE(typeInto("GEN02_ACTIVE_PORT", QString::fromLatin1(c.typed)));
        // The value is stored exactly as typed, so the row visibility follows the stored field.
        ASSERT_EQ(current("GEN02_ACTIVE_PORT").toString(), QString::fromLatin1(c.typed));
        EXPECT_EQ(linkRows(), c.serial ? kSerialShown : kTcpShown) << "typed \"" << c.typed << "\"";
    }
    // The whole value is compared, with its case: a lower-case "s" is not serial here.
    rows().setValue(QStringLiteral("GEN02_ACTIVE_PORT"), QStringLiteral("s"));
    // Setting the value on the data set directly, without the editor, changes the rows in the same
    // way.
    EXPECT_EQ(linkRows(), kTcpShown);
    // Given up, the row and its rows are as they were read.
    press(GridNavigator::Button::Cancel);
    // Cancel restores the value read, "T", and the rows follow it back.
    EXPECT_EQ(current("GEN02_ACTIVE_PORT").toString(), QStringLiteral("T"));
    EXPECT_EQ(linkRows(), kTcpShown);
}

TEST_F(TConfigTanimFormTest, CompanyLookupTakesTheCompanyAndItsFirstAddress)
{
    ASSERT_NO_FATAL_FAILURE(open(true));
    ASSERT_NO_FATAL_FAILURE(moveToStation(2));
    // The lookup acts on the current card row, so the row is clicked first.
    ASSERT_NO_FATAL_FAILURE(clickRow("CAR01_NAME"));
    QStringList companies;
    QString caption;
    {
        // Runs for the lookup dialog: it keeps the dialog's title and the company names listed,
        // then chooses company 2.
        ModalWatch user([&](QWidget *dialog) {
            caption = dialog->windowTitle();
            companies = offered(dialog, "CAR01_NAME");
            choose(dialog, "CAR01_NAME", QStringLiteral("Kum Ltd"));
        });
        clickButton("CAR01_NAME");
        EXPECT_EQ(user.seen(), 1);
    }
    // The leading space is part of the expected caption.
    EXPECT_EQ(caption, QStringLiteral(" Company Choice"));
    // Active companies only, by name.
    EXPECT_EQ(companies, (QStringList{"Bare Co", "Kum Ltd", "Own Site"}));
    // Being back in Browse means the choice was saved, not left open in Edit.
    EXPECT_EQ(rows().state(), db::DataSet::State::Browse);
    EXPECT_EQ(current("CAR01_KEY").toInt(), 2);
    // Company 2 has one address, key 2, and it is taken with the company, together with its city.
    EXPECT_EQ(current("CAR02_KEY").toInt(), 2);
    EXPECT_EQ(current("CAR01_NAME").toString(), QStringLiteral("Kum Ltd"));
    EXPECT_EQ(current("CAR02_ADRES").toString(), QStringLiteral("Silo Street"));
    EXPECT_EQ(current("CAR02_CITY").toString(), QStringLiteral("Varna"));
    EXPECT_EQ(current("SYS01_KEY"), context.userKey());
    // Another connection reads "2/2", so the change is committed.
    EXPECT_EQ(otherStationReads(QStringLiteral("SELECT CAR01_KEY || '/' || CAR02_KEY FROM GEN02_CONFIG "
                                               "WHERE GEN02_KEY = 2"))
                  .toString(),
              QStringLiteral("2/2"));

    // Two addresses: one of them, without asking.
    {
        // F4 opens the same lookup from the keyboard.
        ModalWatch user([](QWidget *dialog) { choose(dialog, "CAR01_NAME", QStringLiteral("Own Site")); });
        QTest::keyClick(window->Config_cxGridDBCardView, Qt::Key_F4);
        EXPECT_EQ(user.seen(), 1);
    }
    EXPECT_EQ(current("CAR01_KEY").toInt(), 1);
    // Company 1 has addresses 1 and 3; either one may be taken, so both are accepted.
    EXPECT_TRUE(QList<int>({1, 3}).contains(current("CAR02_KEY").toInt())) << current("CAR02_KEY").toInt();
}

TEST_F(TConfigTanimFormTest, CompanyWithoutAddressClearsTheAddressWarnsAndIsStillSaved)
{
    ASSERT_NO_FATAL_FAILURE(open(true));
    ASSERT_EQ(current("CAR02_KEY").toInt(), 1);
    ASSERT_NO_FATAL_FAILURE(clickRow("CAR01_NAME"));
    QString warning;
    {
        // Two modals come in turn. In the lookup, company 3 is chosen. In the warning that
        // follows, the label text is kept before its button closes the warning.
        ModalWatch user([&](QWidget *modal) {
            if (qobject_cast<widgets::TAramaSecmeForm *>(modal)) {
                choose(modal, "CAR01_NAME", QStringLiteral("Bare Co"));
                return;
            }
            warning = modal->findChild<QLabel *>(QStringLiteral("OkLabel"))->text();
            modal->findChild<QPushButton *>(QStringLiteral("cxButton1"))->click();
        });
        clickButton("CAR01_NAME");
        EXPECT_EQ(user.seen(), 2);
    }
    EXPECT_EQ(warning, QStringLiteral("Need Campany Address."));
    EXPECT_EQ(rows().state(), db::DataSet::State::Browse);
    EXPECT_EQ(current("CAR01_KEY").toInt(), 3);
    // The address and its text are cleared, yet the row is saved.
    EXPECT_TRUE(current("CAR02_KEY").isNull());
    EXPECT_TRUE(current("CAR02_ADRES").isNull());
    // COALESCE turns the missing address into 0, because a NULL would make the whole concatenation
    // NULL. "3/0" means company 3 with no address.
    EXPECT_EQ(otherStationReads(QStringLiteral("SELECT CAR01_KEY || '/' || COALESCE(CAR02_KEY, 0) FROM GEN02_CONFIG "
                                               "WHERE GEN02_KEY = 1"))
                  .toString(),
              QStringLiteral("3/0"));
}

TEST_F(TConfigTanimFormTest, AddressLookupOffersOnlyTheRowsCompanysAddresses)
{
    ASSERT_NO_FATAL_FAILURE(open(false));
    ASSERT_NO_FATAL_FAILURE(clickRow("CAR02_ADRES"));
    QStringList addresses;
    QString caption;
    {
        // Keeps the address dialog's title and the addresses it lists, then chooses the one keyed
        // 3.
        ModalWatch user([&](QWidget *dialog) {
            caption = dialog->windowTitle();
            addresses = offered(dialog, "CAR02_ADRES");
            choose(dialog, "CAR02_ADRES", QStringLiteral("Gate 2"));
        });
        clickButton("CAR02_ADRES");
        EXPECT_EQ(user.seen(), 1);
    }
    EXPECT_EQ(caption, QStringLiteral(" Adress Choice"));
    // Company 1's, by city.
    EXPECT_EQ(addresses, (QStringList{"Gate 2", "Gate 1"}));
    EXPECT_EQ(rows().state(), db::DataSet::State::Browse);
    // The chosen address is key 3 and brings its city along, while the company stays 1.
    EXPECT_EQ(current("CAR02_KEY").toInt(), 3);
    EXPECT_EQ(current("CAR02_CITY").toString(), QStringLiteral("Plovdiv"));
    EXPECT_EQ(current("CAR01_KEY").toInt(), 1);

    // A station without a company is offered nothing and keeps its row as it was.
    ASSERT_NO_FATAL_FAILURE(moveToStation(2));
    bool okEnabled = true;
    {
        ModalWatch user([&](QWidget *dialog) {
            addresses = offered(dialog, "CAR02_ADRES");
            // The OK button's state is read before Escape closes the dialog.
            okEnabled = qobject_cast<widgets::TAramaSecmeForm *>(dialog)->OkcxButton()->isEnabled();
            QTest::keyClick(dialog, Qt::Key_Escape);
        });
        QTest::keyClick(window->Config_cxGridDBCardView, Qt::Key_F4);
        EXPECT_EQ(user.seen(), 1);
    }
    EXPECT_TRUE(addresses.isEmpty()) << addresses.join(',').toStdString();
    // With nothing offered, OK stays disabled, so nothing can be chosen.
    EXPECT_FALSE(okEnabled);
    EXPECT_EQ(rows().state(), db::DataSet::State::Browse);
    // Escape changes nothing: the address stays NULL.
    EXPECT_TRUE(current("CAR02_KEY").isNull());
}

TEST_F(TConfigTanimFormTest, DeleteAsksFirstAndIsCommittedWithTheNextSave)
{
    ASSERT_NO_FATAL_FAILURE(open(true));
    ASSERT_NO_FATAL_FAILURE(moveToStation(2));
    const QString countOf2 = QStringLiteral("SELECT COUNT(*) FROM GEN02_CONFIG WHERE GEN02_KEY = 2");
    {
        // The first delete is refused at the confirmation box; the second one is accepted.
        ModalWatch no([](QWidget *box) { qobject_cast<QMessageBox *>(box)->button(QMessageBox::No)->click(); });
        press(GridNavigator::Button::Delete);
        EXPECT_EQ(no.seen(), 1);
    }
    // After the refusal, both records remain.
    EXPECT_EQ(rows().recordCount(), 2);
    {
        ModalWatch yes([](QWidget *box) { qobject_cast<QMessageBox *>(box)->button(QMessageBox::Yes)->click(); });
        press(GridNavigator::Button::Delete);
        EXPECT_EQ(yes.seen(), 1);
    }
    EXPECT_EQ(rows().recordCount(), 1);
    // After acceptance the record leaves the grid, but another connection still counts it, because
    // the delete is not committed yet.
    EXPECT_EQ(otherStationReads(countOf2).toInt(), 1);

    ASSERT_EQ(current("GEN02_KEY").toInt(), 1);
    ASSERT_NO_FATAL_FAILURE(typeInto("GEN02_NAME", QStringLiteral("Only One")));
    press(GridNavigator::Button::Post);
    // The next post commits both the new name and the pending delete, so other connections no
    // longer see the row.
    EXPECT_EQ(otherStationReads(countOf2).toInt(), 0);
}

TEST_F(TConfigTanimFormTest, MenuKeyEightOpensTheConfigurationWindow)
{
    ASSERT_NO_FATAL_FAILURE(open(false));
    // Menu key "8" builds the configuration window; the unique_ptr deletes it when the test ends.
    const std::unique_ptr<QWidget> made(station::makeMenuWindow(QStringLiteral("8"), context));
    ASSERT_NE(qobject_cast<station::TConfigTanimForm *>(made.get()), nullptr);
    EXPECT_EQ(made->windowTitle(), QStringLiteral("Config 1.1"));
    // Other keys, the empty one included, give no window.
    for (const char *key : {"17", "9", "", "80"})
        EXPECT_EQ(station::makeMenuWindow(QString::fromLatin1(key), context), nullptr) << key;
}

} // namespace

namespace {

TEST_F(TConfigTanimFormTest, RefusedSaveOfALookUpIsShownAndTheRowGoesBack)
{
    ASSERT_NO_FATAL_FAILURE(open(false));
    // A check constraint refuses company 2 in GEN02_CONFIG, so choosing company 2 makes the save
    // fail in the database.
    exec(context.IBTransaction,
         QStringLiteral("ALTER TABLE GEN02_CONFIG ADD CONSTRAINT CHK_NOT_KUM CHECK "
                        "(CAR01_KEY IS NULL OR CAR01_KEY <> 2)"));
    // commitRetaining commits the constraint and keeps the context's transaction open for the
    // window.
    context.IBTransaction.commitRetaining();
    ASSERT_NO_FATAL_FAILURE(clickRow("CAR01_NAME"));

    // Given up: nothing changes.
    {
        // Escaping the lookup leaves the row in Browse with its company unchanged.
        ModalWatch user([](QWidget *dialog) { QTest::keyClick(dialog, Qt::Key_Escape); });
        clickButton("CAR01_NAME");
        EXPECT_EQ(user.seen(), 1);
    }
    EXPECT_EQ(rows().state(), db::DataSet::State::Browse);
    EXPECT_EQ(current("CAR01_KEY").toInt(), 1);

    QString shown;
    {
        // A message box shows the refusal and is closed with OK; any other modal is the lookup,
        // where company 2 is chosen.
        ModalWatch user([&shown](QWidget *modal) {
            if (auto *box = qobject_cast<QMessageBox *>(modal)) {
                shown = box->text();
                box->button(QMessageBox::Ok)->click();
            } else {
                choose(modal, "CAR01_NAME", QStringLiteral("Kum Ltd"));
            }
        });
        clickButton("CAR01_NAME");
        // The message box can appear after clickButton returns, so the test waits for the second
        // modal.
        ASSERT_TRUE(QTest::qWaitFor([&user] { return user.seen() == 2; }));
    }
    // The shown text carries the database error that names the constraint.
    EXPECT_TRUE(shown.contains(QStringLiteral("CHK_NOT_KUM"))) << shown.toStdString();
    EXPECT_EQ(rows().state(), db::DataSet::State::Browse);
    EXPECT_EQ(current("CAR01_KEY").toInt(), 1);
    // The row goes back to company 1 and address 1, its state before the choice.
    EXPECT_EQ(current("CAR02_KEY").toInt(), 1);
    // The failure leaves no override cursor behind.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);

    // The window goes on working.
    {
        // A later lookup still works. Company 3 passes the check, and its missing-address warning
        // is closed with its button.
        ModalWatch user([](QWidget *modal) {
            if (qobject_cast<widgets::TAramaSecmeForm *>(modal))
                choose(modal, "CAR01_NAME", QStringLiteral("Bare Co"));
            else
                modal->findChild<QPushButton *>(QStringLiteral("cxButton1"))->click();
        });
        QTest::keyClick(window->Config_cxGridDBCardView, Qt::Key_F4);
    }
    EXPECT_EQ(current("CAR01_KEY").toInt(), 3);
}

} // namespace
