// A request path sent to the course server: whatever it says, the file it names lies inside the
// served folder.
#include "FuzzInput.h"
#include "ServedPath.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace {

// A small served folder with a page, a nested page and a link that leads out of it.
const std::filesystem::path& servedRoot() {
    static const std::filesystem::path root = [] {
        std::filesystem::path base = std::filesystem::temp_directory_path() /
                                     ("halcyra-fuzz-served-" + std::to_string(::getuid()));
        std::filesystem::create_directories(base / "site/zr_cbt/zr/c01");
        std::ofstream(base / "site/zr_cbt/zr/zrg.zr") << "<p>contents</p>";
        std::ofstream(base / "site/zr_cbt/zr/c01/p.zr") << "<p>page</p>";
        std::ofstream(base / "secret.txt") << "outside";
        std::error_code ec;
        std::filesystem::create_symlink(base / "secret.txt", base / "site/zr_cbt/zr/out.zr", ec);
        return std::filesystem::canonical(base / "site");
    }();
    return root;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto& root = servedRoot();
    if (const auto file = halcyra::resolveServedPath(root, halcyra::fuzz::asText(data, size))) {
        const auto real = std::filesystem::canonical(*file);
        const auto [end, _] = std::mismatch(root.begin(), root.end(), real.begin(), real.end());
        if (end != root.end())
            std::abort(); // a file outside the served folder
        halcyra::contentTypeFor(*file);
    }
    return 0;
}
