#pragma once

#include "context/AppContext.h"

#include <QIcon>
#include <QList>

#include <future>

namespace app {

// The window half of the data module over the context every window shares: the settings
// window when connecting fails, and the field-type images.
class TDModule : public context::AppContext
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
    // Nothing may use IBDatabase, IBTransaction or UserIBQuery in between; keeping references
    // to them is safe.
    void beginOpen();
    void endOpen();
    // The end of the run: the shared transaction is committed (what the operator saw done
    // stays done) and the connection detached. Safe to call more than once.
    void finish();
    QString paramsFileName() const;
    QString databaseName() const { return IBDatabase.databaseName(); }

    // Field-type icons, 18 x 18: "A" 0, "N" 1, "D" 2, "O" 3, "T" 4.
    QList<QIcon> TipImageList;

private:
    void DataModuleCreate(Start start);
    void loadParams();

    QString m_paramsFolder;
    std::future<void> m_attach;
};

} // namespace app
