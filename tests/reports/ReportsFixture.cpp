/*
 * Sets up the report tests: SetUp fills a fresh embedded database with users, weighings, report
 * groups, stored templates and a grant, commits, and opens the context's own connection on it. The
 * helpers drive windows as an operator would, clicking grid rows and cell buttons at their
 * on-screen rectangles with QTest. The ModalDriver steps are closures run later against whichever
 * modal window appears, so they capture what they fill by reference or pointer and their inputs by
 * copy. tonnageTemplate is both what SetUp stores and what tests compare against.
 */
#include "ReportsFixture.h"

#include "GridDriver.h"

#include "db/Statement.h"
#include "query/TSorguForm.h"
#include "report/TemplateStorage.h"
#include "widgets/grid/DataGrid.h"
#include "widgets/grid/GridBandedTableView.h"
#include "widgets/grid/GridDelegate.h"
#include "widgets/grid/GridModel.h"

#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

namespace reports::test {

namespace {

// Builds a text object 150 by 6 mm at the left edge, at height y.
report::ReportObject text(const QString &name, double y, const QString &content)
{
    report::ReportObject object;
    object.kind = report::ReportObject::Kind::Text;
    object.name = name;
    object.xMm = 0;
    object.yMm = y;
    object.widthMm = 150;
    object.heightMm = 6;
    object.text = content;
    return object;
}

} // namespace

void ReportsFixture::SetUp()
{
    database = support::TestDatabase::embedded();
    db::Transaction &tr = database->transaction();
    // MAL02_NET_WEIGHT is not inserted; the nets of 18000, 15000 and 1000 match brut minus tara.
    // The generators are set to 100, so rows the tests insert get keys from 101.
    for (const char *sql : {
             "INSERT INTO SYS01_USERS (SYS01_KEY, SYS01_KULLANICI_ADI, SYS01_ADI, SYS01_SIFRE, SYS01_KULLANICI_TIPI, "
             "SYS01_AKTIV) VALUES (77, 'ZED', 'Zed', '', 'USER', 'E')",
             "INSERT INTO SYS01_USERS (SYS01_KEY, SYS01_KULLANICI_ADI, SYS01_ADI, SYS01_SIFRE, SYS01_KULLANICI_TIPI, "
             "SYS01_AKTIV) VALUES (78, 'ANN', 'Ann', '', 'USER', 'E')",
             "INSERT INTO MAL02_IO_RECORDS (MAL02_KEY, MAL02_BRUT_WEIGHT, MAL02_TARA) VALUES (1, 30000, 12000)",
             "INSERT INTO MAL02_IO_RECORDS (MAL02_KEY, MAL02_BRUT_WEIGHT, MAL02_TARA) VALUES (2, 25000, 10000)",
             "INSERT INTO MAL02_IO_RECORDS (MAL02_KEY, MAL02_BRUT_WEIGHT, MAL02_TARA) VALUES (3, 9000, 8000)",
             "INSERT INTO SQL04_WIZARDHEADER (SQL04_KEY, SQL04_SQL_NAME, SQL04_SQL_GRP, SQL04_MASTERICIN, "
             "SQL04_SQL_SCRIPT) VALUES (50, 'Daily Tonnage', 'Tonnage', 'H', 'SELECT MAL02_KEY, MAL02_NET_WEIGHT "
             "FROM MAL02_IO_RECORDS WHERE [||] ORDER BY MAL02_KEY')",
             "INSERT INTO SQL04_WIZARDHEADER (SQL04_KEY, SQL04_SQL_NAME, SQL04_SQL_GRP, SQL04_MASTERICIN, "
             "SQL04_SQL_SCRIPT) VALUES (51, 'Big Loads', 'Tonnage', 'H', 'SELECT MAL02_KEY, MAL02_NET_WEIGHT "
             "FROM MAL02_IO_RECORDS WHERE [| MAL02_NET_WEIGHT > 10000 |] ORDER BY MAL02_KEY')",
             "INSERT INTO SQL02_OLDHEADER (SQL02_KEY, SQL04_KEY, SQL02_HEADER_NAME, SQL02_TEMP_CREATE_ENBL, "
             "SQL02_UPDATE_ENBL) VALUES (70, 51, 'Open', 'E', 'H')",
             "INSERT INTO SQL04_WIZARDHEADER (SQL04_KEY, SQL04_SQL_NAME, SQL04_SQL_GRP, SQL04_MASTERICIN, "
             "SQL04_SQL_SCRIPT) VALUES (53, 'Spare', 'Tonnage', 'H', 'SELECT MAL02_KEY FROM MAL02_IO_RECORDS')",
             "INSERT INTO SQL01_FRREPORTS (SQL01_KEY, SQL04_KEY, SQL01_REPORT_NAME, SQL01_MASTERICIN) VALUES (61, 50, "
             "'Blank', 'H')",
             "SET GENERATOR SQL04_KEY TO 100",
             "SET GENERATOR SQL01_KEY TO 100",
         })
        db::Statement::executeImmediate(tr, QString::fromLatin1(sql));
    // Templates 60 and 62 receive the same saved bytes; 61 gets no binary at all.
    db::Statement stored(tr,
                         QStringLiteral("INSERT INTO SQL01_FRREPORTS (SQL01_KEY, SQL04_KEY, SQL01_REPORT_NAME, "
                                        "SQL01_REPORT_BIN, SQL01_MASTERICIN) VALUES (:K, :G, :N, :B, 'H')"));
    const QByteArray bytes = report::TemplateStorage::save(tonnageTemplate());
    for (const auto &[key, group, name] : {std::tuple{60, 50, "Tonnage List"}, std::tuple{62, 51, "Big Loads List"}}) {
        stored.setParameter(QStringLiteral("K"), key);
        stored.setParameter(QStringLiteral("G"), group);
        stored.setParameter(QStringLiteral("N"), QString::fromLatin1(name));
        stored.setParameter(QStringLiteral("B"), bytes);
        stored.execute();
    }
    // Grants template 62 to user 77, ZED; ANN gets no row.
    db::Statement::executeImmediate(
        tr, QStringLiteral("INSERT INTO SQL05_FRREPORTSERISIM (SQL05_KEY, SYS01_KEY, SQL01_KEY) VALUES (1, 77, 62)"));
    // Committed before the context connects through connectionParams, since a separate connection
    // does not see uncommitted rows.
    tr.commit();

    context.setConnection(database->connectionParams(false));
    context.IBDatabase.open();
    // logIn locates the login in UserIBQuery, so it must be open.
    context.UserIBQuery.open();
}

void ReportsFixture::logIn(const QString &login)
{
    // An ASSERT in a void helper only returns from the helper. Only MASTER is given a password,
    // because the inserted users have an empty one.
    ASSERT_TRUE(context.UserIBQuery.locate(QStringLiteral("SYS01_KULLANICI_ADI"), login));
    ASSERT_TRUE(context.logIn(login == QLatin1String("MASTER") ? support::TestDatabase::masterPassword() : QString()));
}

std::unique_ptr<TReportorForm> ReportsFixture::showWindow()
{
    auto window = std::make_unique<TReportorForm>(context);
    window->resize(window->sizeHint());
    // Waiting for exposure lets later clicks land on laid-out widgets.
    window->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    return window;
}

void ReportsFixture::clickRow(widgets::DataGrid *grid, const char *keyField, int key, const char *field)
{
    const QModelIndex cell = cellOf(grid, keyField, key, field);
    ASSERT_TRUE(cell.isValid()) << keyField << " " << key;
    // A grid shows either a plain or a banded view, and the plain one is used when it exists.
    widgets::GridTableView *view = grid->tableView() ? grid->tableView() : grid->bandedTableView();
    // scrollTo first, so that visualRect lies inside the viewport.
    view->scrollTo(cell);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(cell).center());
    // The click must have moved the data set's cursor to the key.
    ASSERT_EQ(grid->dataSet()->value(QString::fromLatin1(keyField)).toInt(), key);
}

void ReportsFixture::clickTemplateButton(TReportorForm &window, TReportorForm::TemplateButton button)
{
    widgets::DataGrid *grid = window.ReportcxGrid;
    widgets::GridBandedTableView *view = grid->bandedTableView();
    // The button's position in templateButtons() is used as its index among the rectangles the
    // delegate gives for the cell.
    const int index = int(window.templateButtons().indexOf(button));
    ASSERT_GE(index, 0) << "the cell shows no such button";
    // The name cell of the current template row is clicked, so the wanted row must be selected
    // first.
    const int key = grid->dataSet()->value(QStringLiteral("SQL01_KEY")).toInt();
    const QModelIndex cell = cellOf(grid, "SQL01_KEY", key, "SQL01_REPORT_NAME");
    ASSERT_TRUE(cell.isValid());
    view->scrollTo(cell);
    const QRect rect =
        view->gridDelegate()->buttonRects(view->visualRect(cell), grid->gridModel()->column(cell.column())).at(index);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, rect.center());
}

QList<int> ReportsFixture::keysOf(widgets::DataGrid *grid, const char *keyField)
{
    db::DataSet &rows = *grid->dataSet();
    QList<int> keys;
    // An inactive data set yields an empty list rather than failing, as for a user who sees no
    // groups.
    if (!rows.isActive())
        return keys;
    const int keyIndex = rows.fieldIndex(QString::fromLatin1(keyField));
    for (int row = 0; row < rows.recordCount(); ++row)
        keys << rows.valueAt(row, keyIndex).toInt();
    return keys;
}

ModalDriver::Step ReportsFixture::readMessage(QString &text)
{
    // The text is held by reference and must outlive the step. A window without OkLabel reports
    // its class name in angle brackets, so an unexpected window shows in the failure.
    return [&text](QWidget *window) {
        auto *label = window->findChild<QLabel *>(QStringLiteral("OkLabel"));
        text = label ? label->text() : QStringLiteral("<%1>").arg(window->metaObject()->className());
        if (auto *button = window->findChild<QPushButton *>(QStringLiteral("cxButton1")))
            button->click();
    };
}

ModalDriver::Step ReportsFixture::buildCondition(const QString &field, const QString &op, const QString &value)
{
    // Inputs are captured by copy because the step runs after this call returns. An ASSERT inside
    // build only leaves build, so the visibility check after it still rejects the query window
    // when a step failed.
    return [=](QWidget *shown) {
        auto *sorgu = qobject_cast<query::TSorguForm *>(shown);
        ASSERT_NE(sorgu, nullptr) << shown->metaObject()->className();
        const auto build = [&] {
            auto *tabs = sorgu->findChild<QTabWidget *>();
            ASSERT_NE(tabs, nullptr);
            // Every tab with that title is clicked, since the loop does not stop at the first.
            for (int i = 0; i < tabs->count(); ++i)
                if (tabs->tabText(i) == QStringLiteral("Нов Филтир"))
                    QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, {}, tabs->tabBar()->tabRect(i).center());
            QTest::mouseClick(sorgu->findChild<QPushButton *>(QStringLiteral("NewButton")), Qt::LeftButton);
            const auto list = [sorgu](const char *name) {
                return sorgu->findChild<widgets::DataGrid *>(QString::fromLatin1(name));
            };
            ASSERT_NO_FATAL_FAILURE(support::GridDriver::pickRow(list("FieldGrid"), "SQL03_FLD_DISPLAY", field));
            ASSERT_NO_FATAL_FAILURE(support::GridDriver::pickRow(list("OperatorGrid"), "SHOWN", op));
            auto *valueBox = sorgu->findChild<QLineEdit *>(QStringLiteral("NAT_Edit"));
            ASSERT_TRUE(valueBox && valueBox->isEnabled());
            // selectAll makes the typed value replace any text, and Return commits it before
            // NewFilterOk confirms.
            valueBox->selectAll();
            QTest::keyClicks(valueBox, value);
            QTest::keyClick(valueBox, Qt::Key_Return);
            QTest::mouseClick(sorgu->findChild<QPushButton *>(QStringLiteral("NewFilterOk")), Qt::LeftButton);
        };
        build();
        if (sorgu->isVisible())
            sorgu->reject();
    };
}

ModalDriver::Step ReportsFixture::answerYesNo(bool yes, QString *question)
{
    // Yes presses SeccxButton and no presses cxButton1. A given question pointer receives the
    // label text, or the class name when there is no label.
    return [yes, question](QWidget *window) {
        if (question) {
            auto *label = window->findChild<QLabel *>(QStringLiteral("OkLabel"));
            *question = label ? label->text() : QStringLiteral("<%1>").arg(window->metaObject()->className());
        }
        window->findChild<QPushButton *>(yes ? QStringLiteral("SeccxButton") : QStringLiteral("cxButton1"))->click();
    };
}

report::ReportTemplate ReportsFixture::tonnageTemplate()
{
    // The heading evaluates GetActivUser() and each master row prints two XSorgu fields; a fresh
    // call gives an equal template to compare with.
    report::ReportTemplate tmpl;
    tmpl.name = QStringLiteral("Tonnage");
    report::Band title;
    title.kind = report::Band::Kind::ReportTitle;
    title.name = QStringLiteral("Title");
    title.objects.append(text(QStringLiteral("Heading"), 0, QStringLiteral("Tonnage for [GetActivUser()]")));
    tmpl.bands.append(title);
    report::Band rows;
    rows.kind = report::Band::Kind::MasterData;
    rows.name = QStringLiteral("Rows");
    rows.objects.append(
        text(QStringLiteral("Line"), 0, QStringLiteral("Weighing [XSorgu.MAL02_KEY] net [XSorgu.MAL02_NET_WEIGHT]")));
    tmpl.bands.append(rows);
    return tmpl;
}

QString ReportsFixture::pdfText(const QString &pdf)
{
    QProcess tool;
    // Runs pdftotext from the path. -layout keeps the page layout and - sends the text to standard
    // output, which is read after up to 30 seconds.
    tool.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    EXPECT_TRUE(tool.waitForFinished(30000));
    EXPECT_EQ(tool.exitCode(), 0) << tool.readAllStandardError().toStdString();
    return QString::fromUtf8(tool.readAllStandardOutput());
}

QVariant ReportsFixture::read(const QString &sql)
{
    // Runs in the context's own transaction, so it sees that transaction's uncommitted changes. It
    // returns the first column of the first row, or an invalid QVariant when nothing is fetched.
    db::Statement query(context.IBTransaction, sql);
    query.execute();
    const QVariant value = query.fetch() ? query.value(0) : QVariant();
    query.close();
    return value;
}

} // namespace reports::test
