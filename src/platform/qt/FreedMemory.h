#pragma once

namespace halcyra {

// Hands the memory the program has freed back to the system once it has been idle a moment. What
// a page, a window or a video used is freed when it goes, but the allocator keeps it for later
// unless told; called after each page and at the end of each video, the program stays near what
// it holds rather than what it once held. Calls close together make one release.
void returnFreedMemorySoon();

} // namespace halcyra
