/*
 * Builds the chooser of grantable menu entries from a preset: its caption, band, select statement,
 * key field, column widths and the two grouping columns. The key chooser base class does all the
 * work with these values.
 */
#include "users/TMenuChoForm.h"

namespace users {

namespace {

widgets::kit::KeyChooserPreset menuPreset()
{
    // Only rows whose SYS02_FOREVER and SYS02_MASTERICIN both hold 'H' are listed. The rows are
    // ordered by the same two columns they are grouped by, and each selected row is identified by
    // SYS02_KEY.
    return {.caption = QStringLiteral("Menu Erişim Formu 1.0"),
            .band = QStringLiteral("Menu Erişim"),
            .select = QStringLiteral("SELECT SYS02_ICERIK, SYS02_GRUP, SYS02_ALTGRUP, SYS02_KEY\n"
                                     "FROM SYS02_MENULER\n"
                                     "WHERE (SYS02_FOREVER='H'  AND SYS02_MASTERICIN  = 'H'   )\n"
                                     "ORDER BY SYS02_GRUP, SYS02_ALTGRUP, SYS02_ICERIK"),
            .key = QStringLiteral("SYS02_KEY"),
            .columns = {{QStringLiteral("SYS02_KEY"), 70},
                        {QStringLiteral("SYS02_GRUP"), 110},
                        {QStringLiteral("SYS02_ALTGRUP"), 110},
                        {QStringLiteral("SYS02_ICERIK"), 170}},
            .groupColumns = {QStringLiteral("SYS02_GRUP"), QStringLiteral("SYS02_ALTGRUP")},
            .ungroupedCaptions = {QStringLiteral("Menu1"), QStringLiteral("Menu2")}};
}

} // namespace

TMenuChoForm::TMenuChoForm(db::Transaction &transaction, QWidget *parent)
    : KeyChooser(transaction, menuPreset(), parent)
{
    setObjectName(QStringLiteral("TMenuChoForm"));
}

} // namespace users
