#pragma once

#include <QString>

namespace report {

// A function that a window offers to templates, as the designer lists it.
struct ScriptFunction
{
    QString name;
    QString declaration;
    QString category;
    QString description;
    // Offered to templates but answered with null.
    bool declaredOnly = false;

    // "Function GFL(FldName:String):String" -> "GFL"; "Procedure CommitRetaining" -> "CommitRetaining".
    static QString nameOfDeclaration(const QString &declaration);

    bool operator==(const ScriptFunction &) const = default;
};

} // namespace report
