/*
 * Serves a vector of strings as a flat list: setLines swaps in the whole vector between the reset
 * calls, and views then fetch rows through rowCount and data.
 */
#include "LineListModel.h"

namespace halcyra {

void LineListModel::setLines(std::vector<QString> lines) {
    beginResetModel();
    lines_ = std::move(lines);
    endResetModel();
}

int LineListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(lines_.size());
}

QVariant LineListModel::data(const QModelIndex& index, int role) const {
    if (role != Qt::DisplayRole || !index.isValid() || index.row() >= rowCount())
        return {};
    return lines_[static_cast<std::size_t>(index.row())];
}

} // namespace halcyra
