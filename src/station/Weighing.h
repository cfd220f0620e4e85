#pragma once

#include "core/weighing/WeighingWarning.h"
#include "core/weighing/WeightReading.h"

#include <QObject>
#include <QString>

#include <memory>
#include <optional>

namespace db {
class DataSet;
class Transaction;
} // namespace db

namespace report {
class TDirektPrintForm;
}

namespace station {

// The weighings of one station without a window: the station row, its records, the first
// and second weighing and the ticket. The station window drives it, and so does the soak
// tool, so both weigh the same way.
class Weighing : public QObject
{
    Q_OBJECT

public:
    enum class Outcome {
        Saved,
        // Nothing written; the warning says why.
        Refused,
        // The record was completed at another station first; nothing was overwritten and the
        // records were read again.
        CompletedElsewhere,
    };
    struct Result
    {
        Outcome outcome = Outcome::Refused;
        std::optional<core::weighing::WeighingWarning> warning;
        // The record weighed.
        qint64 key = 0;
    };

    // ChangedElsewhere: shown, but another station changed the record's gross meanwhile, so
    // the mark was not written and the records were read again.
    enum class PrintOutcome { MarkedPrinted, NothingShown, NoRecord, ChangedElsewhere };

    inline static const QString kCompletedElsewhere = QStringLiteral("Completed at another station meanwhile.");
    inline static const QString kTicketGroup = QStringLiteral("31");

    // userKey: the logged-in user's SYS01_KEY, stamped on the rows this class writes.
    Weighing(db::Transaction &transaction, int userKey, QObject *parent = nullptr);
    ~Weighing() override;

    db::DataSet &ConfigTanimQuery() { return *m_config; }
    db::DataSet &IOIBQuery() { return *m_records; }

    // The station row by the ConfigNo parameter's text.
    void openStation(const QString &configNo);
    // The records, narrowed by a condition that replaces the statement's WHERE (plain users);
    // an empty condition shows all.
    void openRecords(const QString &condition = QString());

    Result firstWeighing(const core::weighing::WeightReading &weight);
    // Completes the current record of the records.
    Result secondWeighing(const core::weighing::WeightReading &weight);

    // Shows the current record's ticket (mode of TDirektPrintForm) and marks the record
    // printed only when the ticket was shown or printed; the record stays current.
    PrintOutcome printTicket(report::TDirektPrintForm &form, int mode);

private:
    std::optional<double> standardTare(const QVariant &vehicleKey);
    std::optional<double> reopenedCardTare();
    void returnTo(qint64 key);

    db::Transaction &m_transaction;
    int m_userKey;
    std::unique_ptr<db::DataSet> m_config;
    std::unique_ptr<db::DataSet> m_records;
    std::unique_ptr<db::DataSet> m_temp;
};

} // namespace station
