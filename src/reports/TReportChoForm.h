#pragma once

#include "widgets/kit/KeyChooser.h"

namespace reports {

// The report templates a user may be granted: every template of every group, except
// those kept for masters, by their own flag or their group's.
class TReportChoForm : public widgets::kit::KeyChooser
{
    Q_OBJECT
public:
    explicit TReportChoForm(db::Transaction &transaction, QWidget *parent = nullptr);
};

} // namespace reports
