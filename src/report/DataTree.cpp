/*
 * A tree widget that lists the data set's fields and the registered functions by category. Each
 * insertable row stores its insert text under kInsertRole, and dragging offers those texts as
 * plain text. fill clears the tree and rebuilds it.
 */
#include "report/DataTree.h"

#include <QMimeData>

namespace report {

DataTree::DataTree(QWidget *parent) : QTreeWidget(parent)
{
    setColumnCount(2);
    setHeaderLabels({tr("Data"), tr("Description")});
    setDragEnabled(true);
    setDragDropMode(QAbstractItemView::DragOnly);
}

void DataTree::fill(const QStringList &fieldNames, const ScriptFunctionRegistry *functions)
{
    clear();
    auto *data = new QTreeWidgetItem(this, {QStringLiteral("XSorgu")});
    for (const QString &field : fieldNames) {
        auto *item = new QTreeWidgetItem(data, {field});
        // A field NAME inserts "[XSorgu.NAME]".
        item->setData(0, kInsertRole, QStringLiteral("[XSorgu.%1]").arg(field));
    }
    data->setExpanded(true);
    if (!functions)
        return;
    QHash<QString, QTreeWidgetItem *> categories;
    for (const ScriptFunction &function : functions->functions()) {
        // Each category gets a top-level row the first time one of its functions appears.
        QTreeWidgetItem *&category = categories[function.category];
        if (!category)
            category = new QTreeWidgetItem(this, {function.category});
        auto *item = new QTreeWidgetItem(category, {function.declaration, function.description});
        item->setToolTip(0, function.declaration);
        item->setToolTip(1, function.description);
        // Only the name goes in, without arguments: a function GFL inserts "[GFL()]".
        item->setData(0, kInsertRole, QStringLiteral("[%1()]").arg(function.name));
        category->setExpanded(true);
    }
}

QStringList DataTree::mimeTypes() const
{
    return {QStringLiteral("text/plain")};
}

QMimeData *DataTree::mimeData(const QList<QTreeWidgetItem *> &items) const
{
    QStringList texts;
    for (const QTreeWidgetItem *item : items) {
        const QString text = item->data(0, kInsertRole).toString();
        if (!text.isEmpty())
            texts.append(text);
    }
    // Group rows have no insert text, so dragging only group rows starts no drag.
    if (texts.isEmpty())
        return nullptr;
    auto *mime = new QMimeData;
    // Several dragged rows are inserted separated by spaces.
    mime->setText(texts.join(QLatin1Char(' ')));
    return mime;
}

} // namespace report
