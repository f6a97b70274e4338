#pragma once

#include <QObject>

class QAbstractItemView;

namespace halcyra {

// Tells a screen reader which line has the focus as a list takes it. The toolkit says only that
// the list has it ("Search results, list with 33 items"), and the line that Up, Down and Enter
// then start from goes unsaid; the line is said after the list, as if it had just been moved to.
class ListFocusLine final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ListFocusLine)

public:
    explicit ListFocusLine(QAbstractItemView* list);
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void sayCurrentLine();

    QAbstractItemView* list_;
};

} // namespace halcyra
