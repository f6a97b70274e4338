#pragma once

#include <QAbstractListModel>
#include <QString>
#include <vector>

namespace halcyra {

// The lines of a result list, held as one vector: replacing all 12,400 lines costs one reset.
class LineListModel final : public QAbstractListModel {
public:
    using QAbstractListModel::QAbstractListModel;
    void setLines(std::vector<QString> lines);
    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    const QString& line(int row) const { return lines_[static_cast<std::size_t>(row)]; }

private:
    std::vector<QString> lines_;
};

} // namespace halcyra
