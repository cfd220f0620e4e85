#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QVariantMap>

#include <optional>

class QWidget;

namespace db {
class Transaction;
}

namespace widgets {

// One look-up as the windows make it, so that each is a few lines:
//
//   widgets::LookupRequest company{" Company Choice",
//       "SELECT * FROM  CAR01_FIRMALAR WHERE CAR01_AKTIV='Y' ORDER BY CAR01_NAME ",
//       {}, {{"CAR01_NAME"}, {"CAR01_KOD"}}, 350};
//   if (const auto row = company.run(transaction, this))
//       query.field("CAR01_KEY1") = row->value("CAR01_KEY");
struct LookupRequest
{
    struct Column
    {
        QString field;
        int width = 80;
        bool readOnly = false;
    };

    QString caption;
    QString sql;
    QList<QPair<QString, QVariant>> parameters;
    QList<Column> columns;
    int width = 350;

    // Creates the dialog, shows it modally, and on Ok gives every field of the chosen row
    // by its name; nothing on Cancel. The dialog is destroyed and the cursor restored also
    // when a step throws, and the error goes on to the caller.
    std::optional<QVariantMap> run(db::Transaction &transaction, QWidget *caller = nullptr) const;
};

} // namespace widgets
