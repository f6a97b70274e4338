#pragma once

#include <QStringListModel>
#include <vector>

namespace halcyra {

// The lines of a list of pages, those the trainee has opened marked as a browser marks a visited
// link (in its colour, and "Opened before" to a screen reader); the lines' text stays as it is.
class OpenedLines final : public QStringListModel {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(OpenedLines)

public:
    using QStringListModel::QStringListModel;

    // The lines, and whether each page was opened.
    void setLines(const QStringList& lines, std::vector<bool> opened);
    bool opened(int row) const;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    std::vector<bool> opened_;
};

} // namespace halcyra
