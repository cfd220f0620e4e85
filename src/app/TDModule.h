#pragma once

#include "core/params/ConnectionParams.h"
#include "db/DataSet.h"
#include "db/Database.h"
#include "db/Transaction.h"
#include "users/LoginFlags.h"

#include <QIcon>
#include <QList>
#include <QObject>

#include <future>

namespace app {

// The objects the whole program shares: the one connection and its one transaction, the
// connection parameter record, the user list whose current row is the logged-in user, and
// the login flags.
class TDModule : public QObject
{
    Q_OBJECT
public:
    enum class Start { Connected, ConnectingInBackground };

    // Reads the parameter file in paramsFolder and connects (Open); when connecting fails
    // the settings window is shown, and closing it ends the program. Connecting in the
    // background leaves the attach running on a worker thread until endOpen().
    explicit TDModule(const QString &paramsFolder, Start start = Start::Connected, QObject *parent = nullptr);

    void Open();
    // Open in two halves: the parameter file and its warnings, then the attach started on a
    // worker thread; endOpen() waits for it and shows the settings window if it failed.
    // Nothing may touch IBDatabase in between.
    void beginOpen();
    void endOpen();
    // The end of the run: the shared transaction is committed (what the operator saw done
    // stays done) and the connection detached. Safe to call more than once.
    void finish();
    QString paramsFileName() const;
    QString databaseName() const { return IBDatabase.databaseName(); }

    // The parameter record as the file keeps it, and back into ParamMemData.
    core::params::ConnectionParams params() const;
    void setParams(const core::params::ConnectionParams &params);

    db::Field ParamMemDataServerName() { return ParamMemData.field(0); }
    db::Field ParamMemDataServerPath() { return ParamMemData.field(1); }
    db::Field ParamMemDataUserName() { return ParamMemData.field(2); }
    db::Field ParamMemDataPassword() { return ParamMemData.field(3); }
    db::Field ParamMemDataEvet() { return ParamMemData.field(4); }
    db::Field ParamMemDataConfigNo() { return ParamMemData.field(5); }

    db::Database IBDatabase;
    db::Transaction IBTransaction;
    // One record: ServerName, ServerPath, UserName, Password, UseEvent, ConfigNo.
    db::DataSet ParamMemData;
    db::DataSet UserIBQuery;
    users::LoginFlags LoginFlags;
    // Field-type icons, 18 x 18: "A" 0, "N" 1, "D" 2, "O" 3, "T" 4.
    QList<QIcon> TipImageList;

private:
    void DataModuleCreate(Start start);
    void loadParams();

    QString m_paramsFolder;
    std::future<void> m_attach;
};

} // namespace app
