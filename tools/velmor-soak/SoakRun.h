#pragma once

#include "SoakLog.h"
#include "SoakOptions.h"

#include <QObject>
#include <QProcess>

#include <memory>
#include <vector>

namespace db {
class Database;
class Transaction;
class Statement;
} // namespace db

namespace soak {

// The coordinator: makes the run's master data and station rows, starts one process per
// station, measures a bare insert + commit meanwhile, then checks the database and prints
// the figures. The records stay in the database.
class SoakRun : public QObject
{
    Q_OBJECT

public:
    explicit SoakRun(SoakOptions options, QObject *parent = nullptr);
    ~SoakRun() override;

    // The exit code: 0 when every check passed.
    int run();

private:
    void prepareStations();
    void startStations();
    void measureBareInsert();
    void readLines(size_t index);
    bool stationsRunning() const;

    SoakOptions m_options;
    std::unique_ptr<db::Database> m_database;
    std::unique_ptr<db::Transaction> m_transaction;
    std::unique_ptr<db::Statement> m_bareInsert;
    std::vector<std::unique_ptr<QProcess>> m_processes;
    std::vector<QByteArray> m_pending;
    SoakLog m_log;
    std::vector<double> m_bareMs;
    int m_baselineStation = 0;
};

} // namespace soak
