#pragma once

#include <QList>
#include <QString>

namespace report {

// A text object's content cut into literal runs and the expressions written in [ ].
class BracketText
{
public:
    struct Segment
    {
        bool isExpression = false;
        QString text;
        bool operator==(const Segment &) const = default;
    };

    // Brackets and quotes inside an expression nest; throws ReportError on an unclosed [.
    static QList<Segment> split(const QString &text);
};

} // namespace report
