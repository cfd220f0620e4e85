// The floor under velmor's start: an empty window shown while, on a thread, the engine
// attaches to the database of the parameter file and reads the user list; ends once both are
// done. Nothing of velmor's windows, only what any start to a login must do.
#include "MainReached.h"
#include "core/params/ParamsFile.h"
#include "db/DataSet.h"
#include "db/Database.h"
#include "db/Transaction.h"

#include <QApplication>
#include <QDir>
#include <QTimer>
#include <QWidget>

#include <cstdlib>
#include <future>

int main(int argc, char *argv[])
{
    reportMainReached();
    QApplication application(argc, argv);
    if (argc < 2)
        return 2;
    const auto params = core::params::ParamsFile::load(
        QDir(QString::fromLocal8Bit(argv[1])).filePath(QString::fromLatin1(core::params::ParamsFile::kFileName)));
    if (!params)
        return 3;
    db::Database database(db::Database::connectionString(params->serverName, params->serverPath),
                          {QStringLiteral("user_name=") + params->userName,
                           QStringLiteral("password=") + params->password, QStringLiteral("lc_ctype=UNICODE_FSS")});
    db::Transaction transaction(database);
    db::DataSet users(transaction);
    users.setSelectSql(QStringLiteral("SELECT *  FROM SYS01_USERS\nWHERE SYS01_AKTIV<>'H'  OR "
                                      "SYS01_KULLANICI_TIPI='MASTER'\nORDER BY SYS01_KULLANICI_ADI"));
    auto attach = std::async(std::launch::async, [&] {
        database.open();
        users.open();
        users.fetchAll();
    });
    QWidget window;
    window.resize(1024, 700);
    window.show();
    QTimer::singleShot(0, [&attach, &users] {
        attach.get();
        std::_Exit(users.recordCount() > 0 ? 0 : 4);
    });
    return application.exec();
}
