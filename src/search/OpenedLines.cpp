/*
 * Keeps one flag per line beside a string list model; a set flag changes only the line's colour
 * and its accessible description.
 */
#include "OpenedLines.h"

#include <QColor>

namespace halcyra {

void OpenedLines::setLines(const QStringList& lines, std::vector<bool> opened) {
    // The flags go in first: setStringList() resets the model, and views then ask data(), which
    // reads them.
    opened_ = std::move(opened);
    setStringList(lines);
}

bool OpenedLines::opened(int row) const {
    // Rows without a flag, and the -1 of an invalid index, count as not opened.
    return row >= 0 && static_cast<std::size_t>(row) < opened_.size() &&
           opened_[static_cast<std::size_t>(row)];
}

QVariant OpenedLines::data(const QModelIndex& index, int role) const {
    if (opened(index.row())) {
        if (role == Qt::ForegroundRole)
            return QColor(88, 38, 140); // a visited link's purple
        if (role == Qt::AccessibleDescriptionRole)
            return QStringLiteral("Opened before");
    }
    return QStringListModel::data(index, role);
}

} // namespace halcyra
