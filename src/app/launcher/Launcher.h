#pragma once

#include <string>

namespace halcyra {

// What a copy's start-up, run in the launcher, leaves to do.
enum class LauncherOutcome {
    Finished,     // a second copy that needed no window of its own has done its work
    FirstCopy,    // the course opens: the windowed program takes over
    NeedsWindows, // a second copy that shows a picture, waits for a simulator or has a message
};

// Runs a copy's start-up and finishes what needs no window of its own: a second copy bringing the
// course to the front, starting a practice test or handing an exercise to a simulator that is
// running. The start-up and the hand-on may run again in the windowed program: they write the same
// bytes again. The start-up's instance lock is let go when this returns.
LauncherOutcome startWithoutWindows(const std::string& commandLine);

// Starts `halcyra-media-prepare` of the program folder, detached, so that the media framework's
// plugin registry is made (or confirmed) in the background while the course starts, and a new
// login's first video finds it made. A failure to start it is passed over: the first video then
// makes the registry itself, as it always could.
void prepareMediaFramework(const std::string& programDir);

} // namespace halcyra
