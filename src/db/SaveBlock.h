#pragma once

#include "core/sql/ParameterList.h"

#include <QStringList>

#include <optional>

namespace db {

class Transaction;

// A new row saved in one call to the server: the key drawn when the row has none yet, the
// insert, and the row read back as the refresh statement would read it. That is an insert
// handing back its own row where the refresh reads only that, else an EXECUTE BLOCK that also
// runs the refresh. The statements' own parameter names stay the parameter names.
struct SaveBlock
{
    core::sql::PositionalSql sql;
    // The refresh's column aliases; results 0..n-1 hold them when foundIndex() is 1.
    QStringList refreshedFields;
    // The key's result, after the found flag, and its field; -1 when the block draws no key.
    int keyIndex = -1;
    QString keyField;

    int foundIndex() const { return int(refreshedFields.size()); }
};

// Nothing when the insert is not one plain row of VALUES, the refresh is not a select, or a
// value's type cannot be declared; the caller then runs the statements one by one.
// keyField and generator are empty when no key is drawn.
std::optional<SaveBlock> buildSaveBlock(Transaction &transaction, const QString &insertSql, const QString &refreshSql,
                                        const QString &keyField, const QString &generator);

} // namespace db
