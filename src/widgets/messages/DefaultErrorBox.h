#pragma once

#include <exception>

class QWidget;

namespace widgets {

// The error box for a failure that reached an event handler: the whole message, then
// the program goes on.
void ShowDefaultError(const std::exception &error, QWidget *parent = nullptr);

} // namespace widgets
