/*
 * Shows a source model through unchanged, except that horizontal header captions set on the proxy
 * are kept in its own map and override the source's captions.
 */
#include "users/CaptionProxyModel.h"

namespace users {

QVariant CaptionProxyModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Only the horizontal display role is overridden; every other section, orientation or role
    // comes from the source.
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && m_captions.contains(section))
        return m_captions.value(section);
    return QIdentityProxyModel::headerData(section, orientation, role);
}

bool CaptionProxyModel::setHeaderData(int section, Qt::Orientation orientation, const QVariant &value, int role)
{
    // Edit and display role go to the same map, so setting either one replaces the caption;
    // vertical headers are refused.
    if (orientation != Qt::Horizontal || (role != Qt::EditRole && role != Qt::DisplayRole))
        return false;
    m_captions.insert(section, value);
    emit headerDataChanged(orientation, section, section);
    return true;
}

} // namespace users
