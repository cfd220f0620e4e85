#pragma once

#include <QString>

namespace widgets {

// The timed warning. True only when the operator chose "OK"; false when the time ran out
// or on Esc. A duration of 0 waits for the operator.
bool ShowWarningMsg(const QString &text, int milliseconds);

// The yes/no question. True only for "Ok"; false for "Cancel" or Esc.
bool AskYesNoMsg(const QString &text);

} // namespace widgets
