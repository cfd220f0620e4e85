/*
 * Checks where connectTimeoutSeconds takes its value: the timeout environment variable first, then
 * Database/ConnectTimeout in user settings, then 15. Environment values below 1 become 1, and a
 * value that is not a number falls back to the setting, so "soon" gives 40.
 */
#include "core/params/ConnectTimeout.h"

#include <gtest/gtest.h>

#include <QSettings>
#include <QTemporaryDir>

namespace {

TEST(ConnectTimeout, EnvironmentThenSettingThenDefault)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // User settings are redirected into the temporary folder so the real settings are neither read
    // nor changed.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir.path());
    qunsetenv("VELMOR_CONNECT_TIMEOUT");
    EXPECT_EQ(core::params::connectTimeoutSeconds(), 15);
    {
        QSettings settings(QStringLiteral("Velmor"), QStringLiteral("Velmor"));
        settings.setValue(QStringLiteral("Database/ConnectTimeout"), 40);
    }
    EXPECT_EQ(core::params::connectTimeoutSeconds(), 40);
    const struct
    {
        const char *environment;
        int expected;
    } cases[] = {{"3", 3}, {"0", 1}, {"-5", 1}, {"soon", 40}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.environment);
        qputenv("VELMOR_CONNECT_TIMEOUT", c.environment);
        EXPECT_EQ(core::params::connectTimeoutSeconds(), c.expected);
    }
    // Clearing the variable keeps it from reaching later tests in the same process.
    qunsetenv("VELMOR_CONNECT_TIMEOUT");
}

} // namespace
