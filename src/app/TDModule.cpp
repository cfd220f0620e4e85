#include "app/TDModule.h"

#include "app/TServerForm.h"
#include "app/TerminationSignals.h"
#include "core/params/ParamsFile.h"
#include "db/Error.h"
#include "widgets/FieldTypeImages.h"
#include "widgets/messages/MessageWindows.h"

#include <QDir>
#include <QFile>
#include <QPlainTextEdit>

namespace app {

TDModule::TDModule(const QString &paramsFolder, Start start, QObject *parent)
    : context::AppContext(parent)
    , m_paramsFolder(paramsFolder)
{
    DataModuleCreate(start);
}

void TDModule::DataModuleCreate(Start start)
{
    beginOpen();
    // Drawn while the engine attaches.
    TipImageList = widgets::FieldTypeImages::make();
    if (start == Start::Connected)
        endOpen();
}

QString TDModule::paramsFileName() const
{
    return QDir(m_paramsFolder).filePath(QString::fromLatin1(core::params::ParamsFile::kFileName));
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
    setConnection(params());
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
