/*
 * Sets up the materials window: a material query with the user names joined in, and a price query
 * that follows it as its detail, giving per-company prices of the current material. New materials
 * get a generated code, today's dates and the active flag. New prices take the current material's
 * key, the current user and today's date. Choosing a company for a price re-reads the price query,
 * so the joined company name appears.
 */
#include "masterdata/TStokKartTanimForm.h"

#include "context/AppContext.h"
#include "widgets/grid/DataGrid.h"
#include "widgets/grid/GridBandedTableView.h"
#include "widgets/grid/GridColumn.h"
#include "widgets/kit/MasterTable.h"
#include "widgets/kit/StandardLookups.h"

#include <QDate>

namespace masterdata {

namespace {

using widgets::GridColumn;
using widgets::kit::MasterTable;
using widgets::kit::StandardLookups;

// One base select serves both the detail list and the single-row refresh, which add different
// WHERE clauses to it.
const QString kPriceSelectAll =
    QStringList{
        QStringLiteral("SELECT "),
        QStringLiteral("MAL04_CPRICES.*,"),
        QStringLiteral("CAR01_FIRMALAR.CAR01_NAME,"),
        QStringLiteral("CAR01_FIRMALAR.CAR01_KOD,"),
        QStringLiteral("SYS01_USERS.SYS01_ADI,"),
        QStringLiteral("SYS01_USERS.SYS01_SOYADI"),
        QStringLiteral("FROM"),
        QStringLiteral("MAL04_CPRICES"),
        QStringLiteral("LEFT OUTER JOIN CAR01_FIRMALAR ON (MAL04_CPRICES.CAR01_KEY = CAR01_FIRMALAR.CAR01_KEY)"),
        QStringLiteral("LEFT OUTER JOIN SYS01_USERS ON (MAL04_CPRICES.SYS01_KEY = SYS01_USERS.SYS01_KEY)"),
    }
        .join(QLatin1Char('\n'));

// The material fields written back; the joined user names are not among them.
const QStringList kMaterialStored = {
    QStringLiteral("MAL01_KEY"),    QStringLiteral("SYS01_KEY"),     QStringLiteral("MAL01_NAME"),
    QStringLiteral("MAL01_KOD"),    QStringLiteral("MAL01_UP_DATE"), QStringLiteral("MAL01_CR_DATE"),
    QStringLiteral("MAL01_NOT"),    QStringLiteral("MAL01_AKTIV"),   QStringLiteral("MAL01_TARA"),
    QStringLiteral("MAL01_PRICE"),  QStringLiteral("MAL01_TEXT1"),   QStringLiteral("MAL01_TEXT2"),
    QStringLiteral("MAL01_TEXT3"),  QStringLiteral("MAL01_TEXT4"),   QStringLiteral("MAL01_VALUE1"),
    QStringLiteral("MAL01_VALUE2"), QStringLiteral("MAL01_VALUE3"),  QStringLiteral("MAL01_VALUE4"),
};

} // namespace

TStokKartTanimForm::TStokKartTanimForm(context::AppContext &context, QWidget *parent)
    : MasterWindow(context, QStringLiteral("Materials 1.3"), parent)
    , StokKartIBQuery(context.IBTransaction)
    , FiyatlarIBQuery(context.IBTransaction)
{
    setObjectName(QStringLiteral("TStokKartTanimForm"));
    // The saving user is written when the row is saved, not when it is started.
    preset(StokKartIBQuery,
           {.table = "MAL01_STOKKARTI",
            .key = "MAL01_KEY",
            .stored = kMaterialStored,
            .select = MasterTable::userJoinedSelect(QStringLiteral("MAL01_STOKKARTI")),
            .updateDate = "MAL01_UP_DATE"})
        ->setNewRowDefaults([this] {
            db::DataSet &row = StokKartIBQuery;
            row.setValue(QStringLiteral("MAL01_AKTIV"), QStringLiteral("Y"));
            // The code is built from the key already in the row, e.g. key 7 gives "MAL7". A null
            // key would give "MAL0".
            row.setValue(QStringLiteral("MAL01_KOD"),
                         QStringLiteral("MAL") + QString::number(row.value(QStringLiteral("MAL01_KEY")).toLongLong()));
            row.setValue(QStringLiteral("MAL01_UP_DATE"), QDate::currentDate());
            row.setValue(QStringLiteral("MAL01_CR_DATE"), QDate::currentDate());
        });

    // Restricted to the material given by the :MAL01_KEY parameter.
    preset(FiyatlarIBQuery,
           {.table = "MAL04_CPRICES",
            .key = "MAL04_KEY",
            .stored = {"MAL04_KEY", "MAL01_KEY", "CAR01_KEY", "SYS01_KEY", "MAL04_PRICE", "MAL04_PRICE_TYPE",
                       "MAL04_UP_DATE"},
            .select = kPriceSelectAll + QStringLiteral("\nWHERE MAL01_KEY =:MAL01_KEY"),
            .updateDate = "MAL04_UP_DATE"})
        ->setNewRowDefaults([this] {
            db::DataSet &row = FiyatlarIBQuery;
            // Files the price under the material current at the moment the price is started.
            row.setValue(QStringLiteral("MAL01_KEY"), StokKartIBQuery.value(QStringLiteral("MAL01_KEY")));
            row.setValue(QStringLiteral("SYS01_KEY"), this->context().userKey());
            row.setValue(QStringLiteral("MAL04_UP_DATE"), QDate::currentDate());
        });
    // Re-reads one price by its own key, bringing back the joined company and user names.
    FiyatlarIBQuery.setRefreshSql(kPriceSelectAll + QStringLiteral("\nwhere MAL04_KEY = :MAL04_KEY"));
    FiyatlarIBQuery.setMaster(&StokKartIBQuery);

    // The material grid has no filter row, and a new row starts on focus.
    StokKartGrid = addGrid(StokKartIBQuery,
                           {.band = QStringLiteral("Materials"),
                            .filterRow = false,
                            .newRowStart = widgets::GridHeader::NewRowStart::OnFocus});
    StokKartGrid->setObjectName(QStringLiteral("StokKartGrid"));
    // The price grid has no filter row, no new-item row, no incremental search and no navigator
    // filter button.
    FiyatGrid = addGrid(FiyatlarIBQuery,
                        {.band = QStringLiteral("Price"),
                         .filterRow = false,
                         .newItemRow = false,
                         .incrementalSearch = false,
                         .navigatorFilterButton = false});
    FiyatGrid->setObjectName(QStringLiteral("FiyatGrid"));
    addMaterialColumns();
    addPriceColumns();
    // Ctrl+Return opens the company choice in CAR01_NAME and writes the chosen key into CAR01_KEY.
    // The name itself shows only after the re-read.
    bindLookup(FiyatGrid,
               {.column = QStringLiteral("CAR01_NAME"),
                .target = QStringLiteral("CAR01_KEY"),
                .lookup = StandardLookups::company(),
                .key = QKeyCombination(Qt::ControlModifier, Qt::Key_Return),
                .afterChosen = [this] { reopenPrices(); }});
}

void TStokKartTanimForm::addMaterialColumns()
{
    widgets::GridBandedTableView *view = StokKartGrid->bandedTableView();
    // Adds a column that forces upper-case input, at the given width.
    const auto upper = [view](const char *field, int width) {
        GridColumn *column = view->addBandColumn(QString::fromLatin1(field));
        column->setUpperCase(true);
        column->setWidth(width);
    };
    upper("MAL01_KOD", 100);
    upper("MAL01_NAME", 185);
    GridColumn *active = view->addBandColumn(QStringLiteral("MAL01_AKTIV"));
    active->setEditorKind(GridColumn::EditorKind::CheckBox);
    active->setCheckValues(QStringLiteral("Y"), QStringLiteral("N"));
    active->setWidth(52);
    view->addBandColumn(QStringLiteral("MAL01_NOT"))->setWidth(140);
    // Dates and user names only display here. The dates are set by the new-row defaults and on
    // save.
    for (const auto &[field, width] : {std::pair{"MAL01_UP_DATE", 83}, std::pair{"MAL01_CR_DATE", 83},
                                       std::pair{"SYS01_ADI", 175}, std::pair{"SYS01_SOYADI", 168}}) {
        GridColumn *column = view->addBandColumn(QString::fromLatin1(field));
        column->setReadOnly(true);
        column->setWidth(width);
    }
    for (const char *field : {"MAL01_TARA", "MAL01_PRICE", "MAL01_TEXT1", "MAL01_TEXT2", "MAL01_TEXT3", "MAL01_TEXT4",
                              "MAL01_VALUE1", "MAL01_VALUE2", "MAL01_VALUE3", "MAL01_VALUE4"})
        view->addBandColumn(QString::fromLatin1(field));
}

void TStokKartTanimForm::addPriceColumns()
{
    widgets::GridBandedTableView *view = FiyatGrid->bandedTableView();
    // The price edits through a calculator editor.
    view->addBandColumn(QStringLiteral("MAL04_PRICE"))->setEditorKind(GridColumn::EditorKind::Calc);
    view->addBandColumn(QStringLiteral("CAR01_NAME"))->setWidth(200);
    view->addBandColumn(QStringLiteral("SYS01_ADI"))->setReadOnly(true);
    view->addBandColumn(QStringLiteral("SYS01_SOYADI"))->setReadOnly(true);
    // The update date is display-only and has no header filter.
    GridColumn *updated = view->addBandColumn(QStringLiteral("MAL04_UP_DATE"));
    updated->setEditorKind(GridColumn::EditorKind::Date);
    updated->setReadOnly(true);
    updated->setHeaderFilter(false);
    // Covers only the columns added above it, so a column added after this loop keeps the default
    // sort.
    for (GridColumn *column : view->columns())
        column->setSortByDisplayText(true);
}

void TStokKartTanimForm::reopenPrices()
{
    // Re-read so the chosen company's name shows, staying on the material.
    FiyatlarIBQuery.close();
    // Closing and opening again re-runs the select for the material still current in the master
    // query.
    FiyatlarIBQuery.open();
}

} // namespace masterdata
