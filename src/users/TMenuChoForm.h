#pragma once

#include "widgets/kit/KeyChooser.h"

namespace users {

// The menu entries a user may be granted: neither for everybody nor for masters only.
class TMenuChoForm : public widgets::kit::KeyChooser
{
    Q_OBJECT
public:
    explicit TMenuChoForm(db::Transaction &transaction, QWidget *parent = nullptr);
};

} // namespace users
