// The trainee's notes file: every record read, and what was read written and read again to the
// same notes, each of them one the file may hold.
#include "FuzzInput.h"
#include "NotesFormat.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const halcyra::ReadNotes read = halcyra::parseNotesFile(halcyra::fuzz::asText(data, size));
    for (const halcyra::Note& note : read.notes)
        if (!halcyra::keepableNote(note))
            std::abort();
    const halcyra::ReadNotes again = halcyra::parseNotesFile(halcyra::formatNotesFile(read.notes));
    if (again.state != halcyra::ReadNotes::State::Whole || again.notes.size() != read.notes.size())
        std::abort();
    return 0;
}
