/*
 * Implements the configuration-window fixture. open seeds a fresh database, logs in the master
 * user and shows a TConfigTanimForm over it. The other helpers drive that window's card view as a
 * user would, with mouse clicks and key presses on rows found by field name through cardRow.
 * typeInto builds on clickRow, and moveToStation pages through rows() until the wanted GEN02_KEY
 * is current.
 */
#include "ConfigFormFixture.h"

#include "FirstRow.h"

#include "StationFixture.h"

#include "db/Statement.h"
#include "widgets/grid/GridCardView.h"
#include "widgets/grid/GridColumn.h"
#include "widgets/grid/GridDelegate.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>

namespace station::test {

void ConfigFormFixture::open(bool throughServer)
{
    // Chooses a server or an embedded test database; the same flag later picks the connection
    // parameters for the window's context.
    database = throughServer ? support::TestDatabase::server() : support::TestDatabase::embedded();
    db::Transaction &tr = database->transaction();
    // All seed rows go through one transaction that is committed before the context connects, so
    // its own connection can see them. The GEN02_KEY generator is left at 10, above the two seeded
    // station keys.
    for (const char *sql : {
             "INSERT INTO CAR01_FIRMALAR (CAR01_KEY, CAR01_KOD, CAR01_NAME, CAR01_AKTIV) VALUES (1, 'CR1', 'Own Site', "
             "'Y')",
             "INSERT INTO CAR01_FIRMALAR (CAR01_KEY, CAR01_KOD, CAR01_NAME, CAR01_AKTIV) VALUES (2, 'CR2', 'Kum Ltd', "
             "'Y')",
             "INSERT INTO CAR01_FIRMALAR (CAR01_KEY, CAR01_KOD, CAR01_NAME, CAR01_AKTIV) VALUES (3, 'CR3', 'Bare Co', "
             "'Y')",
             "INSERT INTO CAR01_FIRMALAR (CAR01_KEY, CAR01_KOD, CAR01_NAME, CAR01_AKTIV) VALUES (4, 'CR4', 'Gone Co', "
             "'N')",
             "INSERT INTO CAR02_ADRESLER (CAR02_KEY, CAR01_KEY, CAR02_ADRES, CAR02_CITY) VALUES (1, 1, 'Gate 1', "
             "'Sofia')",
             "INSERT INTO CAR02_ADRESLER (CAR02_KEY, CAR01_KEY, CAR02_ADRES, CAR02_CITY) VALUES (2, 2, 'Silo Street', "
             "'Varna')",
             "INSERT INTO CAR02_ADRESLER (CAR02_KEY, CAR01_KEY, CAR02_ADRES, CAR02_CITY) VALUES (3, 1, 'Gate 2', "
             "'Plovdiv')",
             "INSERT INTO GEN02_CONFIG (GEN02_KEY, GEN02_NAME, CAR01_KEY, CAR02_KEY, GEN02_ACTIVE_PORT, "
             "GEN02_TCP_PORTNO, GEN02_COPY_FROM, GEN02_COPY_LENGTH) VALUES (1, 'ST1', 1, 1, 'T', 4001, 1, 8)",
             "INSERT INTO GEN02_CONFIG (GEN02_KEY, GEN02_NAME, GEN02_ACTIVE_PORT, GEN02_COM_PORTNO, GEN02_BAUT_RATE, "
             "GEN02_END_PACKET) VALUES (2, 'ST2', 'S', 'COM2', '4800', '#13')",
             "SET GENERATOR GEN02_KEY TO 10",
         })
        exec(tr, QString::fromLatin1(sql));
    tr.commit();

    context.setConnection(database->connectionParams(throughServer));
    context.IBDatabase.open();
    // logIn follows the locate of the MASTER row in the user query, so it checks the password
    // against that row.
    context.UserIBQuery.open();
    ASSERT_TRUE(context.UserIBQuery.locate(QStringLiteral("SYS01_KULLANICI_ADI"), QStringLiteral("MASTER")));
    ASSERT_TRUE(context.logIn(support::TestDatabase::masterPassword()));

    window = std::make_unique<TConfigTanimForm>(context);
    // A fixed size keeps the card layout, and the value rectangles the click helpers compute, the
    // same from run to run.
    window->resize(640, 520);
    window->show();
    // Mouse events need an exposed window, so open waits for it before any helper clicks.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
}

widgets::GridColumn *ConfigFormFixture::cardRow(const char *field)
{
    return window->Config_cxGridDBCardView->row(QString::fromLatin1(field));
}

bool ConfigFormFixture::shown(const char *field)
{
    return cardRow(field)->isVisible();
}

void ConfigFormFixture::clickRow(const char *field)
{
    widgets::GridCardView *card = window->Config_cxGridDBCardView;
    // A null rectangle means the value has no place on the current card; the failure names the
    // field.
    const QRect value = card->valueRect(card->currentCard(), cardRow(field));
    ASSERT_FALSE(value.isNull()) << field;
    QTest::mouseClick(card->viewport(), Qt::LeftButton, {}, value.center());
}

void ConfigFormFixture::clickButton(const char *field)
{
    widgets::GridCardView *card = window->Config_cxGridDBCardView;
    widgets::GridColumn *row = cardRow(field);
    // Only the first of the row's buttons is clicked, so the row must have at least one.
    const QRect button = card->gridDelegate()->buttonRects(card->valueRect(card->currentCard(), row), row).at(0);
    QTest::mouseClick(card->viewport(), Qt::LeftButton, {}, button.center());
}

void ConfigFormFixture::typeInto(const char *field, const QString &text)
{
    // ASSERT_NO_FATAL_FAILURE stops here if clickRow's own assertion failed, since an assertion
    // inside a helper only returns from that helper.
    ASSERT_NO_FATAL_FAILURE(clickRow(field));
    widgets::GridCardView *card = window->Config_cxGridDBCardView;
    ASSERT_EQ(card->currentRow(), cardRow(field));
    // F2 opens the editor of the current row; the check above makes sure it is the intended row.
    QTest::keyClick(card, Qt::Key_F2);
    QWidget *editor = card->editor();
    ASSERT_NE(editor, nullptr) << field;
    QLineEdit *line = qobject_cast<QLineEdit *>(editor);
    // A combo box is edited through its line edit, so both kinds of editor take the same
    // keystrokes.
    if (auto *combo = qobject_cast<QComboBox *>(editor))
        line = combo->lineEdit();
    ASSERT_NE(line, nullptr) << field;
    // Select-all and Delete clear the old value before typing. Return commits the edit, and
    // processEvents lets the commit take effect before the caller checks it.
    line->selectAll();
    QTest::keyClick(line, Qt::Key_Delete);
    QTest::keyClicks(line, text);
    QTest::keyClick(line, Qt::Key_Return);
    QCoreApplication::processEvents();
}

void ConfigFormFixture::moveToStation(int key)
{
    widgets::GridCardView *card = window->Config_cxGridDBCardView;
    // Presses PageDown when the wanted key is higher than the current one and PageUp otherwise, at
    // most recordCount times. A key that is never reached ends the loop, and the assert below
    // reports it.
    for (int step = 0; step < rows().recordCount() && rows().value(QStringLiteral("GEN02_KEY")).toInt() != key; ++step)
        QTest::keyClick(card,
                        key > rows().value(QStringLiteral("GEN02_KEY")).toInt() ? Qt::Key_PageDown : Qt::Key_PageUp);
    ASSERT_EQ(rows().value(QStringLiteral("GEN02_KEY")).toInt(), key);
}

QVariant ConfigFormFixture::otherStationReads(const QString &sql)
{
    return support::firstRowSeenElsewhere(*database, sql);
}

} // namespace station::test
