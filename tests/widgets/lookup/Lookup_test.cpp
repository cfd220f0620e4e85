/*
 * Tests TAramaSecmeForm, the modal look-up dialog, and LookupRequest, which builds one and runs
 * it. Each test builds a form on the CompanyFixture's transaction, sets its statement and grid
 * columns, and answers the dialog through whenModalShows. That callback runs once the modal is up
 * and ends it with Ok, Enter, a double-click, the cancel button or Escape. ShowModal then returns
 * mrOk or mrCancel, and after Ok the query's current row is the choice. The cases cover empty
 * lists, caption lookup, filter merging, the read-only grid, errors from run, and filters hiding
 * rows from Ok.
 */
#include "CompanyFixture.h"

#include "db/Error.h"
#include "widgets/grid/DataGrid.h"
#include "widgets/grid/GridHeader.h"
#include "widgets/grid/GridModel.h"
#include "widgets/grid/GridNavigator.h"
#include "widgets/grid/GridTableView.h"
#include "widgets/lookup/LookupRequest.h"
#include "widgets/lookup/TAramaSecmeForm.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace widgets;
using widgetstest::whenModalShows;

namespace {

// The company statement, text as StandardLookups gives it, listing active companies by name.
const QString kCompanies = QStringLiteral("SELECT * FROM  CAR01_FIRMALAR WHERE CAR01_AKTIV='Y' ORDER BY CAR01_NAME ");

class LookupTest : public ::testing::Test
{
protected:
    widgetstest::CompanyFixture f;
};

TEST_F(LookupTest, EmptyResultKeepsOkDisabledAndEscCancels)
{
    TAramaSecmeForm form(f.tr());
    // The title checked is the one the form has before any caption is set.
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Rudu Redurar Ver 8.0"));
    // No company has a key below zero, so the list is empty.
    form.AramaQuery().setSelectSql(QStringLiteral("SELECT * FROM CAR01_FIRMALAR WHERE CAR01_KEY < 0"));
    form.AddGridColumn(QStringLiteral("CAR01_NAME"), 80, false);
    bool okEnabled = true;
    whenModalShows([&okEnabled](QWidget *w) {
        auto *dialog = qobject_cast<TAramaSecmeForm *>(w);
        okEnabled = dialog->OkcxButton()->isEnabled();
        QTest::keyClick(dialog->AramadxDBGridDBTableView1(), Qt::Key_Return); // does nothing
        // Escape is what ends the dialog, so ShowModal reports mrCancel.
        QTest::keyClick(dialog->AramadxDBGridDBTableView1(), Qt::Key_Escape);
    });
    EXPECT_EQ(form.ShowModal(), TAramaSecmeForm::mrCancel);
    EXPECT_FALSE(okEnabled);
    // The minimum width is 270 even though the only column is 80 wide.
    EXPECT_EQ(form.minimumWidth(), 270);
}

TEST_F(LookupTest, EnterAndDoubleClickChooseTheRowUnderTheCursor)
{
    const struct
    {
        bool doubleClick;
    } ways[] = {{false}, {true}};
    for (const auto &way : ways) {
        TAramaSecmeForm form(f.tr());
        form.setWindowTitle(QStringLiteral(" Company Choice"));
        form.AramaQuery().setSelectSql(kCompanies);
        form.AddGridColumn(QStringLiteral("CAR01_NAME"), 80, false);
        form.AddGridColumn(QStringLiteral("CAR01_KOD"), 80, false);
        whenModalShows([&way](QWidget *w) {
            auto *dialog = qobject_cast<TAramaSecmeForm *>(w);
            GridTableView *view = dialog->AramadxDBGridDBTableView1();
            // Source row 1 is the second company by name, Beta Stroy, whose key is 2.
            const QModelIndex beta = view->gridModel()->indexOfSourceRow(1, 0);
            if (way.doubleClick) {
                // A single click makes the row current before the double-click, as a user's click
                // would.
                QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(beta).center());
                QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(beta).center());
            } else {
                view->setCurrentIndex(beta);
                QTest::keyClick(view, Qt::Key_Return);
            }
        });
        // ASSERT stops before the key is read if the dialog was cancelled.
        ASSERT_EQ(form.ShowModal(), TAramaSecmeForm::mrOk);
        // Active companies by name: Alfa Trans, Beta Stroy, Gamma, O'Brien Ltd.
        EXPECT_EQ(form.AramaQuery().value(QStringLiteral("CAR01_KEY")).toInt(), 2) << way.doubleClick;
    }
}

TEST_F(LookupTest, ColumnsBindAfterTheQualifierAndAreCaptionedByTheWholeName)
{
    // Dictionary rows supply captions: one keyed by a table-qualified name, and one whose name
    // holds a quote, doubled in the SQL literal so that the stored name is X'Y.
    f.exec(QStringLiteral("INSERT INTO SQL03_WIZARDFIELDS (SQL03_KEY, SQL03_FLD_NAME, SQL03_FLD_DISPLAY) "
                          "VALUES (9101, 'CAR01_FIRMALAR.CAR01_NAME', 'Qualified name')"));
    f.exec(QStringLiteral("INSERT INTO SQL03_WIZARDFIELDS (SQL03_KEY, SQL03_FLD_NAME, SQL03_FLD_DISPLAY) "
                          "VALUES (9102, 'X''Y', 'Quoted')"));
    TAramaSecmeForm form(f.tr());
    form.AramaQuery().setSelectSql(kCompanies);
    // The qualified name binds the column to CAR01_NAME, the part after the dot, while its caption
    // is found by the whole name.
    form.AddGridColumn(QStringLiteral("CAR01_FIRMALAR.CAR01_NAME"), 100, false);
    form.AddGridColumn(QStringLiteral("X'Y"), 0, false);
    // Passing true as the third argument leaves this column without a header filter; the first
    // column, passed false, has one.
    form.AddGridColumn(QStringLiteral("NO_SUCH_FIELD"), -5, true);
    GridTableView *view = form.AramadxDBGridDBTableView1();
    ASSERT_EQ(view->columns().size(), 3);
    EXPECT_EQ(view->columns()[0]->fieldName(), QStringLiteral("CAR01_NAME"));
    EXPECT_EQ(view->columns()[0]->caption(), QStringLiteral("Qualified name"));
    EXPECT_EQ(view->columns()[0]->width(), 100);
    EXPECT_EQ(view->columns()[1]->caption(), QStringLiteral("Quoted"));
    EXPECT_EQ(view->columns()[1]->width(), 0);
    EXPECT_EQ(view->columns()[2]->caption(), QStringLiteral("NO_SUCH_FIELD")); // no dictionary row
    EXPECT_TRUE(view->columns()[0]->headerFilter());
    EXPECT_FALSE(view->columns()[2]->headerFilter());
    // Building the columns leaves no override cursor set.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    form.AramaQuery().open();
    // The binding works on the opened query, whose first company by name is Alfa Trans.
    EXPECT_EQ(form.AramaQuery().value(QStringLiteral("CAR01_NAME")).toString(), QStringLiteral("Alfa Trans"));
}

TEST_F(LookupTest, CurrentSqlMergesTheGridFilter)
{
    TAramaSecmeForm form(f.tr());
    const QString addresses = QStringLiteral("SELECT CAR02_KEY,CAR02_ADRES,CAR02_CITY FROM CAR02_ADRESLER   "
                                             "WHERE CAR01_KEY=:CAR01_KEY ORDER BY CAR02_CITY,CAR02_ADRES");
    form.AramaQuery().setSelectSql(addresses);
    form.AramaQuery().setParameter(QStringLiteral("CAR01_KEY"), 1);
    form.AddGridColumn(QStringLiteral("CAR02_ADRES"), 80, false);
    form.AddGridColumn(QStringLiteral("CAR02_CITY"), 80, false);
    // With no filter text, the statement comes back unchanged.
    EXPECT_EQ(form.GetCurrentSQL(), addresses);
    form.AramaQuery().open();
    GridTableView *view = form.AramadxDBGridDBTableView1();
    view->setFilterRowText(view->column(QStringLiteral("CAR02_CITY")), QStringLiteral("Sof"));
    const QString merged = form.GetCurrentSQL();
    // The filter text becomes a prefix LIKE. It is ANDed with the existing WHERE condition, which
    // is wrapped in parentheses, and the keyword comes out in lower case.
    EXPECT_TRUE(merged.contains(QStringLiteral("where (CAR01_KEY=:CAR01_KEY ) AND (CAR02_CITY LIKE 'Sof%') ORDER BY")))
        << merged.toStdString();

    TAramaSecmeForm plain(f.tr());
    plain.AramaQuery().setSelectSql(QStringLiteral("SELECT * FROM CAR01_FIRMALAR"));
    plain.AddGridColumn(QStringLiteral("CAR01_NAME"), 80, false);
    plain.AramaQuery().open();
    plain.AramadxDBGridDBTableView1()->setFilterRowText(plain.AramadxDBGridDBTableView1()->column("CAR01_NAME"),
                                                        QStringLiteral("O'B"));
    // A statement without a WHERE still gets the filter condition, and the quote in O'B is doubled
    // inside the literal.
    EXPECT_TRUE(plain.GetCurrentSQL().contains(QStringLiteral("(CAR01_NAME LIKE 'O''B%')")))
        << plain.GetCurrentSQL().toStdString();
}

TEST_F(LookupTest, GridIsReadOnlyWithFilterRowAndNavigationOnly)
{
    TAramaSecmeForm form(f.tr());
    form.AramaQuery().setSelectSql(kCompanies);
    form.AddGridColumn(QStringLiteral("CAR01_NAME"), 80, false);
    GridTableView *view = form.AramadxDBGridDBTableView1();
    whenModalShows([](QWidget *w) {
        auto *dialog = qobject_cast<TAramaSecmeForm *>(w);
        GridTableView *v = dialog->AramadxDBGridDBTableView1();
        QLineEdit *filter = v->gridHeader()->filterEditor(0);
        EXPECT_EQ(filter->placeholderText(), QStringLiteral("?"));
        QTest::keyClicks(filter, QStringLiteral("g"));
        // Lower-case g leaves one row, Gamma, the only active name with a g, so the filter match
        // does not depend on case.
        EXPECT_EQ(v->gridModel()->rowCount(), 1);
        // Focus returns to the grid so that Enter reaches it rather than the filter editor.
        v->setFocus();
        v->setCurrentIndex(v->gridModel()->index(0, 0));
        QTest::keyClick(v, Qt::Key_Return);
    });
    ASSERT_EQ(form.ShowModal(), TAramaSecmeForm::mrOk);
    EXPECT_EQ(form.AramaQuery().value(QStringLiteral("CAR01_NAME")).toString(), QStringLiteral("Gamma"));
    // The grid allows no editing, its navigator hides Insert but keeps Next, and grouping is off.
    EXPECT_EQ(view->editTriggers(), QAbstractItemView::NoEditTriggers);
    EXPECT_FALSE(form.AramadxDBGrid()->navigator()->isButtonVisible(GridNavigator::Button::Insert));
    EXPECT_TRUE(form.AramadxDBGrid()->navigator()->isButtonVisible(GridNavigator::Button::Next));
    EXPECT_FALSE(view->groupingAllowed());
}

TEST_F(LookupTest, RequestReadsTheChosenRowOrNothing)
{
    // Caption, statement, no parameters, two columns given by field only, and a dialog width of
    // 350.
    LookupRequest request{QStringLiteral(" Company Choice"), kCompanies, {}, {{"CAR01_NAME"}, {"CAR01_KOD"}}, 350};
    whenModalShows([](QWidget *w) {
        auto *dialog = qobject_cast<TAramaSecmeForm *>(w);
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral(" Company Choice"));
        EXPECT_EQ(dialog->width(), 350);
        GridTableView *view = dialog->AramadxDBGridDBTableView1();
        // Source row 3 is the fourth company by name, O'Brien Ltd, key 5.
        view->setCurrentIndex(view->gridModel()->indexOfSourceRow(3, 0));
        dialog->OkcxButton()->click();
    });
    // run shows the dialog and returns the chosen row's fields, or no value when the dialog is
    // cancelled.
    const auto row = request.run(f.tr());
    ASSERT_TRUE(row.has_value());
    EXPECT_EQ(row->value(QStringLiteral("CAR01_KEY")).toInt(), 5);
    EXPECT_EQ(row->value(QStringLiteral("CAR01_KOD")).toString(), QStringLiteral("CR5"));

    // The second button cancels, as Escape does below.
    whenModalShows([](QWidget *w) { qobject_cast<TAramaSecmeForm *>(w)->cxButton2()->click(); });
    EXPECT_FALSE(request.run(f.tr()).has_value());

    // The parameter is bound by name before the statement runs.
    LookupRequest addresses{
        QStringLiteral(" Adress Choice"),
        QStringLiteral("SELECT CAR02_KEY,CAR02_ADRES FROM CAR02_ADRESLER WHERE CAR01_KEY=:CAR01_KEY"),
        {{QStringLiteral("CAR01_KEY"), 1}},
        {{"CAR02_ADRES"}},
        350};
    whenModalShows([](QWidget *w) { QTest::keyClick(w, Qt::Key_Escape); });
    EXPECT_FALSE(addresses.run(f.tr()).has_value());
}

TEST_F(LookupTest, ARejectedStatementReachesTheCallerWithTheCursorRestored)
{
    LookupRequest broken{
        QStringLiteral(" Choice "), QStringLiteral("SELECT NOPE FROM NOWHERE"), {}, {{"NOPE", 100}}, 180};
    // run lets the db::Error through; by then no override cursor is set and no dialog is left
    // open.
    EXPECT_THROW(broken.run(f.tr()), db::Error);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

// Ok returns the row the user sees: with a filter row text the hidden rows are never
// current, whether the filter came before or after a move, nor reached by the navigator.
TEST_F(LookupTest, OkUnderAFilterReturnsTheRowShown)
{
    using B = GridNavigator::Button;
    // Active companies by name: Alfa Trans (1), Beta Stroy (2), Gamma (4), O'Brien Ltd (5).
    const struct
    {
        // Each case gives a label, the filter row text, the navigator presses made after
        // filtering, and the key that Ok must return.
        const char *name;
        QString filter;
        QList<B> presses;
        int expectedKey;
    } cases[] = {
        {"filter alone", QStringLiteral("Gam"), {}, 4},
        {"filter then last and prior", QStringLiteral("%t%"), {B::Last, B::Prior}, 2},
        {"filter then next", QStringLiteral("%t%"), {B::First, B::Next, B::Next}, 5},
    };
    // Gam leaves only Gamma (4). %t% hides Gamma, the one name without a t, so Last then Prior
    // lands on Beta Stroy (2), and First, Next, Next ends on O'Brien Ltd (5) without stopping on
    // Gamma.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        TAramaSecmeForm form(f.tr());
        form.AramaQuery().setSelectSql(kCompanies);
        form.AddGridColumn(QStringLiteral("CAR01_NAME"), 80, false);
        whenModalShows([&c](QWidget *w) {
            auto *dialog = qobject_cast<TAramaSecmeForm *>(w);
            GridTableView *view = dialog->AramadxDBGridDBTableView1();
            // The filter is set before any navigation, so the presses move only among the rows
            // shown.
            view->setFilterRowText(view->column(QStringLiteral("CAR01_NAME")), c.filter);
            for (B button : c.presses)
                dialog->AramadxDBGrid()->navigator()->press(button);
            QTest::keyClick(view, Qt::Key_Return);
            if (dialog->isVisible()) // Enter chose nothing: end the dialog so the check below fails
                QTest::keyClick(view, Qt::Key_Escape);
        });
        ASSERT_EQ(form.ShowModal(), TAramaSecmeForm::mrOk);
        EXPECT_EQ(form.AramaQuery().value(QStringLiteral("CAR01_KEY")).toInt(), c.expectedKey);
    }

    TAramaSecmeForm form(f.tr());
    form.AramaQuery().setSelectSql(kCompanies);
    form.AddGridColumn(QStringLiteral("CAR01_NAME"), 80, false);
    bool okEnabled = true;
    whenModalShows([&okEnabled](QWidget *w) {
        auto *dialog = qobject_cast<TAramaSecmeForm *>(w);
        GridTableView *view = dialog->AramadxDBGridDBTableView1();
        // A filter that matches no company leaves no row shown.
        view->setFilterRowText(view->column(QStringLiteral("CAR01_NAME")), QStringLiteral("Nobody"));
        // Ok is read after the filter has been applied.
        okEnabled = dialog->OkcxButton()->isEnabled();
        QTest::keyClick(view, Qt::Key_Return);
        QTest::keyClick(view, Qt::Key_Escape);
    });
    EXPECT_EQ(form.ShowModal(), TAramaSecmeForm::mrCancel) << "Enter picks nothing when no row is shown";
    EXPECT_FALSE(okEnabled);
}

} // namespace
