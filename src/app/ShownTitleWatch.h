#pragma once

#include "ShownTitles.h"

#include <QObject>
#include <string>

namespace halcyra {

class ViewerWindow;

// Keeps the title of every course page the viewer handles, as the page's document has it, for
// the search window's check of data it cannot read the course's pages for (a course on a web
// server): what the web engine itself shows, with no request of its own beside it.
class ShownTitleWatch final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ShownTitleWatch)

public:
    ShownTitleWatch(const ViewerWindow& viewer, std::string courseAddress, QObject* parent);

    const ShownPages& pages() const { return pages_; }

private:
    void pageHandled();

    const ViewerWindow& viewer_;
    std::string courseAddress_;
    ShownPages pages_;
};

} // namespace halcyra
