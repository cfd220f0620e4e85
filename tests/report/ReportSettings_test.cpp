/*
 * Checks that report settings persist through QSettings and steer what the designer produces: the
 * paper of a new template, whether saved bytes are compressed, and whether files are encrypted
 * behind a password. Every test starts and ends with the settings store emptied, so load() sees
 * only what that test saved. The designer checks send saved bytes to a handler or a file and read
 * them back raw to judge their form.
 */
#include "SampleTemplates.h"

#include "report/ReportDesigner.h"
#include "report/ReportError.h"
#include "report/ReportSettings.h"
#include "report/ReportSettingsDialog.h"
#include "report/TemplateCipher.h"
#include "report/TemplateStorage.h"

#include <QCheckBox>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace report;

namespace {

class ReportSettingsTest : public ::testing::Test
{
protected:
    // Both hooks clear the whole store under this organisation scope, so values left by another
    // test or an earlier run cannot leak into the defaults checked here.
    void SetUp() override { QSettings(QStringLiteral("DOZA"), QString()).clear(); }
    void TearDown() override { QSettings(QStringLiteral("DOZA"), QString()).clear(); }

    // If the file cannot be opened the expectation records it and readAll gives an empty array, so
    // the following startsWith checks fail instead of reading garbage.
    static QByteArray bytesOf(const QString &path)
    {
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return file.readAll();
    }
};

} // namespace

TEST_F(ReportSettingsTest, DefaultsAreA4TenMillimetresAndCompressedFiles)
{
    const ReportSettings settings = ReportSettings::load();
    EXPECT_EQ(settings.newTemplatePage, PageSettings{});
    EXPECT_EQ(settings.newTemplatePage.pageSizeMm(), QSizeF(210, 297));
    EXPECT_DOUBLE_EQ(settings.newTemplatePage.topMarginMm, 10);
    EXPECT_TRUE(settings.compressFiles);
    EXPECT_FALSE(settings.encryptFiles);
}

TEST_F(ReportSettingsTest, SavedSettingsShapeNewTemplatesAndStoredForms)
{
    ReportSettings changed;
    changed.newTemplatePage.paperWidthMm = 215.9;
    changed.newTemplatePage.paperHeightMm = 279.4;
    changed.newTemplatePage.orientation = PageSettings::Orientation::Landscape;
    changed.newTemplatePage.leftMarginMm = 15;
    changed.compressFiles = false;
    // A save followed by a load must give back an equal value, and newTemplate() must take its
    // page from that same store.
    changed.save();
    EXPECT_EQ(ReportSettings::load(), changed);
    EXPECT_EQ(ReportDesigner::newTemplate().page, changed.newTemplatePage);

    ReportDesigner designer;
    designer.setTemplate(test::listTemplate());
    QByteArray stored;
    designer.setSaveHandler([&stored](const QByteArray &bytes, const ReportTemplate &) { stored = bytes; });
    // With compressFiles off, both paths, the save handler and saveAs, must produce bytes that
    // begin with an opening brace.
    designer.save();
    EXPECT_TRUE(stored.startsWith('{'));
    QTemporaryDir dir;
    designer.saveAs(dir.filePath(QStringLiteral("plain.fr4")));
    EXPECT_TRUE(bytesOf(dir.filePath(QStringLiteral("plain.fr4"))).startsWith('{'));

    // Values a hand-edited store could hold fall back to their defaults, one by one.
    const struct
    {
        const char *key;
        QVariant value;
    } damaged[] = {{"Designer/PaperWidth", -3},
                   {"Designer/PaperWidth", 4},
                   {"Designer/PaperWidth", "wide"},
                   {"Designer/LeftMargin", 99999}};
    // Each case restores the full saved settings before damaging one key, so only that key falls
    // back. For the three width cases the width returns to 210 while the left margin keeps its
    // saved 15; for the margin case the margin returns to 10 while the width keeps 215.9; the
    // height stays 279.4 throughout.
    for (const auto &c : damaged) {
        SCOPED_TRACE(c.key);
        changed.save();
        QSettings(QStringLiteral("DOZA"), QString()).setValue(QLatin1String(c.key), c.value);
        const PageSettings page = ReportSettings::load().newTemplatePage;
        const bool width = qstrcmp(c.key, "Designer/PaperWidth") == 0;
        EXPECT_DOUBLE_EQ(page.paperWidthMm, width ? 210 : 215.9);
        EXPECT_DOUBLE_EQ(page.leftMarginMm, width ? 15 : 10);
        EXPECT_DOUBLE_EQ(page.paperHeightMm, 279.4);
    }
}

TEST_F(ReportSettingsTest, EncryptedFilesNeedTheirPassword)
{
    ReportSettings settings;
    settings.encryptFiles = true;
    settings.save();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("secret.fr4"));
    ReportDesigner designer;
    designer.setTemplate(test::richTemplate());
    QString answer = QStringLiteral("s3cret pass");
    QStringList questions;
    // The prompt logs every question and returns whatever answer holds at call time, so changing
    // answer below steers the later opens and saves.
    designer.setPasswordPrompt([&](const QString &question) {
        questions << question;
        return answer;
    });
    designer.saveAs(path);
    const QByteArray file = bytesOf(path);
    // The file must be recognised as encrypted and show neither the password nor the template's
    // name text in clear.
    EXPECT_TRUE(TemplateCipher::isEncrypted(file));
    EXPECT_FALSE(file.contains("Kantar"));
    EXPECT_FALSE(file.contains("s3cret"));

    const struct
    {
        const char *name;
        QString password;
        QString error;
    } cases[] = {
        {"wrong password", QStringLiteral("guess"), QStringLiteral("The password is wrong or the file is damaged.")},
        {"no password", QString(), QStringLiteral("is encrypted; it needs its password.")},
    };
    // A failed open, with a wrong or an empty password, throws the matching message and leaves the
    // list template loaded just before it in place.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        answer = c.password;
        designer.setTemplate(test::listTemplate());
        try {
            designer.open(path);
            ADD_FAILURE() << "opened";
        } catch (const ReportError &e) {
            EXPECT_TRUE(e.message().contains(c.error)) << e.message().toStdString();
        }
        EXPECT_EQ(designer.currentTemplate(), test::listTemplate());
    }
    answer = QStringLiteral("s3cret pass");
    designer.open(path);
    EXPECT_EQ(designer.currentTemplate(), test::richTemplate());

    // A changed byte is found out, not read as another template.
    QByteArray damaged = file;
    // Flipping the lowest bit of one byte near the end must make decrypt throw even with the right
    // password.
    damaged[damaged.size() - 5] = static_cast<char>(damaged.at(damaged.size() - 5) ^ 1);
    EXPECT_THROW(TemplateCipher::decrypt(damaged, answer), ReportError);
    // Without a password nothing is written.
    answer.clear();
    EXPECT_THROW(designer.saveAs(dir.filePath(QStringLiteral("none.fr4"))), ReportError);
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("none.fr4"))));
    // Five prompts in all: the first saveAs, the two failed opens, the good open and the refused
    // saveAs; the direct decrypt call never goes through the prompt.
    EXPECT_EQ(questions.size(), 5);
}

TEST_F(ReportSettingsTest, DialogShowsAndReturnsTheSettings)
{
    ReportSettings settings;
    settings.encryptFiles = true;
    // settings() first returns the values passed in, then follows the check boxes, which are
    // looked up by object name.
    ReportSettingsDialog dialog(settings);
    EXPECT_EQ(dialog.settings(), settings);
    dialog.findChild<QCheckBox *>(QStringLiteral("compressFiles"))->setChecked(false);
    dialog.findChild<QCheckBox *>(QStringLiteral("encryptFiles"))->setChecked(false);
    EXPECT_FALSE(dialog.settings().compressFiles);
    EXPECT_FALSE(dialog.settings().encryptFiles);
}
