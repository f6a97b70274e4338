#pragma once

#include <QString>

class QObject;
class QWebEngineProfile;

namespace halcyra {

// The web engine's profile for the course's pages, its files in `folder` (beside the program's
// state file): the visited links, so that the course's links to pages opened in earlier sessions
// show as visited, what the pages keep, and the engine's preferences. Its cache stays in memory
// and its cookies go with the session, as the engine's default keeps them.
QWebEngineProfile* makeCourseProfile(const QString& folder, QObject* parent);

// The web engine writes its preferences into a folder of its own choosing the moment a profile is
// made ($XDG_DATA_HOME/Halcyra/QtWebEngine/course/user_prefs.json), before it can be told the
// profile's folder, and never reads them there again: that file, and the folders it was made in
// when nothing else is in them. Called when the course starts (for what an earlier run left) and
// as it ends.
void removeWebEngineDefaultFiles();

} // namespace halcyra
