#include "app/TDModule.h"

#include "app/TServerForm.h"
#include "core/params/ParamsFile.h"
#include "db/Error.h"
#include "widgets/messages/MessageWindows.h"

#include <QDir>
#include <QFile>
#include <QPlainTextEdit>

namespace app {

TDModule::TDModule(const QString &paramsFolder, QObject *parent)
    : QObject(parent)
    , IBTransaction(IBDatabase, {QStringLiteral("read_committed"), QStringLiteral("rec_version"), QStringLiteral("nowait")})
    , UserIBQuery(IBTransaction)
    , m_paramsFolder(paramsFolder)
{
    UserIBQuery.setSelectSql(QStringLiteral("SELECT *  FROM SYS01_USERS\n"
                                            "WHERE SYS01_AKTIV<>'H'  OR SYS01_KULLANICI_TIPI='MASTER'\n"
                                            "ORDER BY SYS01_KULLANICI_ADI"));
    // Only the login writes here: a legacy plain password replaced by its hash.
    UserIBQuery.setModifySql(QStringLiteral("UPDATE SYS01_USERS SET SYS01_SIFRE = :SYS01_SIFRE "
                                            "WHERE SYS01_KEY = :OLD_SYS01_KEY"));
    DataModuleCreate();
}

void TDModule::DataModuleCreate()
{
    Open();
}

QString TDModule::paramsFileName() const
{
    return QDir(m_paramsFolder).filePath(QString::fromLatin1(core::params::ParamsFile::kFileName));
}

void TDModule::loadParams()
{
    const QString file = paramsFileName();
    bool fromFile = false;
    try {
        if (QFile::exists(file)) {
            ParamMemData = {};
            fromFile = true;
            ParamMemData = core::params::ParamsFile::load(file).value_or(core::params::ConnectionParams());
        } else {
            widgets::ShowWarningMsg(QDir::toNativeSeparators(file) + QStringLiteral(" Not Found."), 4000);
        }
        if (!fromFile)
            ParamMemData = core::params::ConnectionParams::builtIn();
    } catch (const std::exception &) {
        widgets::ShowWarningMsg(QStringLiteral("XParams.dat  Open Error."), 3000);
    }
}

void TDModule::Open()
{
    loadParams();
    IBDatabase.close();
    IBDatabase.setParams({QStringLiteral("user_name=") + ParamMemData.userName,
                          QStringLiteral("password=") + ParamMemData.password, QStringLiteral("lc_ctype=UNICODE_FSS")});
    // No server name: the embedded engine opens the file itself.
    IBDatabase.setDatabaseName(db::Database::connectionString(ParamMemData.serverName, ParamMemData.serverPath));
    try {
        IBDatabase.close();
        IBDatabase.open();
    } catch (const db::Error &error) {
        TServerForm form(*this);
        form.MSGMemo->setPlainText(error.message());
        form.exec();
    }
}

} // namespace app
