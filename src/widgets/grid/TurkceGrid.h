#pragma once

#include <QList>
#include <QPair>
#include <QString>

namespace widgets {

// The operators' wording of the grid's texts: replaces them once for the whole run.
void TurkceGrid();

// The replacements in the order they are made: grid text key, text shown instead.
const QList<QPair<QString, QString>> &turkceGridTexts();

} // namespace widgets
