/*
 * Pulls the function name out of a declaration beginning with function or procedure, using one
 * case-insensitive expression compiled once.
 */
#include "report/ScriptFunction.h"

#include <QRegularExpression>

namespace report {

QString ScriptFunction::nameOfDeclaration(const QString &declaration)
{
    static const QRegularExpression kPattern(QStringLiteral(R"(^\s*(?:function|procedure)\s+([A-Za-z_][A-Za-z0-9_]*))"),
                                             QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = kPattern.match(declaration);
    // "  FUNCTION Calc(x)" gives "Calc"; text not starting that way gives a null string.
    return match.hasMatch() ? match.captured(1) : QString();
}

} // namespace report
