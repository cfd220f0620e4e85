/*
 * Sets up the vehicle window over one query that joins in the vehicle's driver, company, company
 * address and creating user for display. Only the GEN03_CARS fields are stored. The three lookups
 * write keys into CAR01_KEY1, CAR02_KEY1 and GEN04_KEY, and the address lookup depends on the
 * company key chosen first. New vehicles start active, with no trailer, a zero standard tare and
 * the current user.
 */
#include "masterdata/TCarsKartTanimForm.h"

#include "context/AppContext.h"
#include "widgets/grid/DataGrid.h"
#include "widgets/grid/GridBandedTableView.h"
#include "widgets/grid/GridColumn.h"
#include "widgets/kit/StandardLookups.h"

namespace masterdata {

namespace {

using widgets::GridColumn;
using widgets::kit::StandardLookups;

// Every join is a left outer join, so a vehicle missing a driver, company or address still
// appears, just with those columns empty.
const QString kSelect =
    QStringList{
        QStringLiteral("SELECT "),
        QStringLiteral("GEN03_CARS.*,"),
        QStringLiteral("SYS01_USERS.SYS01_ADI,"),
        QStringLiteral("SYS01_USERS.SYS01_SOYADI,"),
        QStringLiteral("GEN04_DRIVERS.GEN04_NAME,"),
        QStringLiteral("GEN04_DRIVERS.GEN04_LAST_NAME,"),
        QStringLiteral("CAR01_FIRMALAR.CAR01_KOD,"),
        QStringLiteral("CAR01_FIRMALAR.CAR01_NAME,"),
        QStringLiteral("CAR02_ADRESLER.CAR02_ADRES"),
        QStringLiteral("FROM"),
        QStringLiteral("GEN03_CARS"),
        QStringLiteral("LEFT OUTER JOIN SYS01_USERS ON (GEN03_CARS.SYS01_KEY = SYS01_USERS.SYS01_KEY)"),
        QStringLiteral("LEFT OUTER JOIN GEN04_DRIVERS ON (GEN03_CARS.GEN04_KEY = GEN04_DRIVERS.GEN04_KEY)"),
        QStringLiteral("LEFT OUTER JOIN CAR01_FIRMALAR ON (GEN03_CARS.CAR01_KEY1 = CAR01_FIRMALAR.CAR01_KEY)"),
        QStringLiteral("LEFT OUTER JOIN CAR02_ADRESLER ON (GEN03_CARS.CAR02_KEY1 = CAR02_ADRESLER.CAR02_KEY)"),
    }
        .join(QLatin1Char('\n'));

// Makes a column a check box that stores "Y" when checked and "N" when not.
void checkBox(GridColumn *column, int width)
{
    column->setEditorKind(GridColumn::EditorKind::CheckBox);
    column->setCheckValues(QStringLiteral("Y"), QStringLiteral("N"));
    column->setWidth(width);
}

} // namespace

TCarsKartTanimForm::TCarsKartTanimForm(context::AppContext &context, QWidget *parent)
    : MasterWindow(context, QStringLiteral("Cars 1.3"), parent)
    , CarsKartIBQuery(context.IBTransaction)
{
    setObjectName(QStringLiteral("TCarsKartTanimForm"));
    preset(CarsKartIBQuery,
           {.table = "GEN03_CARS",
            .key = "GEN03_KEY",
            .stored = {"CAR01_KEY1", "CAR02_KEY1", "GEN03_AKTIV", "GEN03_CAR_NO", "GEN03_KEY", "GEN03_NOT",
                       "GEN03_REMORA", "GEN03_STD_TARA", "GEN04_KEY", "SYS01_KEY"},
            .select = kSelect})
        ->setNewRowDefaults([this] {
            db::DataSet &row = CarsKartIBQuery;
            row.setValue(QStringLiteral("GEN03_STD_TARA"), 0);
            row.setValue(QStringLiteral("GEN03_REMORA"), QStringLiteral("N"));
            row.setValue(QStringLiteral("GEN03_AKTIV"), QStringLiteral("Y"));
            // The user is set when the row is started, and unlike the company window there is no
            // later user stamp.
            row.setValue(QStringLiteral("SYS01_KEY"), this->context().userKey());
        });

    // A new row starts as soon as the new-row line gets focus.
    CarsKartGrid = addGrid(CarsKartIBQuery,
                           {.band = QStringLiteral("Cars"), .newRowStart = widgets::GridHeader::NewRowStart::OnFocus});
    CarsKartGrid->setObjectName(QStringLiteral("CarsKartGrid"));
    widgets::GridBandedTableView *view = CarsKartGrid->bandedTableView();
    view->addBandColumn(QStringLiteral("GEN03_CAR_NO"))->setWidth(80);
    view->addBandColumn(QStringLiteral("GEN03_STD_TARA"))->setWidth(100);
    checkBox(view->addBandColumn(QStringLiteral("GEN03_REMORA")), 79);
    checkBox(view->addBandColumn(QStringLiteral("GEN03_AKTIV")), 70);
    view->addBandColumn(QStringLiteral("GEN04_NAME"))->setWidth(130);
    view->addBandColumn(QStringLiteral("GEN04_LAST_NAME"))->setWidth(115);
    view->addBandColumn(QStringLiteral("CAR01_NAME"))->setWidth(170);
    view->addBandColumn(QStringLiteral("CAR02_ADRES"))->setWidth(170);
    view->addBandColumn(QStringLiteral("GEN03_NOT"))->setWidth(110);
    view->addBandColumn(QStringLiteral("SYS01_ADI"))->setWidth(90);
    view->addBandColumn(QStringLiteral("SYS01_SOYADI"))->setWidth(183);
    // GEN04_NAME, CAR01_NAME and CAR02_ADRES stay editable because the lookups below are bound to
    // them. The other joined names only display.
    for (const char *joined : {"GEN04_LAST_NAME", "SYS01_ADI", "SYS01_SOYADI"})
        view->column(QString::fromLatin1(joined))->setReadOnly(true);

    // Choosing in the name column writes the chosen driver's key into GEN04_KEY, and the question
    // is asked before it is cleared.
    bindLookup(CarsKartGrid,
               {.column = QStringLiteral("GEN04_NAME"),
                .target = QStringLiteral("GEN04_KEY"),
                .lookup = StandardLookups::driver(),
                .clearQuestion = QStringLiteral("Clear Driver ? ")});
    // An address of the old company no longer applies.
    bindLookup(CarsKartGrid,
               {.column = QStringLiteral("CAR01_NAME"),
                .target = QStringLiteral("CAR01_KEY1"),
                .lookup = StandardLookups::company(),
                .alsoCleared = {QStringLiteral("CAR02_KEY1")},
                .clearQuestion = QStringLiteral("Clear Company ? ")});
    bindLookup(CarsKartGrid,
               {.column = QStringLiteral("CAR02_ADRES"),
                .target = QStringLiteral("CAR02_KEY1"),
                .lookupForRow =
                    [](db::DataSet &row) {
                        // The address list is built per row from the company key, so it offers
                        // only that company's addresses. With no company set, the null key becomes
                        // 0.
                        return StandardLookups::companyAddress(row.value(QStringLiteral("CAR01_KEY1")).toInt());
                    },
                .clearQuestion = QStringLiteral("Clear Address ? ")});
}

} // namespace masterdata
