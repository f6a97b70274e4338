#pragma once

#include <string>

namespace halcyra {

// Runs a copy's start-up and finishes what needs no window of its own: a second copy bringing the
// course to the front, starting a practice test or handing an exercise to a simulator that is
// running. False when the copy needs the windowed program: it is the first copy, it shows a
// picture, it must start a simulator and wait for it, or it has a message to show. The start-up
// and the hand-on may run again in the windowed program: they write the same bytes again.
bool finishedWithoutWindows(const std::string& commandLine);

} // namespace halcyra
