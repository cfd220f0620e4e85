/*
 * Reads and writes the designer's defaults for new template pages, and the file options, with
 * QSettings. The page values come from a table of keys paired with pointers to PageSettings
 * members, so load and save handle them all in one loop. On load, a member keeps its default
 * whenever the stored value is missing, not a number or out of range.
 */
#include "report/ReportSettings.h"

#include <QSettings>

namespace report {

namespace {

const QString kOrganisation = QStringLiteral("DOZA");

// minMm is the smallest value load accepts for that member.
struct PageKey
{
    const char *key;
    double PageSettings::*member;
    double minMm;
};

// Each key with the member it keeps; a value out of range falls back to the default.
const QList<PageKey> &pageKeys()
{
    // Paper sides need at least 10 mm; margins may be 0.
    static const QList<PageKey> kKeys{
        {"Designer/PaperWidth", &PageSettings::paperWidthMm, 10},
        {"Designer/PaperHeight", &PageSettings::paperHeightMm, 10},
        {"Designer/LeftMargin", &PageSettings::leftMarginMm, 0},
        {"Designer/TopMargin", &PageSettings::topMarginMm, 0},
        {"Designer/RightMargin", &PageSettings::rightMarginMm, 0},
        {"Designer/BottomMargin", &PageSettings::bottomMarginMm, 0},
    };
    return kKeys;
}

// Largest value load accepts for any page member.
constexpr double kMaxMm = 5000;

} // namespace

ReportSettings ReportSettings::load()
{
    // An empty application name keeps these settings under the organisation alone.
    const QSettings settings(kOrganisation, QString());
    ReportSettings loaded;
    for (const auto &[key, member, minMm] : pageKeys()) {
        bool ok = false;
        // A missing key or a value that is not a number leaves ok false, so the default stays.
        const double value = settings.value(QLatin1String(key)).toDouble(&ok);
        if (ok && value >= minMm && value <= kMaxMm)
            loaded.newTemplatePage.*member = value;
    }
    // A missing key reads as false, so pages stay in their default orientation.
    if (settings.value(QStringLiteral("Designer/Landscape")).toBool())
        loaded.newTemplatePage.orientation = PageSettings::Orientation::Landscape;
    // Compression is on and encryption off when nothing is stored.
    loaded.compressFiles = settings.value(QStringLiteral("Files/Compress"), true).toBool();
    loaded.encryptFiles = settings.value(QStringLiteral("Files/Encrypt"), false).toBool();
    return loaded;
}

void ReportSettings::save() const
{
    QSettings settings(kOrganisation, QString());
    // Every page member is written back, including values that were defaults when loaded.
    for (const auto &[key, member, minMm] : pageKeys())
        settings.setValue(QLatin1String(key), newTemplatePage.*member);
    settings.setValue(QStringLiteral("Designer/Landscape"),
                      newTemplatePage.orientation == PageSettings::Orientation::Landscape);
    settings.setValue(QStringLiteral("Files/Compress"), compressFiles);
    settings.setValue(QStringLiteral("Files/Encrypt"), encryptFiles);
}

} // namespace report
