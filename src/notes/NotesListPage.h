#pragma once

#include <QUrl>
#include <QWebEngineUrlSchemeHandler>
#include <functional>
#include <string>

class QWebEngineProfile;

namespace halcyra {

// The page of the viewer's own that lists every note of the course ("halcyra-notes:list"). It is
// made anew each time it is asked for, from the notes as the viewer holds them; no course page
// can load it or lead to it.
class NotesListPage final : public QWebEngineUrlSchemeHandler {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(NotesListPage)

public:
    // Serves the page `html` makes for the pages shown in the profile.
    NotesListPage(QWebEngineProfile* profile, std::function<std::string()> html, QObject* parent);

    static QUrl address();
    static bool isAddress(const QUrl& url);

    void requestStarted(QWebEngineUrlRequestJob* job) override;

private:
    std::function<std::string()> html_;
};

// Makes the list page's scheme known to the web engine; before the application object is made.
void registerNotesScheme();

} // namespace halcyra
