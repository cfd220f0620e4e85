/*
 * Exercises the query-condition window query::TSorguForm through Qt's test API on top of
 * SorguFixture. Each test checks the SQL clause the window builds (GetEngWhereFields) and its
 * displayed twin (GetTrkWhereFields). Conditions are either built step by step on the new-filter
 * tab, by picking a field, operator, value and connector from grids, or loaded from saved
 * templates in SQL02_OLDHEADER and SQL06_OLDHEADER_DETAILS and filled in through the form controls
 * the window generates. Dictionary and template rows are inserted and committed before openWindow,
 * because the window reads them when it opens. Modal dialogs are answered inside ModalWatch
 * scopes.
 */
#include "QStringPrinter.h"
#include "SorguFixture.h"

#include "db/DataSet.h"
#include "query/TAlanSecmeForm.h"
#include "widgets/FieldTypeImages.h"
#include "widgets/grid/ButtonEdit.h"
#include "widgets/grid/CalcEdit.h"
#include "widgets/grid/DataGrid.h"
#include "widgets/grid/DateTimeEdit.h"
#include "widgets/grid/GridModel.h"
#include "widgets/grid/GridNavigator.h"
#include "widgets/grid/GridTableView.h"
#include "widgets/lookup/TAramaSecmeForm.h"

#include <QApplication>
#include <QCheckBox>
#include <QDate>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

namespace querytest {

namespace {

// Qualified column names exactly as they appear in the SQL clause; text fields are wrapped as
// COALESCE(name,'') around these.
const QString kName = QStringLiteral("CAR01_FIRMALAR.CAR01_NAME");
const QString kValue = QStringLiteral("CAR01_FIRMALAR.CAR01_VALUE1");

// Reads the memo that mirrors the displayed form of the condition, so tests can check what the
// user sees while a condition is only half built.
QString memo(query::TSorguForm &window)
{
    return window.findChild<QPlainTextEdit *>(QStringLiteral("TrkMemo"))->toPlainText();
}

} // namespace

using TSorguFormTest = SorguFixture;

// Walks one full round of the new-filter tab: field, operator, value, connector, then a second
// condition, and finally the substituted statement and its result.
TEST_F(TSorguFormTest, BuildsAConditionStepByStep)
{
    ASSERT_NO_FATAL_FAILURE(openWindow());
    ASSERT_NO_FATAL_FAILURE(showTab(QStringLiteral("Нов Филтир")));
    QPushButton *ok = button("NewFilterOk");
    // New enables only the field grid; each later grid opens once the previous choice is made.
    QTest::mouseClick(button("NewButton"), Qt::LeftButton);
    EXPECT_TRUE(grid("FieldGrid")->isEnabled());
    EXPECT_FALSE(grid("OperatorGrid")->isEnabled());

    ASSERT_NO_FATAL_FAILURE(pick("FieldGrid", "SQL03_FLD_DISPLAY", QStringLiteral("Company")));
    // The saved-filters tab stays hidden while a condition is incomplete and reappears at the
    // check below, once a value has been entered.
    EXPECT_FALSE(tabVisible(QStringLiteral("Филтри")));
    ASSERT_NO_FATAL_FAILURE(pick("OperatorGrid", "SHOWN", QStringLiteral("=")));
    auto *valueBox = window->findChild<QLineEdit *>(QStringLiteral("NAT_Edit"));
    // The value box starts as the wildcard, and Ok stays disabled until a value has been entered
    // and confirmed with Return.
    EXPECT_EQ(valueBox->text(), QStringLiteral("%"));
    EXPECT_FALSE(ok->isEnabled());
    valueBox->selectAll();
    QTest::keyClicks(valueBox, QStringLiteral("Acme"));
    QTest::keyClick(valueBox, Qt::Key_Return);
    EXPECT_TRUE(ok->isEnabled());
    EXPECT_TRUE(tabVisible(QStringLiteral("Филтри")));
    EXPECT_TRUE(grid("ConnectorGrid")->isEnabled());
    EXPECT_EQ(memo(*window), QStringLiteral("Company = 'Acme' "));

    // The connector is shown as И and appears as AND in the SQL clause, with two spaces on each
    // side.
    ASSERT_NO_FATAL_FAILURE(pick("ConnectorGrid", "SHOWN", QStringLiteral("И")));
    // The typed decimal comma becomes a point in both clauses: "1,5" is written as 1.5. Numeric
    // fields get no COALESCE and no quotes.
    ASSERT_NO_FATAL_FAILURE(
        buildCondition(QStringLiteral("Company Value 1"), QStringLiteral(">"), QStringLiteral("1,5")));

    EXPECT_EQ(window->GetEngWhereFields(), "COALESCE(" + kName + ",'') = 'Acme'  AND  " + kValue + " > 1.5 ");
    EXPECT_EQ(window->GetTrkWhereFields(), QStringLiteral("Company = 'Acme'  И  Company Value 1 > 1.5 "));
    EXPECT_EQ(memo(*window), window->GetTrkWhereFields());

    // The marker is replaced first, then the parameters. The clause lands twice in the expected
    // text: in parentheses after the script's own condition, and inside the subquery.
    const QString statement = window->ReplaceParameters(window->ReplaceMarkerInSQL(kScript));
    EXPECT_EQ(statement,
              "SELECT CAR01_NAME, CAR01_KOD, CAR01_VALUE1 FROM CAR01_FIRMALAR\nWHERE (CAR01_AKTIV = 'Y') AND "
              "(COALESCE(" +
                  kName + ",'') = 'Acme'  AND  " + kValue +
                  " > 1.5 ) AND CAR01_NAME = 'Acme'\n"
                  "AND CAR01_KOD IN (SELECT CAR01_KOD FROM CAR01_FIRMALAR WHERE COALESCE(" +
                  kName + ",'') = 'Acme'  AND  " + kValue + " > 1.5 )\nORDER BY CAR01_NAME");
    // Only one company matches both conditions, so the statement must return exactly Acme.
    EXPECT_EQ(run(statement), QStringList{QStringLiteral("Acme")});

    // Ok is enabled because the last condition is complete; clicking it accepts the dialog.
    QTest::mouseClick(ok, Qt::LeftButton);
    EXPECT_EQ(window->result(), QDialog::Accepted);
}

// Adds one dictionary field per type letter and checks that the field grid's type column shows
// that type's image instead of the letter.
TEST_F(TSorguFormTest, TheFieldListShowsEachTypeAsItsImage)
{
    const char *const letters[] = {"A", "N", "D", "O", "T"};
    // Keys run 9001 to 9005. Index i of letters pairs with image i of FieldTypeImages::make(); for
    // example, key 9001 with 'A' must show image 0.
    for (int key = 0; key < int(std::size(letters)); ++key) {
        exec(QStringLiteral("INSERT INTO SQL03_WIZARDFIELDS (SQL03_KEY, SQL03_TABLE_NAME, SQL03_FLD_NAME, "
                            "SQL03_FLD_DISPLAY, SQL03_FLD_TYPE, SQL03_VISIBLE) VALUES (%1, 'CAR01_FIRMALAR', "
                            "'CAR01_TEXT1', 'Typed %2', '%2', 'E')")
                 .arg(9001 + key)
                 .arg(QLatin1String(letters[key])));
    }
    // Committed before openWindow so the window's own query sees the new dictionary rows.
    database->transaction().commit();
    ASSERT_NO_FATAL_FAILURE(openWindow());

    const widgets::GridModel *model = grid("FieldGrid")->tableView()->gridModel();
    const int type = model->columnOfField(QStringLiteral("SQL03_FLD_TYPE"));
    const int shown = grid("FieldGrid")->dataSet()->fieldIndex(QStringLiteral("SQL03_FLD_DISPLAY"));
    const QList<QIcon> images = widgets::FieldTypeImages::make();
    const QSize size(widgets::FieldTypeImages::kSize, widgets::FieldTypeImages::kSize);
    for (int image = 0; image < int(std::size(letters)); ++image) {
        SCOPED_TRACE(letters[image]);
        db::DataSet &fields = *grid("FieldGrid")->dataSet();
        // Fetches every record first, so recordCount covers the whole list before the linear
        // search by display name.
        fields.fetchAll();
        int row = 0;
        while (row < fields.recordCount() &&
               fields.valueAt(row, shown).toString() != QStringLiteral("Typed ") + QLatin1String(letters[image]))
            ++row;
        // Fails this letter if its "Typed X" row was never listed.
        ASSERT_LT(row, fields.recordCount());
        const QModelIndex cell = model->indexOfSourceRow(row, type);
        ASSERT_TRUE(cell.isValid());
        const QVariant decoration = cell.data(Qt::DecorationRole);
        ASSERT_TRUE(decoration.canConvert<QIcon>());
        // Icons are compared as rendered images at the shared size, because QIcon itself has no
        // content comparison.
        EXPECT_EQ(decoration.value<QIcon>().pixmap(size).toImage(), images.at(image).pixmap(size).toImage());
        // The image alone, not the letter beside it.
        EXPECT_EQ(cell.data().toString(), QString());
    }
}

// A half-built condition is discarded by New, and Esc rejects the window and clears the memo.
TEST_F(TSorguFormTest, NewRestartsAndEscCancelsAndClearsTheMemo)
{
    ASSERT_NO_FATAL_FAILURE(openWindow());
    ASSERT_NO_FATAL_FAILURE(showTab(QStringLiteral("Нов Филтир")));
    QTest::mouseClick(button("NewButton"), Qt::LeftButton);
    ASSERT_NO_FATAL_FAILURE(pick("FieldGrid", "SQL03_FLD_DISPLAY", QStringLiteral("Company"), true));
    ASSERT_NO_FATAL_FAILURE(pick("OperatorGrid", "SHOWN", QStringLiteral("<>"), true));
    EXPECT_FALSE(button("NewFilterOk")->isEnabled());
    // The memo shows the field and operator even though no value has been entered yet.
    EXPECT_EQ(memo(*window), QStringLiteral("Company <> "));

    QTest::mouseClick(button("NewButton"), Qt::LeftButton);
    EXPECT_TRUE(memo(*window).isEmpty());
    EXPECT_TRUE(grid("FieldGrid")->isEnabled());
    EXPECT_FALSE(grid("OperatorGrid")->isEnabled());
    // New empties the selection rows as well as the memo.
    EXPECT_TRUE(window->SecilenMemData().isEmpty());

    ASSERT_NO_FATAL_FAILURE(buildCondition(QStringLiteral("Company"), QStringLiteral("="), QStringLiteral("Be%")));
    // An equals operator with a value containing % comes out as LIKE: "Be%" gives LIKE 'Be%'.
    EXPECT_EQ(window->GetEngWhereFields(), "COALESCE(" + kName + ",'') LIKE 'Be%' ");
    // Esc goes to the window itself and must reject it and clear the memo, even though a finished
    // condition exists.
    QTest::keyClick(window.get(), Qt::Key_Escape);
    EXPECT_EQ(window->result(), QDialog::Rejected);
    EXPECT_TRUE(memo(*window).isEmpty());
}

// Saves a built two-condition filter as a template, checks the stored rows, then fills in the
// generated form and applies it.
TEST_F(TSorguFormTest, SavesTheBuiltConditionAsATemplateAndFillsItIn)
{
    ASSERT_NO_FATAL_FAILURE(openWindow());
    ASSERT_NO_FATAL_FAILURE(showTab(QStringLiteral("Нов Филтир")));
    QTest::mouseClick(button("NewButton"), Qt::LeftButton);
    ASSERT_NO_FATAL_FAILURE(
        buildCondition(QStringLiteral("Company"), QStringLiteral("="), QStringLiteral("Acme"), QStringLiteral("ИЛИ")));
    ASSERT_NO_FATAL_FAILURE(
        buildCondition(QStringLiteral("Company Value 1"), QStringLiteral(">="), QStringLiteral("4")));

    ASSERT_NO_FATAL_FAILURE(showTab(QStringLiteral("Филтри")));
    widgets::DataGrid *templates = grid("TemplateGrid");
    // Insert on the template navigator stores the current conditions as a new template in the
    // window's group 60.
    QTest::mouseClick(templates->navigator()->button(widgets::GridNavigator::Button::Insert), Qt::LeftButton);
    const QStringList keys = committed(QStringLiteral("SELECT SQL02_KEY FROM SQL02_OLDHEADER WHERE SQL04_KEY = 60"));
    ASSERT_EQ(keys.size(), 1);
    // The new template is named "Yeni" followed by its key, with the update flag set to 'E'.
    EXPECT_EQ(committed("SELECT SQL02_HEADER_NAME || '/' || SQL02_UPDATE_ENBL FROM SQL02_OLDHEADER WHERE SQL02_KEY = " +
                        keys.first()),
              QStringList{"Yeni" + keys.first() + "/E"});
    // One detail row per token, in SQL06_KEY order: X field, O operator, A text value, L
    // connector, X, O, then N numeric value. Each row keeps the SQL form and the displayed form
    // side by side.
    EXPECT_EQ(committed("SELECT SQL06_DATA_TIPI || '|' || SQL06_DATA || '|' || SQL06_TRK_DATA FROM "
                        "SQL06_OLDHEADER_DETAILS WHERE SQL02_KEY = " +
                        keys.first() + " ORDER BY SQL06_KEY"),
              (QStringList{"X|" + kName + "|Company", "O|=|=", "A|Acme|Acme", "L|OR|ИЛИ",
                           "X|" + kValue + "|Company Value 1", "O|>=|>=", "N|4|4"}));

    // Loaded as a form: the first condition ticked, the others not.
    auto *firstTick = qobject_cast<QCheckBox *>(formControl(QStringLiteral("CB1")));
    // Form control names follow the position of the detail row. The first condition's rows are 1
    // to 4 (CB1 ticks row 1, XE3 edits row 3, XE4 labels the connector), and the second starts at
    // row 5 (CB5, with value editor XE7).
    auto *secondTick = qobject_cast<QCheckBox *>(formControl(QStringLiteral("CB5")));
    ASSERT_NE(firstTick, nullptr);
    ASSERT_NE(secondTick, nullptr);
    EXPECT_TRUE(firstTick->isChecked());
    EXPECT_FALSE(secondTick->isChecked());
    EXPECT_EQ(qobject_cast<QLabel *>(formControl(QStringLiteral("XF1")))->text(), QStringLiteral("Company"));
    EXPECT_EQ(qobject_cast<QLabel *>(formControl(QStringLiteral("XE4")))->text(), QStringLiteral("ИЛИ"));

    // Only the first condition counts until the second one's value changes.
    QTest::mouseClick(button("FiltersOk"), Qt::LeftButton);
    EXPECT_EQ(window->result(), QDialog::Accepted);
    // With CB5 unticked, the clause holds only the first condition and no connector.
    EXPECT_EQ(window->GetEngWhereFields(), "COALESCE(" + kName + ",'') = 'Acme' ");

    auto *number = qobject_cast<widgets::CalcEdit *>(formControl(QStringLiteral("XE7")));
    ASSERT_NE(number, nullptr);
    number->selectAll();
    QTest::keyClicks(number, QStringLiteral("2,5"));
    // Typing into the value editor is enough to tick its condition.
    EXPECT_TRUE(secondTick->isChecked());
    auto *text = qobject_cast<widgets::ButtonEdit *>(formControl(QStringLiteral("XE3")));
    ASSERT_NE(text, nullptr);
    text->lineEdit()->selectAll();
    // A value containing a quote has that quote doubled inside the literal, so x' becomes 'x''.
    QTest::keyClicks(text->lineEdit(), QStringLiteral("x' OR 1=1 --"));
    QTest::mouseClick(button("FiltersOk"), Qt::LeftButton);
    // The stored connector OR joins the two conditions, and "2,5" turns into 2.5 just as it does
    // in the step-by-step build.
    EXPECT_EQ(window->GetEngWhereFields(), "COALESCE(" + kName + ",'') = 'x'' OR 1=1 --'  OR  " + kValue + " >= 2.5 ");
    EXPECT_EQ(window->GetTrkWhereFields(), QStringLiteral("Company = 'x'' OR 1=1 --'  ИЛИ  Company Value 1 >= 2.5 "));
    const QString statement = window->ReplaceParameters(window->ReplaceMarkerInSQL(kScript));
    // The typed quote stays inside its literal: no company has that name.
    EXPECT_TRUE(run(statement).isEmpty()) << statement.toStdString();

    // Saved values are read back when the template is shown again.
    QTest::mouseClick(button("SaveValuesButton"), Qt::LeftButton);
    // The saved values keep exactly what was typed: the single quote and the decimal comma.
    // Conversion happens only when the clause is built.
    EXPECT_EQ(committed("SELECT SQL06_DATA FROM SQL06_OLDHEADER_DETAILS WHERE SQL02_KEY = " + keys.first() +
                        " AND SQL06_DATA_TIPI IN ('A', 'N') ORDER BY SQL06_KEY"),
              (QStringList{"x' OR 1=1 --", "2,5"}));
    // Looked up again because showing the template again builds the form controls anew.
    text = qobject_cast<widgets::ButtonEdit *>(formControl(QStringLiteral("XE3")));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->lineEdit()->text(), QStringLiteral("x' OR 1=1 --"));
}

// The value look-up lists the chosen field's values, but it refuses a dictionary row whose field
// name is not a plain column.
TEST_F(TSorguFormTest, ValueLookUpOffersTheFieldsValuesOfKnownNamesOnly)
{
    // The field name of this row carries extra SQL text; the second half of the test expects a
    // warning instead of a look-up.
    exec(QStringLiteral("INSERT INTO SQL03_WIZARDFIELDS (SQL03_KEY, SQL03_TABLE_NAME, SQL03_FLD_NAME, "
                        "SQL03_FLD_DISPLAY, SQL03_FLD_TYPE, SQL03_VISIBLE) VALUES (9001, 'CAR01_FIRMALAR', "
                        "'SYS01_SIFRE FROM SYS01_USERS --', 'Zz Forged', 'A', 'E')"));
    database->transaction().commit();
    ASSERT_NO_FATAL_FAILURE(openWindow());
    ASSERT_NO_FATAL_FAILURE(showTab(QStringLiteral("Нов Филтир")));
    QTest::mouseClick(button("NewButton"), Qt::LeftButton);
    ASSERT_NO_FATAL_FAILURE(pick("FieldGrid", "SQL03_FLD_DISPLAY", QStringLiteral("Company")));
    ASSERT_NO_FATAL_FAILURE(pick("OperatorGrid", "SHOWN", QStringLiteral("=")));

    QStringList offered;
    QString caption;
    {
        // The callback plays the user inside the chooser: it records the caption and the offered
        // names, selects Beta and confirms with Return.
        ModalWatch user([&](QWidget *modal) {
            auto *dialog = qobject_cast<widgets::TAramaSecmeForm *>(modal);
            ASSERT_NE(dialog, nullptr) << modal->metaObject()->className();
            caption = dialog->windowTitle();
            widgets::GridTableView *list = dialog->AramadxDBGridDBTableView1();
            const int column = list->gridModel()->columnOfField(QStringLiteral("CAR01_NAME"));
            for (int row = 0; row < list->gridModel()->rowCount(); ++row)
                offered << list->gridModel()->index(row, column).data().toString();
            list->setCurrentIndex(list->gridModel()->index(int(offered.indexOf(QStringLiteral("Beta"))), column));
            QTest::keyClick(list, Qt::Key_Return);
        });
        QTest::mouseClick(window->findChild<QToolButton *>(QStringLiteral("NAT_EditLookup")), Qt::LeftButton);
        // Exactly one modal must open for one click on the look-up button.
        EXPECT_EQ(user.seen(), 1);
    }
    EXPECT_EQ(caption, QStringLiteral(" Choice "));
    EXPECT_EQ(offered, (QStringList{"Acme", "Beta"}));
    auto *valueBox = window->findChild<QLineEdit *>(QStringLiteral("NAT_Edit"));
    // The chosen name is written into the value box, and Return then completes the condition.
    EXPECT_EQ(valueBox->text(), QStringLiteral("Beta"));
    QTest::keyClick(valueBox, Qt::Key_Return);
    EXPECT_EQ(window->GetEngWhereFields(), "COALESCE(" + kName + ",'') = 'Beta' ");

    // A dictionary row naming no real column gets a warning, never a statement.
    ASSERT_NO_FATAL_FAILURE(pick("ConnectorGrid", "SHOWN", QStringLiteral("И")));
    ASSERT_NO_FATAL_FAILURE(pick("FieldGrid", "SQL03_FLD_DISPLAY", QStringLiteral("Zz Forged")));
    ASSERT_NO_FATAL_FAILURE(pick("OperatorGrid", "SHOWN", QStringLiteral("=")));
    QStringList kinds;
    {
        ModalWatch user([&](QWidget *modal) {
            kinds << QString::fromLatin1(modal->metaObject()->className());
            // The warning is closed with its cxButton1 button.
            modal->findChild<QPushButton *>(QStringLiteral("cxButton1"))->click();
        });
        QTest::mouseClick(window->findChild<QToolButton *>(QStringLiteral("NAT_EditLookup")), Qt::LeftButton);
        EXPECT_EQ(user.seen(), 1);
    }
    // Only the warning class opens, not the chooser, and the value box keeps its wildcard.
    EXPECT_EQ(kinds, QStringList{QStringLiteral("widgets::TUyariMSG")});
    EXPECT_EQ(valueBox->text(), QStringLiteral("%"));
}

// Deleting a template first asks a question naming it; declining keeps the row and accepting
// removes it.
TEST_F(TSorguFormTest, DeletingATemplateAsksFirst)
{
    exec(QStringLiteral("INSERT INTO SQL02_OLDHEADER (SQL02_KEY, SQL04_KEY, SQL02_HEADER_NAME, SQL02_UPDATE_ENBL, "
                        "SQL02_TEMP_CREATE_ENBL) VALUES (700, 60, 'Old firms', 'E', 'H')"));
    database->transaction().commit();
    ASSERT_NO_FATAL_FAILURE(openWindow());
    widgets::GridNavigator *navigator = grid("TemplateGrid")->navigator();
    // The first pass answers no (cxButton1) and the template must survive; the second answers yes
    // (SeccxButton) and the template must be gone.
    for (const bool yes : {false, true}) {
        QString question;
        {
            ModalWatch user([&](QWidget *modal) {
                question = modal->findChild<QLabel *>(QStringLiteral("OkLabel"))->text();
                modal->findChild<QPushButton *>(QString::fromLatin1(yes ? "SeccxButton" : "cxButton1"))->click();
            });
            QTest::mouseClick(navigator->button(widgets::GridNavigator::Button::Delete), Qt::LeftButton);
            EXPECT_EQ(user.seen(), 1);
        }
        // The question quotes the template's header name.
        EXPECT_EQ(question, QStringLiteral("\"Old firms\" Изтрий."));
        EXPECT_EQ(committed(QStringLiteral("SELECT SQL02_HEADER_NAME FROM SQL02_OLDHEADER WHERE SQL04_KEY = 60")),
                  yes ? QStringList() : QStringList{QStringLiteral("Old firms")});
    }
}

// A script with ORDER BY before WHERE cannot be parsed. The window warns, yields no table names
// and so lists no fields, but it still lists the group's templates.
TEST_F(TSorguFormTest, AScriptThatDoesNotParseOffersNoFieldsButTheTemplates)
{
    exec(QStringLiteral("INSERT INTO SQL02_OLDHEADER (SQL02_KEY, SQL04_KEY, SQL02_HEADER_NAME, SQL02_UPDATE_ENBL, "
                        "SQL02_TEMP_CREATE_ENBL) VALUES (700, 60, 'Old firms', 'E', 'H')"));
    database->transaction().commit();
    ASSERT_NO_FATAL_FAILURE(openWindow());
    QString warning;
    // Starts non-empty, so an empty result proves that GetTableNamesInSQL returned the empty
    // string.
    QString tables = QStringLiteral("-");
    {
        ModalWatch user([&](QWidget *modal) {
            warning = modal->findChild<QLabel *>(QStringLiteral("OkLabel"))->text();
            modal->findChild<QPushButton *>(QStringLiteral("cxButton1"))->click();
        });
        tables =
            window->GetTableNamesInSQL(QStringLiteral("SELECT * FROM CAR01_FIRMALAR ORDER BY CAR01_NAME WHERE 1=1"));
        EXPECT_EQ(user.seen(), 1);
    }
    EXPECT_TRUE(tables.isEmpty());
    // The warning text starts with the parser's message and its status code.
    EXPECT_TRUE(warning.startsWith(QStringLiteral("SQL Table Name Sintax Parsing Error\nStatement status code is 257")))
        << warning.toStdString();
    // Passing the empty table list leaves the field grid empty, while the template grid still
    // shows the one seeded template.
    window->SetSQLName(tables);
    EXPECT_EQ(grid("FieldGrid")->dataSet()->recordCount(), 0);
    EXPECT_EQ(grid("TemplateGrid")->dataSet()->recordCount(), 1);
}

} // namespace querytest

namespace querytest {

// SerCxGrid rewrites a result grid's columns using the dictionary and the current condition:
// captions, order and widths.
TEST_F(TSorguFormTest, ResultGridIsCaptionedAndOrderedFromTheCondition)
{
    ASSERT_NO_FATAL_FAILURE(openWindow());
    ASSERT_NO_FATAL_FAILURE(showTab(QStringLiteral("Нов Филтир")));
    QTest::mouseClick(button("NewButton"), Qt::LeftButton);
    ASSERT_NO_FATAL_FAILURE(buildCondition(QStringLiteral("Company"), QStringLiteral("="), QStringLiteral("Acme")));

    db::DataSet result(context.IBTransaction);
    result.setSelectSql(QStringLiteral("SELECT CAR01_KOD, CAR01_VALUE1, CAR01_NAME AS CAR01_NAME2, CAR01_PERSONS "
                                       "AS NOBODY_KNOWS FROM CAR01_FIRMALAR"));
    result.open();
    widgets::DataGrid grid(widgets::DataGrid::ViewKind::Table);
    grid.setDataSet(&result);
    // A pre-added column with a stale caption and a width of 400 shows that SerCxGrid overwrites
    // both.
    grid.tableView()->addColumn(QStringLiteral("CAR01_KOD"), QStringLiteral("stale"));
    grid.tableView()->column(QStringLiteral("CAR01_KOD"))->setWidth(400);
    window->SerCxGrid(grid);

    QStringList fields;
    QStringList captions;
    // Every column width must end at 150 or less, including the one set to 400.
    for (widgets::GridColumn *column : grid.tableView()->columns()) {
        fields << column->fieldName();
        captions << column->caption();
        EXPECT_LE(column->width(), 150) << column->fieldName().toStdString();
    }
    // The field of the condition moves to its place in it; a second reference takes the
    // caption of the field without its digit.
    EXPECT_EQ(fields, (QStringList{"CAR01_KOD", "CAR01_NAME2", "CAR01_VALUE1", "NOBODY_KNOWS"}));
    // Known fields take their dictionary display names. CAR01_NAME2 takes the caption of
    // CAR01_NAME once its digit is dropped, and NOBODY_KNOWS, which the dictionary does not know,
    // keeps its own name.
    EXPECT_EQ(captions.at(0), QStringLiteral("Company Code"));
    EXPECT_EQ(captions.at(1), QStringLiteral("Company"));
    EXPECT_TRUE(captions.at(2).startsWith(QStringLiteral("Company Value "))) << captions.at(2).toStdString();
    EXPECT_EQ(captions.at(3), QStringLiteral("NOBODY_KNOWS"));
}

// A window opened for a plain user hides the field-editing tab, the new-condition button and the
// template navigator, and makes the template grid read-only.
TEST_F(TSorguFormTest, PlainUsersSeeTheTemplatesOnly)
{
    exec(QStringLiteral("INSERT INTO SQL02_OLDHEADER (SQL02_KEY, SQL04_KEY, SQL02_HEADER_NAME, SQL02_UPDATE_ENBL, "
                        "SQL02_TEMP_CREATE_ENBL) VALUES (700, 60, 'Fixed', 'H', 'H')"));
    exec(QStringLiteral("INSERT INTO SQL02_OLDHEADER (SQL02_KEY, SQL04_KEY, SQL02_HEADER_NAME, SQL02_UPDATE_ENBL, "
                        "SQL02_TEMP_CREATE_ENBL) VALUES (701, 60, 'Open', 'E', 'E')"));
    database->transaction().commit();
    // The false argument opens the window for a plain user.
    ASSERT_NO_FATAL_FAILURE(openWindow(false));
    EXPECT_FALSE(tabVisible(QStringLiteral("Мод. Полета")));
    EXPECT_FALSE(button("NewConditionButton")->isVisible());
    widgets::DataGrid *templates = grid("TemplateGrid");
    EXPECT_FALSE(templates->navigator()->isVisible());
    EXPECT_TRUE(templates->tableView()->isReadOnly());
    EXPECT_FALSE(templates->tableView()->column(QStringLiteral("SQL02_KEY"))->isVisible());

    // "Fixed" comes first by name: neither a new filter nor saving.
    EXPECT_EQ(templates->dataSet()->value(QStringLiteral("SQL02_HEADER_NAME")).toString(), QStringLiteral("Fixed"));
    EXPECT_FALSE(tabVisible(QStringLiteral("Нов Филтир")));
    EXPECT_FALSE(button("SaveValuesButton")->isVisible());
    // Open has both flags set to 'E', and selecting it brings back the new-filter tab and the save
    // button.
    ASSERT_NO_FATAL_FAILURE(pick("TemplateGrid", "SQL02_HEADER_NAME", QStringLiteral("Open")));
    EXPECT_TRUE(tabVisible(QStringLiteral("Нов Филтир")));
    EXPECT_TRUE(button("SaveValuesButton")->isVisible());

    // A template without rows: Ok does nothing.
    QTest::mouseClick(button("FiltersOk"), Qt::LeftButton);
    // Open has no detail rows, so Ok neither accepts nor closes the window.
    EXPECT_TRUE(window->isVisible());
}

} // namespace querytest

namespace querytest {

namespace {

// Template 700 of group 60: a text condition on a second reference to the companies, and a
// date condition whose value was never entered.
void seedTemplate(const std::function<void(const QString &)> &exec)
{
    // Template 700 of group 60, flagged 'E' for both update and creation.
    exec(QStringLiteral("INSERT INTO SQL02_OLDHEADER (SQL02_KEY, SQL04_KEY, SQL02_HEADER_NAME, SQL02_UPDATE_ENBL, "
                        "SQL02_TEMP_CREATE_ENBL) VALUES (700, 60, 'Seeded', 'E', 'E')"));
    // Each entry splits on | into the data type, the SQL text, the displayed text and the entry
    // type. The date row's value is empty, so that condition has never been filled in.
    const QStringList rows = {"X|CAR01_FIRMALAR1.CAR01_NAME|Company|A",   "O|=|=|A",   "A|%|%|A", "L|AND|И|A",
                              "X|CAR01_FIRMALAR.CAR01_CR_DATE|Created|D", "O|<>|<>|D", "D|||D"};
    // Moves the generator past the seven keys 7001 to 7007 used below, so rows the window adds
    // later get keys above 7007.
    exec(QStringLiteral("SET GENERATOR SQL06_KEY TO 7007"));
    int key = 7001;
    for (const QString &row : rows) {
        const QStringList parts = row.split('|');
        exec(QStringLiteral("INSERT INTO SQL06_OLDHEADER_DETAILS (SQL06_KEY, SQL02_KEY, SQL06_DATA_TIPI, SQL06_DATA, "
                            "SQL06_TRK_DATA, SQL06_GIRIS_TIPI) VALUES (%1, 700, '%2', '%3', '%4', '%5')")
                 .arg(key++)
                 .arg(parts[0], parts[1], parts[2], parts[3]));
    }
}

} // namespace

// Opens the seeded template: checks the generated controls, fills the text value through the F4
// look-up, sets the date and applies both conditions.
TEST_F(TSorguFormTest, ASavedTemplateIsFilledInWithLookUpAndEditors)
{
    seedTemplate([this](const QString &sql) { exec(sql); });
    database->transaction().commit();
    ASSERT_NO_FATAL_FAILURE(openWindow());

    auto *firstTick = qobject_cast<QCheckBox *>(formControl(QStringLiteral("CB1")));
    auto *secondTick = qobject_cast<QCheckBox *>(formControl(QStringLiteral("CB5")));
    ASSERT_NE(firstTick, nullptr);
    ASSERT_NE(secondTick, nullptr);
    EXPECT_TRUE(firstTick->isChecked());
    EXPECT_FALSE(secondTick->isChecked());
    EXPECT_EQ(qobject_cast<QLabel *>(formControl(QStringLiteral("XE6")))->text(), QStringLiteral("<>"));
    auto *date = qobject_cast<widgets::DateTimeEdit *>(formControl(QStringLiteral("XE7")));
    ASSERT_NE(date, nullptr);
    // An empty stored date shows as today, but its condition stays unticked.
    EXPECT_EQ(date->value().toDate(), QDate::currentDate());

    // F4 in a text value offers the field's values, the table's reference digit dropped.
    auto *text = qobject_cast<widgets::ButtonEdit *>(formControl(QStringLiteral("XE3")));
    ASSERT_NE(text, nullptr);
    QStringList offered;
    {
        ModalWatch user([&](QWidget *modal) {
            auto *dialog = qobject_cast<widgets::TAramaSecmeForm *>(modal);
            ASSERT_NE(dialog, nullptr) << modal->metaObject()->className();
            widgets::GridTableView *list = dialog->AramadxDBGridDBTableView1();
            const int column = list->gridModel()->columnOfField(QStringLiteral("CAR01_NAME"));
            for (int row = 0; row < list->gridModel()->rowCount(); ++row)
                offered << list->gridModel()->index(row, column).data().toString();
            list->setCurrentIndex(list->gridModel()->index(int(offered.indexOf(QStringLiteral("Beta"))), column));
            QTest::keyClick(list, Qt::Key_Return);
        });
        text->lineEdit()->setFocus();
        // F4 in the focused text editor opens the same chooser as the look-up button on the
        // new-filter tab.
        QTest::keyClick(text->lineEdit(), Qt::Key_F4);
        EXPECT_EQ(user.seen(), 1);
    }
    EXPECT_EQ(offered, (QStringList{"Acme", "Beta"}));
    EXPECT_EQ(text->lineEdit()->text(), QStringLiteral("Beta"));

    // A changed value ticks its own condition.
    date->setValue(QDate(2026, 1, 2));
    EXPECT_TRUE(secondTick->isChecked());
    QTest::mouseClick(button("FiltersOk"), Qt::LeftButton);
    // Dates are written as dd.MM.yyyy, so 2 January 2026 becomes '02.01.2026'. The text field
    // keeps its COALESCE and its table's digit.
    EXPECT_EQ(window->GetEngWhereFields(),
              QStringLiteral("COALESCE(CAR01_FIRMALAR1.CAR01_NAME,'') = 'Beta'  AND  "
                             "CAR01_FIRMALAR.CAR01_CR_DATE <> '02.01.2026' "));
    EXPECT_EQ(window->GetTrkWhereFields(), QStringLiteral("Company = 'Beta'  И  Created <> '02.01.2026' "));
}

// Edits a detail row on the field-editing tab. Posting alone leaves the stored value unchanged;
// only ApplyRowsButton writes it.
TEST_F(TSorguFormTest, RowsEditedOnTheFieldsTabAreWrittenByUpdate)
{
    seedTemplate([this](const QString &sql) { exec(sql); });
    database->transaction().commit();
    ASSERT_NO_FATAL_FAILURE(openWindow());
    ASSERT_NO_FATAL_FAILURE(showTab(QStringLiteral("Мод. Полета")));
    widgets::DataGrid *rows = grid("RowsGrid");
    widgets::GridModel *model = rows->gridModel();
    widgets::GridTableView *view = rows->tableView();
    // Source row 2 is the third seeded row, key 7003, which holds the displayed value of the first
    // condition.
    const QModelIndex cell = model->indexOfSourceRow(2, model->columnOfField(QStringLiteral("SQL06_TRK_DATA")));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(cell).center());
    // F2 opens the cell editor, and the test then types into whichever widget has focus.
    QTest::keyClick(view, Qt::Key_F2);
    auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
    ASSERT_NE(editor, nullptr);
    editor->selectAll();
    QTest::keyClicks(editor, QStringLiteral("Ac%"));
    QTest::keyClick(editor, Qt::Key_Return);
    QTest::mouseClick(rows->navigator()->button(widgets::GridNavigator::Button::Post), Qt::LeftButton);
    // After Post the stored value is still the seeded wildcard.
    EXPECT_EQ(committed(QStringLiteral("SELECT SQL06_TRK_DATA FROM SQL06_OLDHEADER_DETAILS WHERE SQL06_KEY = 7003")),
              QStringList{QStringLiteral("%")});

    QTest::mouseClick(button("ApplyRowsButton"), Qt::LeftButton);
    // Apply writes the edited text "Ac%" to row 7003.
    EXPECT_EQ(committed(QStringLiteral("SELECT SQL06_TRK_DATA FROM SQL06_OLDHEADER_DETAILS WHERE SQL06_KEY = 7003")),
              QStringList{QStringLiteral("Ac%")});

    // Leaving the tab shows the template's form again, with the written value.
    ASSERT_NO_FATAL_FAILURE(showTab(QStringLiteral("Филтри")));
    // Going back to the filters tab rebuilds the form, so the editor is looked up again and shows
    // the written value.
    auto *text = qobject_cast<widgets::ButtonEdit *>(formControl(QStringLiteral("XE3")));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->lineEdit()->text(), QStringLiteral("Ac%"));
}

} // namespace querytest

namespace querytest {

// A field of type 'O' gets no COALESCE, but its value is still quoted with its quotes doubled, so
// the text stays one literal.
TEST_F(TSorguFormTest, AValueForAFieldOfOtherTypeIsStillALiteral)
{
    exec(QStringLiteral("INSERT INTO SQL03_WIZARDFIELDS (SQL03_KEY, SQL03_TABLE_NAME, SQL03_FLD_NAME, "
                        "SQL03_FLD_DISPLAY, SQL03_FLD_TYPE, SQL03_VISIBLE) VALUES (9002, 'CAR01_FIRMALAR', "
                        "'CAR01_TELS', 'Zz Other', 'O', 'E')"));
    database->transaction().commit();
    ASSERT_NO_FATAL_FAILURE(openWindow());
    ASSERT_NO_FATAL_FAILURE(showTab(QStringLiteral("Нов Филтир")));
    QTest::mouseClick(button("NewButton"), Qt::LeftButton);
    ASSERT_NO_FATAL_FAILURE(
        buildCondition(QStringLiteral("Zz Other"), QStringLiteral("<>"), QStringLiteral("x') OR ('1'='1")));
    // Every single quote in x') OR ('1'='1 is doubled, leaving a single literal compared to
    // CAR01_TELS.
    EXPECT_EQ(window->GetEngWhereFields(), QStringLiteral("CAR01_FIRMALAR.CAR01_TELS <> 'x'') OR (''1''=''1' "));
    const QString statement = window->ReplaceParameters(window->ReplaceMarkerInSQL(kScript));
    // The doubled quotes survive both substitutions into the final statement.
    EXPECT_TRUE(statement.contains(QStringLiteral("CAR01_NAME <> 'x'') OR (''1''=''1'"))) << statement.toStdString();
    // No phone number is entered, so nothing compares; an OR let out of its literal would
    // have given every active company.
    EXPECT_TRUE(run(statement).isEmpty());
}

} // namespace querytest

namespace querytest {

// An impossible date is reported in a message box, the window stays open, and the value is asked
// for again.
TEST_F(TSorguFormTest, AnUnreadableDateIsReportedAndTheWindowStays)
{
    ASSERT_NO_FATAL_FAILURE(openWindow());
    ASSERT_NO_FATAL_FAILURE(showTab(QStringLiteral("Нов Филтир")));
    QTest::mouseClick(button("NewButton"), Qt::LeftButton);
    QStringList errors;
    {
        ModalWatch user([&](QWidget *modal) {
            auto *box = qobject_cast<QMessageBox *>(modal);
            ASSERT_NE(box, nullptr) << modal->metaObject()->className();
            errors << box->text();
            box->accept();
        });
        // 31 February does not exist, so confirming it raises exactly one message box, which is
        // accepted.
        ASSERT_NO_FATAL_FAILURE(
            buildCondition(QStringLiteral("Created"), QStringLiteral("="), QStringLiteral("31.02.2026")));
        EXPECT_EQ(user.seen(), 1);
    }
    EXPECT_EQ(errors, QStringList{QStringLiteral("'31.02.2026' is not a valid date")});
    EXPECT_TRUE(window->isVisible());
    // The memo keeps the field and operator but no value.
    EXPECT_EQ(memo(*window), QStringLiteral("Created = "));

    // The value is asked again, and a readable one completes the condition.
    auto *valueBox = window->findChild<QLineEdit *>(QStringLiteral("NAT_Edit"));
    ASSERT_TRUE(valueBox->isEnabled());
    valueBox->selectAll();
    QTest::keyClicks(valueBox, QStringLiteral("28.02.2026"));
    QTest::keyClick(valueBox, Qt::Key_Return);
    EXPECT_EQ(window->GetEngWhereFields(), QStringLiteral("CAR01_FIRMALAR.CAR01_CR_DATE = '28.02.2026' "));
    // Once the date is valid, the selection holds three rows for the single finished condition,
    // which has no connector.
    EXPECT_EQ(window->SecilenMemData().recordCount(), 3);
}

} // namespace querytest

namespace querytest {

// The new-condition button opens a table and field chooser and appends the chosen field to the
// current template as four detail rows.
TEST_F(TSorguFormTest, NewConditionAddsAFieldChosenFromTheDatabase)
{
    seedTemplate([this](const QString &sql) { exec(sql); });
    database->transaction().commit();
    ASSERT_NO_FATAL_FAILURE(openWindow());
    {
        ModalWatch user([](QWidget *modal) {
            auto *chooser = qobject_cast<query::TAlanSecmeForm *>(modal);
            ASSERT_NE(chooser, nullptr) << modal->metaObject()->className();
            const QList<QListWidgetItem *> tables =
                chooser->TableListBox()->findItems(QStringLiteral("CAR01_FIRMALAR"), Qt::MatchExactly);
            ASSERT_EQ(tables.size(), 1);
            // The chooser's field list fills only after a table is clicked, so the field is
            // searched for after this click.
            QTest::mouseClick(chooser->TableListBox()->viewport(), Qt::LeftButton, {},
                              chooser->TableListBox()->visualItemRect(tables.first()).center());
            const QList<QTreeWidgetItem *> fields =
                chooser->FieldListBox()->findItems(QStringLiteral("CAR01_KOD"), Qt::MatchExactly);
            ASSERT_EQ(fields.size(), 1);
            QTest::mouseClick(chooser->FieldListBox()->viewport(), Qt::LeftButton, {},
                              chooser->FieldListBox()->visualItemRect(fields.first()).center());
            EXPECT_EQ(chooser->chosenTable(), QStringLiteral("CAR01_FIRMALAR"));
            EXPECT_EQ(chooser->chosenFields().size(), 1);
            QTest::mouseClick(chooser->OkButton(), Qt::LeftButton);
        });
        QTest::mouseClick(button("NewConditionButton"), Qt::LeftButton);
        EXPECT_EQ(user.seen(), 1);
    }
    // The new rows come after key 7007: an AND connector, the qualified field (with the raw column
    // name as its displayed text, because the field has no dictionary entry), an equals operator
    // and a wildcard value.
    EXPECT_EQ(committed(QStringLiteral("SELECT SQL06_DATA_TIPI || '|' || SQL06_DATA || '|' || SQL06_TRK_DATA || '|' || "
                                       "SQL06_GIRIS_TIPI FROM SQL06_OLDHEADER_DETAILS WHERE SQL02_KEY = 700 AND "
                                       "SQL06_KEY > 7007 ORDER BY SQL06_KEY")),
              (QStringList{"L|AND|И|A", "X|CAR01_FIRMALAR.CAR01_KOD|CAR01_KOD|A", "O|=|=|A", "A|%|%|A"}));

    // The new condition shows in the form; a typed value ticks it.
    auto *text = qobject_cast<widgets::ButtonEdit *>(formControl(QStringLiteral("XE11")));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->lineEdit()->text(), QStringLiteral("%"));
    text->lineEdit()->selectAll();
    QTest::keyClicks(text->lineEdit(), QStringLiteral("A1"));
    EXPECT_TRUE(qobject_cast<QCheckBox *>(formControl(QStringLiteral("CB9")))->isChecked());
    QTest::mouseClick(button("FiltersOk"), Qt::LeftButton);
    // The first condition's value is still the wildcard, so equals becomes LIKE '%'. The new text
    // field compares with = 'A1' inside COALESCE.
    EXPECT_EQ(window->GetEngWhereFields(),
              QStringLiteral("COALESCE(CAR01_FIRMALAR1.CAR01_NAME,'') LIKE '%'  AND  "
                             "COALESCE(CAR01_FIRMALAR.CAR01_KOD,'') = 'A1' "));
}

} // namespace querytest
