/*
 * Checks ConnectionParams::builtIn, the record for the local server, and the order its password
 * comes from: the password environment variable, then Database/AdminPassword in user settings,
 * then a factory default. Two scoped helpers keep tests apart. IsolatedSettings points user-scope
 * settings at a temporary folder and back at the standard config folder on destruction.
 * EnvironmentPassword sets or clears the variable and restores its earlier state.
 */
#include "core/params/ConnectionParams.h"

#include <gtest/gtest.h>

#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>

using core::params::ConnectionParams;

namespace {

// Points the user settings at an empty folder for the lifetime of a test.
class IsolatedSettings
{
public:
    IsolatedSettings() { QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_dir.path()); }
    ~IsolatedSettings()
    {
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                           QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation));
    }

private:
    QTemporaryDir m_dir;
};

class EnvironmentPassword
{
public:
    // m_had is recorded apart from m_old because qgetenv gives an empty array both for an unset
    // variable and for one set to nothing.
    explicit EnvironmentPassword(const QByteArray &value)
        : m_old(qgetenv("VELMOR_FB_PASSWORD"))
        , m_had(qEnvironmentVariableIsSet("VELMOR_FB_PASSWORD"))
    {
        // A null QByteArray means the case wants the variable unset; any other value, even an
        // empty one, is set.
        if (value.isNull())
            qunsetenv("VELMOR_FB_PASSWORD");
        else
            qputenv("VELMOR_FB_PASSWORD", value);
    }
    ~EnvironmentPassword()
    {
        if (m_had)
            qputenv("VELMOR_FB_PASSWORD", m_old);
        else
            qunsetenv("VELMOR_FB_PASSWORD");
    }

private:
    QByteArray m_old;
    bool m_had;
};

} // namespace

TEST(ConnectionParams, BuiltInRecordPointsAtTheLocalServer)
{
    const ConnectionParams p = ConnectionParams::builtIn();
    EXPECT_EQ(p.serverName, "localhost");
    EXPECT_EQ(p.serverPath, ConnectionParams::kDefaultServerPath);
    EXPECT_EQ(p.userName, "SYSDBA");
    EXPECT_TRUE(p.useEvent.isEmpty());
    EXPECT_FALSE(p.configNo.has_value());
}

TEST(ConnectionParams, BuiltInPasswordIsASetting)
{
    IsolatedSettings settings;
    struct Case
    {
        const char *name;
        QByteArray environment;
        QString setting;
        QString expected;
    };
    const std::vector<Case> cases = {
        {"factory default", QByteArray(), QString(), "masterkey"},
        {"settings value", QByteArray(), "fromSettings", "fromSettings"},
        {"environment wins", "fromEnv", "fromSettings", "fromEnv"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Declared inside the loop so each case restores the variable before the next case begins.
        EnvironmentPassword env(c.environment);
        {
            // The QSettings object lives in its own block so its change is written out when it is
            // destroyed, before builtIn reads the setting.
            QSettings s(QStringLiteral("Velmor"), QStringLiteral("Velmor"));
            if (c.setting.isNull())
                s.remove(QStringLiteral("Database/AdminPassword"));
            else
                s.setValue(QStringLiteral("Database/AdminPassword"), c.setting);
        }
        EXPECT_EQ(ConnectionParams::builtIn().password, c.expected);
    }
}
