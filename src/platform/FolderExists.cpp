/*
 * Repeats a path probe until it gives a definite answer or the caller declines another try; the
 * folder test puts a message box behind that question.
 */
#include "FolderExists.h"

namespace halcyra {

std::optional<bool> probeUntilAnswered(const std::string& path, const PathProbe& probe,
                                       const std::function<bool()>& tryAgain) {
    for (;;) {
        switch (probe(path)) {
        case ProbeResult::Found:
            return true;
        case ProbeResult::Missing:
            return false;
        case ProbeResult::Failed:
            // This leaves only the switch; the loop then goes on to the question below.
            break;
        }
        if (!tryAgain())
            return std::nullopt;
    }
}

bool folderExists(const std::string& path, MessageBoxes& boxes, const PathProbe& probe) {
    if (path.empty())
        return false;
    // Giving up reads as a missing folder, so callers cannot tell the two apart.
    return probeUntilAnswered(path, probe,
                              [&] {
                                  return boxes.show("File Error", mb::OkCancel | mb::Exclamation,
                                                    "File Error") == mb::Ok;
                              })
        .value_or(false);
}

} // namespace halcyra
