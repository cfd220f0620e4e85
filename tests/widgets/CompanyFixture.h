/*
 * Stand-alone fixture, used by constructing it, that fills CAR01_FIRMALAR with five companies and
 * prepares a data set over the table that can insert, modify and delete rows through its own SQL.
 * The rows cover a NULL value, an inactive company and a name with an apostrophe. The data set is
 * prepared but not opened; the caller opens it, as the banded-view test does after attaching its
 * grid.
 */
#pragma once

#include "ModalDriver.h"
#include "TestDatabase.h"

#include "db/DataSet.h"
#include "db/Statement.h"

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>

namespace widgetstest {

// A fresh database with five companies and a data set over them that writes back.
class CompanyFixture
{
public:
    // m_db is declared before m_query, so it is set before m_query is built on its transaction;
    // swapping the two declarations would dereference an empty pointer.
    CompanyFixture() : m_db(support::TestDatabase::embedded()), m_query(m_db->transaction())
    {
        const struct
        {
            int key;
            const char *kod;
            const char *name;
            const char *aktiv;
            QVariant value;
        } rows[] = {{1, "CR1", "Alfa Trans", "Y", 10.5},
                    {2, "CR2", "Beta Stroy", "Y", 20.0},
                    {3, "CR3", "Alfa Metal", "N", 30.0},
                    {4, "CR4", "Gamma", "Y", QVariant()},
                    {5, "CR5", "O'Brien Ltd", "Y", 5.0}};
        for (const auto &row : rows) {
            // Bound parameters let "O'Brien Ltd" go in without escaping and row 4's empty QVariant
            // go in as NULL.
            db::Statement insert(tr(),
                                 QStringLiteral("INSERT INTO CAR01_FIRMALAR (CAR01_KEY, CAR01_KOD, CAR01_NAME, "
                                                "CAR01_AKTIV, CAR01_VALUE1) VALUES (:K, :KOD, :NAME, :AKTIV, :V)"));
            insert.setParameter(QStringLiteral("K"), row.key);
            insert.setParameter(QStringLiteral("KOD"), QString::fromUtf8(row.kod));
            insert.setParameter(QStringLiteral("NAME"), QString::fromUtf8(row.name));
            insert.setParameter(QStringLiteral("AKTIV"), QString::fromUtf8(row.aktiv));
            insert.setParameter(QStringLiteral("V"), row.value);
            insert.execute();
        }
        // Moves the generator past the existing keys, so keys it hands out land above 100, clear
        // of 1 to 5.
        exec(QStringLiteral("SET GENERATOR CAR01_KEY TO 100"));
        // commitRetaining commits the rows yet keeps the transaction open for the data set built
        // on it.
        tr().commitRetaining();
        m_query.setSelectSql(QStringLiteral("SELECT * FROM CAR01_FIRMALAR ORDER BY CAR01_KEY"));
        m_query.setInsertSql(
            QStringLiteral("INSERT INTO CAR01_FIRMALAR (CAR01_KEY, CAR01_KOD, CAR01_NAME, CAR01_AKTIV, CAR01_VALUE1) "
                           "VALUES (:CAR01_KEY, :CAR01_KOD, :CAR01_NAME, :CAR01_AKTIV, :CAR01_VALUE1)"));
        // The WHERE clause uses the OLD_ value, so an edit that changes CAR01_KEY still finds its
        // row by the key it had before.
        m_query.setModifySql(QStringLiteral(
            "UPDATE CAR01_FIRMALAR SET CAR01_KOD = :CAR01_KOD, CAR01_NAME = :CAR01_NAME, CAR01_AKTIV = :CAR01_AKTIV, "
            "CAR01_VALUE1 = :CAR01_VALUE1 WHERE CAR01_KEY = :OLD_CAR01_KEY"));
        m_query.setDeleteSql(QStringLiteral("DELETE FROM CAR01_FIRMALAR WHERE CAR01_KEY = :OLD_CAR01_KEY"));
        // OnNewRecord draws the key from the generator when a new record starts, before it is
        // posted.
        m_query.setGenerator(QStringLiteral("CAR01_KEY"), QStringLiteral("CAR01_KEY"),
                             db::DataSet::GeneratorTiming::OnNewRecord);
    }

    db::Transaction &tr() { return m_db->transaction(); }
    db::DataSet &query() { return m_query; }
    void exec(const QString &sql) { db::Statement::executeImmediate(tr(), sql); }
    QVariant scalar(const QString &sql)
    {
        db::Statement q(tr(), sql);
        q.execute();
        // An empty QVariant when the query returns no row.
        return q.fetch() ? q.value(0) : QVariant();
    }

private:
    std::unique_ptr<support::TestDatabase> m_db;
    db::DataSet m_query;
};

using ::whenModalShows;

} // namespace widgetstest
