#include "app/TDModule.h"

#include "app/FieldTypeImages.h"
#include "app/TServerForm.h"
#include "app/TerminationSignals.h"
#include "core/params/ParamsFile.h"
#include "db/Error.h"
#include "widgets/messages/MessageWindows.h"

#include <QDir>
#include <QFile>
#include <QPlainTextEdit>

namespace app {

TDModule::TDModule(const QString &paramsFolder, Start start, QObject *parent)
    : QObject(parent)
    , IBTransaction(IBDatabase,
                    {QStringLiteral("read_committed"), QStringLiteral("rec_version"), QStringLiteral("nowait")})
    , UserIBQuery(IBTransaction)
    , m_paramsFolder(paramsFolder)
{
    using core::params::ConnectionParams;
    ParamMemData.addField(QStringLiteral("ServerName"), db::ColumnType::Text, ConnectionParams::kServerNameWidth);
    ParamMemData.addField(QStringLiteral("ServerPath"), db::ColumnType::Text, ConnectionParams::kServerPathWidth);
    ParamMemData.addField(QStringLiteral("UserName"), db::ColumnType::Text, ConnectionParams::kUserNameWidth);
    ParamMemData.addField(QStringLiteral("Password"), db::ColumnType::Text, ConnectionParams::kPasswordWidth);
    ParamMemData.addField(QStringLiteral("UseEvent"), db::ColumnType::Text, ConnectionParams::kUseEventWidth);
    ParamMemData.addField(QStringLiteral("ConfigNo"), db::ColumnType::Integer);
    UserIBQuery.setSelectSql(QStringLiteral("SELECT *  FROM SYS01_USERS\n"
                                            "WHERE SYS01_AKTIV<>'H'  OR SYS01_KULLANICI_TIPI='MASTER'\n"
                                            "ORDER BY SYS01_KULLANICI_ADI"));
    // Only the login writes here: a legacy plain password replaced by its hash.
    UserIBQuery.setModifySql(QStringLiteral("UPDATE SYS01_USERS SET SYS01_SIFRE = :SYS01_SIFRE "
                                            "WHERE SYS01_KEY = :OLD_SYS01_KEY"));
    DataModuleCreate(start);
}

void TDModule::DataModuleCreate(Start start)
{
    beginOpen();
    // Drawn while the engine attaches.
    TipImageList = FieldTypeImages::make();
    if (start == Start::Connected)
        endOpen();
}

QString TDModule::paramsFileName() const
{
    return QDir(m_paramsFolder).filePath(QString::fromLatin1(core::params::ParamsFile::kFileName));
}

core::params::ConnectionParams TDModule::params() const
{
    core::params::ConnectionParams params;
    if (ParamMemData.recNo() < 0 && !ParamMemData.isEditing())
        return params;
    params.serverName = ParamMemData.value(0).toString();
    params.serverPath = ParamMemData.value(1).toString();
    params.userName = ParamMemData.value(2).toString();
    params.password = ParamMemData.value(3).toString();
    params.useEvent = ParamMemData.value(4).toString();
    if (const QVariant configNo = ParamMemData.value(5); configNo.isValid())
        params.configNo = configNo.toInt();
    return params;
}

void TDModule::setParams(const core::params::ConnectionParams &params)
{
    ParamMemData.open();
    ParamMemData.append();
    const QString texts[] = {params.serverName, params.serverPath, params.userName, params.password, params.useEvent};
    for (int field = 0; field < 5; ++field)
        ParamMemData.setValue(field, texts[field].isEmpty() ? QVariant() : QVariant(texts[field]));
    ParamMemData.setValue(5, params.configNo ? QVariant(*params.configNo) : QVariant());
    ParamMemData.post();
}

void TDModule::loadParams()
{
    const QString file = paramsFileName();
    try {
        if (QFile::exists(file)) {
            ParamMemData.open();
            if (const auto loaded = core::params::ParamsFile::load(file))
                setParams(*loaded);
        } else {
            widgets::ShowWarningMsg(QDir::toNativeSeparators(file) + QStringLiteral(" Not Found."), 4000);
            setParams(core::params::ConnectionParams::builtIn());
        }
    } catch (const std::exception &) {
        widgets::ShowWarningMsg(QStringLiteral("XParams.dat  Open Error."), 3000);
    }
}

void TDModule::finish()
{
    if (m_attach.valid())
        m_attach.wait();
    UserIBQuery.close();
    try {
        IBTransaction.commit();
    } catch (const std::exception &) {
        // A commit the server refuses leaves nothing to keep; the detach must still happen.
        try {
            IBTransaction.rollback();
        } catch (const std::exception &) {}
    }
    try {
        IBDatabase.close();
    } catch (const std::exception &) {}
}

void TDModule::Open()
{
    beginOpen();
    endOpen();
}

void TDModule::beginOpen()
{
    loadParams();
    IBDatabase.close();
    const core::params::ConnectionParams record = params();
    IBDatabase.setParams({QStringLiteral("user_name=") + record.userName, QStringLiteral("password=") + record.password,
                          QStringLiteral("lc_ctype=UNICODE_FSS")});
    // No server name: the embedded engine opens the file itself.
    IBDatabase.setDatabaseName(db::Database::connectionString(record.serverName, record.serverPath));
    IBDatabase.close();
    m_attach = std::async(std::launch::async, [this] {
        IBDatabase.open();
        // The login shows this list first; reading it here takes its statement's preparation
        // off the way to the login. A failure is left for the login to meet and report.
        try {
            UserIBQuery.open();
            UserIBQuery.fetchAll();
        } catch (const std::exception &) {
            UserIBQuery.close();
        }
    });
}

void TDModule::endOpen()
{
    if (!m_attach.valid())
        return;
    try {
        m_attach.get();
        TerminationSignals::reclaim();
    } catch (const db::Error &error) {
        TerminationSignals::reclaim();
        TServerForm form(*this);
        form.MSGMemo->setPlainText(error.message());
        form.exec();
    }
}

} // namespace app
