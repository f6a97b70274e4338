#include "FileExists.h"

namespace halcyra {

bool fileExists(const std::string& path, MessageBoxes& boxes,
                const std::function<void()>& endProgram, const PathProbe& probe) {
    for (;;) {
        switch (probe(path)) {
        case ProbeResult::Found:
            return true;
        case ProbeResult::Missing:
            return false;
        case ProbeResult::Failed:
            break;
        }
        if (boxes.show("Please run Setup on the USB", mb::OkCancel | mb::Exclamation, kAppTitle) !=
            mb::Ok) {
            endProgram();
            return false;
        }
    }
}

} // namespace halcyra
