// Feeds arbitrary bytes, plain or gzip, to the template loader. Every input must load or be
// refused with a ReportError; a loaded template must write back to text that loads to the
// same text, and its display formats must format a number and a date.
#include "report/ReportError.h"
#include "report/TemplateJson.h"
#include "report/TemplateStorage.h"

#include <QDateTime>

#include <cstddef>
#include <cstdint>

namespace {

void check(bool condition)
{
    if (!condition)
        __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    report::ReportTemplate tmpl;
    try {
        tmpl = report::TemplateStorage::load(bytes);
    } catch (const report::ReportError &) {
        return 0;
    }
    const QByteArray text = report::TemplateJson::write(tmpl);
    check(report::TemplateJson::write(report::TemplateJson::read(text)) == text);
    check(report::TemplateStorage::load(report::TemplateStorage::save(tmpl)) == report::TemplateJson::read(text));
    for (const report::Band &band : tmpl.bands) {
        for (const report::ReportObject &obj : band.objects) {
            obj.displayFormat.format(-1234567.891);
            obj.displayFormat.format(QDateTime(QDate(2026, 1, 31), QTime(23, 59)));
        }
    }
    return 0;
}
