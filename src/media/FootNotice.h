#pragma once

#include <QObject>
#include <QTimer>

class QLabel;
class QWidget;

namespace halcyra {

// A short notice in a band at the foot of the host window, over the page, that goes by itself
// after a few seconds: what the trainee is told of a sound that cannot be played, which shows
// nothing of its own.
class FootNotice final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FootNotice)

public:
    static constexpr int kShownMs = 5000;

    FootNotice(QWidget* host, const QString& objectName);

    // The text on show from now, for kShownMs.
    void show(const QString& text);
    QLabel* label() const { return label_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void place();

    QWidget* host_;
    QLabel* label_;
    QTimer shown_;
};

} // namespace halcyra
