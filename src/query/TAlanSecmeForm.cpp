/*
 * A modal dialog that lists the database's tables and views, and the columns of the chosen one. On
 * each programmatic show, FormShow refills the table list from rdb$relations and, when
 * SelectedTable matches an entry, loads that table's columns. Clicking a table loads its columns
 * through loadFields, which also records the table in SelectedTable. Column types come from
 * preparing SELECT * on the table. Each type is stored in its item's user role, so chosenFields
 * can return the type together with its letter.
 */
#include "query/TAlanSecmeForm.h"

#include "db/Metadata.h"
#include "db/Statement.h"
#include "query/FieldTypeLetter.h"
#include "widgets/kit/Guard.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QShowEvent>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace query {

namespace {

// Every view and every user table: the precedence of AND over OR lets all views through.
const char *const kTableList = " select rdb$relation_name  from rdb$relations  where rdb$view_blr is not null or "
                               "rdb$view_blr is NULL  and (rdb$system_flag is null or rdb$system_flag = 0) Order by "
                               "rdb$relation_name ";

// Wraps the name in double quotes and doubles any quote inside it, so My"T becomes "My""T". The
// statement then refers to the name exactly as it is listed.
QString quotedIdentifier(const QString &name)
{
    QString inner = name;
    return QLatin1Char('"') + inner.replace(QLatin1Char('"'), QLatin1String("\"\"")) + QLatin1Char('"');
}

// The list gets stretch 1, so it takes all the height the label does not need.
QVBoxLayout *titled(const QString &title, QWidget *list)
{
    auto *column = new QVBoxLayout;
    column->addWidget(new QLabel(title));
    column->addWidget(list, 1);
    return column;
}

} // namespace

TAlanSecmeForm::TAlanSecmeForm(db::Transaction &transaction, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , m_transaction(transaction)
    , m_tables(new QListWidget(this))
    , m_fields(new QTreeWidget(this))
    , m_ok(new QPushButton(QStringLiteral("Ok"), this))
    , m_cancel(new QPushButton(QStringLiteral("Cancel"), this))
{
    setObjectName(QStringLiteral("TAlanSecmeForm"));
    setWindowTitle(QStringLiteral("Field Choice"));
    setModal(true);
    m_tables->setObjectName(QStringLiteral("TableListBox"));
    m_tables->setSelectionMode(QAbstractItemView::SingleSelection);
    m_fields->setObjectName(QStringLiteral("FieldListBox"));
    // MultiSelection makes each click toggle a column without Ctrl.
    m_fields->setSelectionMode(QAbstractItemView::MultiSelection);
    m_fields->setRootIsDecorated(false);
    m_fields->setHeaderLabels({QStringLiteral("Field"), QStringLiteral("Type")});
    m_fields->header()->setStretchLastSection(false);
    m_fields->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    m_fields->header()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    m_ok->setObjectName(QStringLiteral("OkButton"));
    m_cancel->setObjectName(QStringLiteral("CancelButton"));

    auto *lists = new QHBoxLayout;
    // The table and field lists share the width in the ratio 2 to 3.
    lists->addLayout(titled(QStringLiteral("Tables"), m_tables), 2);
    lists->addLayout(titled(QStringLiteral("Fields"), m_fields), 3);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(lists, 1);
    layout->addLayout(buttons);

    connect(m_tables, &QListWidget::itemClicked, this, &TAlanSecmeForm::TableListBoxClick);
    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    resize(520, 420);
}

QString TAlanSecmeForm::chosenTable() const
{
    const QListWidgetItem *item = m_tables->currentItem();
    // The current item counts only while it is still selected, so an entry that was clicked off
    // gives an empty name.
    return item && item->isSelected() ? item->text() : QString();
}

QList<TAlanSecmeForm::ChosenField> TAlanSecmeForm::chosenFields() const
{
    QList<ChosenField> chosen;
    // Walks the items in list order, so the result follows the column order rather than the order
    // in which the user picked them.
    for (int row = 0; row < m_fields->topLevelItemCount(); ++row) {
        const QTreeWidgetItem *item = m_fields->topLevelItem(row);
        if (!item->isSelected())
            continue;
        // Reads back the int that loadFields stored in the user role.
        const auto type = db::ColumnType(item->data(0, Qt::UserRole).toInt());
        chosen.append({item->text(0), type, fieldTypeLetter(type)});
    }
    return chosen;
}

void TAlanSecmeForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Spontaneous shows come from the window system, for example a restore after minimising.
    // Skipping them keeps the user's selections from being wiped.
    if (!event->spontaneous())
        FormShow();
}

void TAlanSecmeForm::FormShow()
{
    m_tables->clear();
    m_fields->clear();
    widgets::kit::Guard::run(this, {}, [this] {
        db::Statement query(m_transaction, QString::fromLatin1(kTableList));
        query.execute();
        while (query.fetch())
            m_tables->addItem(query.value(0).toString().trimmed());
    });
    // MatchFixedString compares whole names without regard to case. The trimming matches the
    // trimmed names in the list, since the system table pads relation names with blanks.
    const QList<QListWidgetItem *> found = m_tables->findItems(SelectedTable.trimmed(), Qt::MatchFixedString);
    // With no preselection, or one that is not listed, the field list stays empty.
    if (SelectedTable.trimmed().isEmpty() || found.isEmpty())
        return;
    m_tables->setCurrentItem(found.first());
    m_tables->scrollToItem(found.first());
    // A preselection that cannot be read only leaves the field list empty.
    try {
        // loadFields can throw while the statement is prepared, for example when a view cannot be
        // read.
        loadFields(found.first()->text());
    } catch (const std::exception &) {
        m_fields->clear();
    }
}

void TAlanSecmeForm::TableListBoxClick()
{
    const QString table = chosenTable();
    if (table.isEmpty())
        return;
    widgets::kit::Guard::run(this, {}, [this, &table] { loadFields(table); });
}

void TAlanSecmeForm::loadFields(const QString &table)
{
    m_fields->clear();
    // Recorded before the lookups, so SelectedTable follows the click even when the column query
    // then throws.
    SelectedTable = table;
    // Names and type text come from the metadata. The type code comes from the prepared statement
    // below.
    const QList<db::ColumnInfo> columns = db::Metadata(m_transaction).columns(table);
    // The prepared select describes each column's type as the data sets will read it.
    db::Statement FldTipBulQuery(m_transaction);
    FldTipBulQuery.prepare(QStringLiteral("SELECT * FROM ") + quotedIdentifier(table));
    for (const db::ColumnInfo &column : columns) {
        // A column that the prepared select does not return gets an index below 0. It is then
        // typed Unsupported and shows an empty type text.
        const int index = FldTipBulQuery.columnIndex(column.name);
        const db::ColumnType type = index < 0 ? db::ColumnType::Unsupported : FldTipBulQuery.column(index).type;
        auto *item = new QTreeWidgetItem(m_fields, {column.name, index < 0 ? QString() : column.type});
        item->setData(0, Qt::UserRole, int(type));
    }
}

} // namespace query
