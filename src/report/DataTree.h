#pragma once

#include "report/ScriptFunctionRegistry.h"

#include <QTreeWidget>

namespace report {

// The fields of "XSorgu" and the registered script functions with their descriptions; an
// entry dragged onto the page carries the text to insert ("[XSorgu.FIELD]", "[GFL()]").
class DataTree : public QTreeWidget
{
    Q_OBJECT
public:
    static constexpr int kInsertRole = Qt::UserRole;

    explicit DataTree(QWidget *parent = nullptr);

    void fill(const QStringList &fieldNames, const ScriptFunctionRegistry *functions);

protected:
    QMimeData *mimeData(const QList<QTreeWidgetItem *> &items) const override;
    QStringList mimeTypes() const override;
};

} // namespace report
