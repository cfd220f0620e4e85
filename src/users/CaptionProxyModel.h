#pragma once

#include <QHash>
#include <QIdentityProxyModel>

namespace users {

// Shows a data set's rows under column captions of its own.
class CaptionProxyModel : public QIdentityProxyModel
{
    Q_OBJECT
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    bool setHeaderData(int section, Qt::Orientation orientation, const QVariant &value,
                       int role = Qt::EditRole) override;

private:
    QHash<int, QVariant> m_captions;
};

} // namespace users
