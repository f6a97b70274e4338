#include "FolderExists.h"

namespace halcyra {

bool folderExists(const std::string& path, MessageBoxes& boxes, const PathProbe& probe) {
    if (path.empty())
        return false;
    for (;;) {
        switch (probe(path)) {
        case ProbeResult::Found:
            return true;
        case ProbeResult::Missing:
            return false;
        case ProbeResult::Failed:
            break;
        }
        if (boxes.show("File Error", mb::OkCancel | mb::Exclamation, "File Error") != mb::Ok)
            return false;
    }
}

} // namespace halcyra
