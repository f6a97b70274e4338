#pragma once

#include "ZoomKeeping.h"

#include <QObject>
#include <QSet>
#include <QString>
#include <QTimer>
#include <optional>
#include <string>

namespace halcyra {

// The page the trainee saw last, as kept for the next start.
struct LastPage {
    std::string page;
    QString title; // the page's title when it was on show
};

// What the viewer keeps of the trainee's reading for the next sessions of a course: the page on
// show last and the pages opened. It is kept in the program's state file beside the zoom (never
// in the history log, which a confirmed quit deletes), for the course as its setting names it. A
// visit is written a moment after it, so that a page turn never waits for the file, and at once
// when the viewer ends. No state file: nothing is kept.
class ReadingState final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ReadingState)

public:
    ReadingState(QObject* parent, KeptZoom where);
    ~ReadingState() override;

    // The page on show last in an earlier session, as read when the viewer started.
    const std::optional<LastPage>& lastBefore() const { return lastBefore_; }
    bool opened(const std::string& page) const;
    // A page the trainee opened; as the page on show last too when `last`.
    void visited(const std::string& page, const QString& title, bool last);
    // What is not written yet, written now.
    void store();

private:
    KeptZoom where_;
    std::optional<LastPage> lastBefore_;
    QSet<QString> opened_;
    std::optional<LastPage> lastNow_;
    bool openedChanged_ = false;
    QTimer storeSoon_;
};

} // namespace halcyra
