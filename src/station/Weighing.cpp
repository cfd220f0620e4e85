/*
 * Runs one station's weighings over three data sets that share the caller's transaction: the
 * station row, its weighing records as a detail of that row, and a scratch set that reads a
 * vehicle's standard tare. A first weighing takes the station row's choices and its vehicle's
 * standard tare, asks the core rules for a verdict and appends a record stamped with the row's
 * keys and the user. A second weighing completes the current record, and printing a ticket marks
 * that record. Every post of the station row or of a record is followed by commitRetaining, so
 * changes reach other stations while the data sets stay open.
 */
#include "station/Weighing.h"

#include "core/sql/SqlTextUtils.h"
#include "core/weighing/FirstWeighing.h"
#include "core/weighing/SecondWeighing.h"
#include "db/DataSet.h"
#include "db/Error.h"
#include "db/Transaction.h"
#include "report/DirektPrintUnit.h"
#include "station/StationStatements.h"

#include <QDateTime>

#include <ibase.h>

namespace station {

namespace {

// The engine's answers when another transaction holds a newer version of the row.
bool isUpdateConflict(const db::Error &error)
{
    // Only these three engine codes count as a conflict; secondWeighing rethrows every other
    // error.
    return error.engineCode() == isc_lock_conflict || error.engineCode() == isc_deadlock ||
        error.engineCode() == isc_update_conflict;
}

// An invalid variant and an SQL null both become no value, so the core rules can tell a missing
// weight from a weight of 0.
std::optional<double> optionalNumber(const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return std::nullopt;
    return value.toDouble();
}

// Keys are copied as integers; an empty one is stored as 0.
int keyOf(const db::DataSet &row, const char *field)
{
    // QVariant::toInt also gives 0 for text that is not a number or does not fit in an int.
    return row.value(QString::fromLatin1(field)).toInt();
}

} // namespace

// Only a reference to the transaction is kept, so the transaction must outlive this object.
Weighing::Weighing(db::Transaction &transaction, int userKey, QObject *parent)
    : QObject(parent)
    , m_transaction(transaction)
    , m_userKey(userKey)
    , m_config(std::make_unique<db::DataSet>(transaction))
    , m_records(std::make_unique<db::DataSet>(transaction))
    , m_temp(std::make_unique<db::DataSet>(transaction))
{
    // The station row gets select, refresh and modify statements but no insert or delete, so this
    // class can only read and change the existing row.
    m_config->setSelectSql(StationStatements::configSelect());
    m_config->setRefreshSql(StationStatements::configRefresh());
    m_config->setModifySql(StationStatements::configModify());
    // Runs before every post of the station row, so each save carries the current user's key.
    m_config->addBeforePost([this] { m_config->setValue(QStringLiteral("SYS01_KEY"), m_userKey); });
    // Committing with retain makes the saved choices visible to other stations without closing the
    // data sets that are reading.
    connect(m_config.get(), &db::DataSet::afterPost, this, [this] { m_transaction.commitRetaining(); });

    m_records->setSelectSql(StationStatements::recordsSelect());
    m_records->setRefreshSql(StationStatements::recordsRefresh());
    m_records->setInsertSql(StationStatements::recordsInsert());
    m_records->setModifySql(StationStatements::recordsModify());
    m_records->setDeleteSql(StationStatements::recordsDelete());
    // The key is drawn from the generator when a record is appended, so firstWeighing can read it
    // back after the post.
    m_records->setGenerator(QStringLiteral("MAL02_KEY"), QStringLiteral("MAL02_KEY"),
                            db::DataSet::GeneratorTiming::OnNewRecord);
    // The records follow the station row as their master.
    m_records->setMaster(m_config.get());
    connect(m_records.get(), &db::DataSet::afterPost, this, [this] { m_transaction.commitRetaining(); });

    // The scratch set is used only by standardTare, which sets its parameter and reopens it on
    // each call.
    m_temp->setSelectSql(StationStatements::standardTare());
}

Weighing::~Weighing()
{
    // The members are then destroyed in reverse order of declaration: scratch set, records,
    // station row.
    m_records->setMaster(nullptr);
}

void Weighing::openStation(const QString &configNo)
{
    // Closing the station row closes its records too.
    const bool recordsOpen = m_records->isActive();
    m_config->close();
    // The text is trimmed and converted to an integer: " 12 " opens station 12, while text that is
    // not a number, such as "A1", becomes 0.
    m_config->setParameter(QStringLiteral("GEN02_KEY"), configNo.trimmed().toLongLong());
    m_config->open();
    // Records that were closed before stay closed, and records the master link has already
    // reopened are not opened a second time.
    if (recordsOpen && !m_records->isActive())
        m_records->open();
}

void Weighing::openRecords(const QString &condition)
{
    m_records->close();
    const QString where = condition.trimmed();
    // The select text is set again on every call, so an empty or blank condition brings back the
    // unfiltered statement instead of keeping the previous one.
    m_records->setSelectSql(where.isEmpty()
                                ? StationStatements::recordsSelect()
                                : core::sql::SetWhereInSQL(StationStatements::recordsSelect(), where, false));
    m_records->open();
}

std::optional<double> Weighing::standardTare(const QVariant &vehicleKey)
{
    // The set is closed before the parameter changes and closed again after the read, so it holds
    // no rows between calls.
    m_temp->close();
    m_temp->setParameter(QStringLiteral("GEN03_KEY"), vehicleKey);
    m_temp->open();
    std::optional<double> tare;
    // No vehicle row, or a null tare on that row, gives no value.
    if (!m_temp->isEmpty())
        tare = optionalNumber(m_temp->value(QStringLiteral("GEN03_STD_TARA")));
    m_temp->close();
    return tare;
}

std::optional<double> Weighing::reopenedCardTare()
{
    // The row's re-read after a save does not bring the standard tare; reopening does.
    m_config->close();
    // This reopen also closes the records, so the caller must bring them back; secondWeighing does
    // this through returnTo.
    m_config->open();
    if (m_config->isEmpty())
        return std::nullopt;
    return optionalNumber(m_config->value(QStringLiteral("GEN03_STD_TARA")));
}

void Weighing::returnTo(qint64 key)
{
    // locate is skipped when the wanted record is already current. Callers compare the current key
    // afterwards, because a record that no longer exists leaves another row current.
    if (!m_records->isActive())
        m_records->open();
    if (m_records->isEmpty() || m_records->value(QStringLiteral("MAL02_KEY")).toLongLong() != key)
        m_records->locate(QStringLiteral("MAL02_KEY"), key);
}

Weighing::Result Weighing::firstWeighing(const core::weighing::WeightReading &weight)
{
    using namespace core::weighing;
    const db::DataSet &row = *m_config;
    // Without an open, non-empty station row, the rules get empty choices and no tare, and the
    // verdict is theirs to give.
    const bool hasRow = m_config->isActive() && !m_config->isEmpty();
    const std::optional<double> tare = hasRow ? standardTare(row.value(QStringLiteral("GEN03_KEY"))) : std::nullopt;
    StationChoices choices;
    if (hasRow) {
        choices.SQL01_REPORT_NAME = row.value(QStringLiteral("SQL01_REPORT_NAME")).toString();
        choices.GEN03_CAR_NO = row.value(QStringLiteral("GEN03_CAR_NO")).toString();
        choices.GEN04_NAME = row.value(QStringLiteral("GEN04_NAME")).toString();
        choices.GEN05_NAME = row.value(QStringLiteral("GEN05_NAME")).toString();
        choices.CAR01_KEY1 = row.value(QStringLiteral("CAR01_KEY1")).toString();
        choices.CAR02_KEY = row.value(QStringLiteral("CAR02_KEY")).toString();
    }
    // The current time is passed in, so the creation date and time come from this call.
    const FirstWeighing first = core::weighing::firstWeighing(choices, tare, weight, QDateTime::currentDateTime());
    if (first.refused())
        return {Outcome::Refused, first.refusal, 0};

    db::DataSet &io = *m_records;
    // Appending draws the new MAL02_KEY from the generator.
    io.append();
    io.setValue(QStringLiteral("MAL02_WEIGHING1"), first.MAL02_WEIGHING1);
    // The ten keys are copied from the station row, and any empty key is written as 0.
    for (const char *key : {"MAL01_KEY", "CAR01_KEY", "CAR02_KEY", "CAR01_KEY1", "CAR02_KEY1", "GEN02_KEY", "GEN03_KEY",
                            "GEN04_KEY", "GEN05_KEY", "SQL01_KEY"})
        io.setValue(QString::fromLatin1(key), keyOf(row, key));
    io.setValue(QStringLiteral("SYS01_KEY"), m_userKey);
    io.setValue(QStringLiteral("MAL02_IO"), first.MAL02_IO);
    io.setValue(QStringLiteral("MAL02_ISPRINT"), first.MAL02_ISPRINT);
    io.setValue(QStringLiteral("MAL02_CR_DATE"), first.MAL02_CR_DATE);
    io.setValue(QStringLiteral("MAL02_CR_TIME"), first.MAL02_CR_TIME);
    // Posting triggers commitRetaining, so the new record is visible before the key is returned.
    io.post();
    return {Outcome::Saved, std::nullopt, io.value(QStringLiteral("MAL02_KEY")).toLongLong()};
}

Weighing::Result Weighing::secondWeighing(const core::weighing::WeightReading &weight)
{
    using namespace core::weighing;
    db::DataSet &io = *m_records;
    std::optional<OpenRecord> record;
    qint64 key = 0;
    // With no current record, the rules get no record and the returned key stays 0.
    if (io.isActive() && !io.isEmpty()) {
        key = io.value(QStringLiteral("MAL02_KEY")).toLongLong();
        record = OpenRecord{optionalNumber(io.value(QStringLiteral("MAL02_WEIGHING1"))),
                            optionalNumber(io.value(QStringLiteral("MAL02_BRUT_WEIGHT"))),
                            io.value(QStringLiteral("MAL02_CR_DATE")).toDate(),
                            io.value(QStringLiteral("MAL02_CR_TIME")).toTime()};
    }
    // The rules get a callback rather than a value, so the station row is reopened only if they
    // ask for the tare.
    const SecondWeighing second = core::weighing::secondWeighing(
        record, weight, [this] { return reopenedCardTare(); }, QDateTime::currentDateTime());
    // A refusal returns the current record's key, or 0 when there is none, and writes nothing.
    if (second.refused())
        return {Outcome::Refused, second.refusal, key};

    // Reopening the station row reads the records again.
    returnTo(key);
    // Re-reads the current row so it shows the other station's values, then finds the record again
    // before reporting.
    const auto elsewhere = [&] {
        io.refresh();
        returnTo(key);
        return Result{Outcome::CompletedElsewhere, WeighingWarning{kCompletedElsewhere, kIncorectOptionMs}, key};
    };
    // The record is treated as completed elsewhere if it is no longer current or its gross weight
    // already holds a value. For example, record 57 weighed first here and completed at another
    // station with gross 12400 comes back with that gross set, and nothing is overwritten.
    if (io.value(QStringLiteral("MAL02_KEY")).toLongLong() != key ||
        io.value(QStringLiteral("MAL02_BRUT_WEIGHT")).isValid())
        return elsewhere();

    io.edit();
    io.setValue(QStringLiteral("MAL02_WEIGHING2"), second.MAL02_WEIGHING2);
    io.setValue(QStringLiteral("MAL02_BRUT_WEIGHT"), second.MAL02_BRUT_WEIGHT);
    io.setValue(QStringLiteral("MAL02_TARA"), second.MAL02_TARA);
    io.setValue(QStringLiteral("MAL02_IO"), second.MAL02_IO);
    io.setValue(QStringLiteral("MAL02_BRUT_WEIGHT_DATE"), second.MAL02_BRUT_WEIGHT_DATE);
    io.setValue(QStringLiteral("MAL02_BRUT_WEIGHT_TIME"), second.MAL02_BRUT_WEIGHT_TIME);
    io.setValue(QStringLiteral("MAL02_TARA_DATE"), second.MAL02_TARA_DATE);
    io.setValue(QStringLiteral("MAL02_TARA_TIME"), second.MAL02_TARA_TIME);
    try {
        // On a lock or update conflict the edit is cancelled and reported as completed elsewhere;
        // any other error propagates without a cancel.
        io.post();
    } catch (const db::Error &error) {
        if (!isUpdateConflict(error))
            throw;
        io.cancel();
        return elsewhere();
    }
    // A post that changed no row is handled the same way as a conflict.
    if (io.rowsAffected() == 0)
        return elsewhere();
    return {Outcome::Saved, std::nullopt, key};
}

Weighing::PrintOutcome Weighing::printTicket(report::TDirektPrintForm &form, int mode)
{
    db::DataSet &io = *m_records;
    // Without an open record there is nothing to show, and the report form is not called.
    if (!io.isActive() || io.isEmpty())
        return PrintOutcome::NoRecord;
    const qint64 key = io.value(QStringLiteral("MAL02_KEY")).toLongLong();
    // Narrows the report to this one record: key 57 gives "MAL02_IO_RECORDS.MAL02_KEY=57".
    const QString filter = QStringLiteral("MAL02_IO_RECORDS.MAL02_KEY=") + QString::number(key);
    // The report is picked within the ticket group by the record's own SQL01_KEY.
    const QString reportKey = io.value(QStringLiteral("SQL01_KEY")).toString();
    const report::TDirektPrintForm::Shown shown = form.DirectShowReport(kTicketGroup, reportKey, mode, filter);
    // Any other answer from the report form, such as a cancel, leaves the record unmarked.
    if (shown != report::TDirektPrintForm::Shown::Preview && shown != report::TDirektPrintForm::Shown::Printed)
        return PrintOutcome::NothingShown;
    // The record is found again before editing, so the mark is written to the ticket's record even
    // if showing the report moved the cursor.
    returnTo(key);
    io.edit();
    io.setValue(QStringLiteral("MAL02_ISPRINT"), QStringLiteral("E"));
    io.post();
    // The modify statement matched no row, so the records are read again instead of being marked.
    if (io.rowsAffected() == 0) {
        io.refresh();
        returnTo(key);
        return PrintOutcome::ChangedElsewhere;
    }
    // Posting triggered commitRetaining, and the record is found again after it.
    returnTo(key);
    return PrintOutcome::MarkedPrinted;
}

} // namespace station
