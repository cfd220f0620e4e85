#pragma once

#include <QVariant>

class QWidget;

namespace context {
class AppContext;
}

namespace masterdata {

// A master-data window shown modally over the caller (the station's new-entry buttons):
// the key of the row the operator posted as new, null when none was.
QVariant addCompany(context::AppContext &context, QWidget *caller);
QVariant addVehicle(context::AppContext &context, QWidget *caller);
QVariant addDriver(context::AppContext &context, QWidget *caller);
QVariant addStore(context::AppContext &context, QWidget *caller);
QVariant addMaterial(context::AppContext &context, QWidget *caller);

} // namespace masterdata
