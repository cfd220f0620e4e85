#pragma once

#include <QString>

namespace core::calc {

// The value of a typed sum such as "1500+250*2" or "(14200-5200)/2": numbers with "." or
// "," as decimal mark, + - * /, unary minus and parentheses. ok is false for anything else
// and for a division by zero.
double evaluateArithmetic(const QString &text, bool *ok);

} // namespace core::calc
