#include "widgets/captions/FieldCaptionLookup.h"

#include "db/Statement.h"

namespace widgets {

namespace {
// Cast so that a key longer than the column still compares (and finds nothing) instead of
// failing the bind.
const char *const kLookupSql = "SELECT  SQL03_FLD_NAME,SQL03_FLD_DISPLAY FROM SQL03_WIZARDFIELDS WHERE  "
                               "SQL03_FLD_NAME = CAST(:FLD_NAME AS VARCHAR(8191))";
} // namespace

FieldCaptionLookup::FieldCaptionLookup(db::Transaction &transaction)
    : m_statement(std::make_unique<db::Statement>(transaction, QString::fromLatin1(kLookupSql)))
{}

FieldCaptionLookup::~FieldCaptionLookup() = default;

std::optional<QString> FieldCaptionLookup::display(const QString &fieldName)
{
    m_statement->setParameter(QStringLiteral("FLD_NAME"), fieldName);
    m_statement->execute();
    std::optional<QString> result;
    if (m_statement->fetch())
        result = m_statement->value(1).toString();
    m_statement->close();
    return result;
}

} // namespace widgets
