/*
 * Keeps one window's functions in registration order and routes every call through find, which
 * matches names case-insensitively. The single handler then receives the registered name in upper
 * case.
 */
#include "report/ScriptFunctionRegistry.h"

#include "report/ReportError.h"

namespace report {

void ScriptFunctionRegistry::add(const QString &declaration, const QString &category, const QString &description,
                                 bool declaredOnly)
{
    const QString name = ScriptFunction::nameOfDeclaration(declaration);
    if (name.isEmpty())
        throw ReportError(QStringLiteral("The declaration \"%1\" names no function").arg(declaration));
    // Duplicates are found case-insensitively, so adding "calc" after "Calc" throws.
    if (find(name))
        throw ReportError(QStringLiteral("The script function %1 is registered twice").arg(name));
    m_functions.append({name, declaration, category, description, declaredOnly});
}

// A linear scan; the returned pointer points into the list and may not survive a later add.
const ScriptFunction *ScriptFunctionRegistry::find(const QString &name) const
{
    for (const ScriptFunction &function : m_functions) {
        if (function.name.compare(name, Qt::CaseInsensitive) == 0)
            return &function;
    }
    return nullptr;
}

QHash<QString, QString> ScriptFunctionRegistry::spellings() const
{
    QHash<QString, QString> names;
    // The declaration pattern allows only ASCII letters, digits and underscore, and names are
    // unique ignoring case, so no two functions share an upper-case key.
    for (const ScriptFunction &function : m_functions)
        names.insert(function.name.toUpper(), function.name);
    return names;
}

QVariant ScriptFunctionRegistry::call(const QString &name, const QVariantList &arguments,
                                      const Evaluator &evaluate) const
{
    const ScriptFunction *function = find(name);
    if (!function)
        throw ReportError(QStringLiteral("The script function %1 is not registered").arg(name));
    if (function->declaredOnly || !m_handler)
        return {};
    // The handler always gets the registered spelling upper-cased, so a call to "calc" or "Calc"
    // arrives as "CALC".
    return m_handler(function->name.toUpper(), arguments, evaluate);
}

} // namespace report
