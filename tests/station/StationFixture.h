#pragma once

#include "TestDatabase.h"

#include "db/Statement.h"

#include <QString>
#include <QVariant>

namespace station::test {

// Master data for weighing: the station's own company and address (1), a client with its
// address (2), a vehicle without standard tare (1, "CA 1234 AB") and one with 1500 (2,
// "PB 7777 TT"), a driver, a store, a material, and station rows 1 and 2 with every choice
// made and the delivered ticket.
inline constexpr int kUserKey = 1;
inline constexpr int kPlainVehicle = 1;
inline constexpr int kTaredVehicle = 2;

void addMasterData(db::Transaction &tr);
void exec(db::Transaction &tr, const QString &sql);
// The first column of the first row, invalid when there is none.
QVariant scalar(db::Transaction &tr, const QString &sql);

} // namespace station::test
