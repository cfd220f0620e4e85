#pragma once

#include "SoakLog.h"

#include <QStringList>

namespace db {
class Transaction;
}

namespace soak {

// Compares the run's records in the database with what the stations logged as saved.
class SoakCheck
{
public:
    // The faults found; empty when every logged weighing is there once, complete and
    // consistent, and nothing else was written.
    static QStringList run(db::Transaction &transaction, const SoakLog &log, int firstStation, int lastStation);
};

} // namespace soak
