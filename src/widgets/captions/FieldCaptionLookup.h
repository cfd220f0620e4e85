#pragma once

#include <QString>

#include <memory>
#include <optional>

namespace db {
class Statement;
class Transaction;
} // namespace db

namespace widgets {

// Looks a caption up in the field caption dictionary by its exact text. The key is a
// bound parameter, so no caption can change the statement; of several rows the first
// that the database returns wins.
class FieldCaptionLookup
{
public:
    explicit FieldCaptionLookup(db::Transaction &transaction);
    ~FieldCaptionLookup();

    // The shown text of the first row, or nothing when the dictionary has no such row.
    std::optional<QString> display(const QString &fieldName);

private:
    std::unique_ptr<db::Statement> m_statement;
};

} // namespace widgets
