/*
 * Fits the shared probing loop to files, with a message box as its retry question.
 */
#include "FileExists.h"

namespace halcyra {

bool fileExists(const std::string& path, MessageBoxes& boxes,
                const std::function<void()>& endProgram, const PathProbe& probe) {
    const auto found = probeUntilAnswered(path, probe, [&] {
        return boxes.show("Please run Setup on the USB", mb::OkCancel | mb::Exclamation,
                          kAppTitle) == mb::Ok;
    });
    // No value means the user cancelled; should endProgram return, the answer is false.
    if (!found)
        endProgram();
    return found.value_or(false);
}

} // namespace halcyra
