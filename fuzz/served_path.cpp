// A request sent to the course server: whatever its path says, the file it names lies inside the
// served folder; whatever its Range, If-Range and date headers say, a part answered lies inside
// the file and a date read back is the date written.
#include "FileAnswer.h"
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

// The input's second text (after its first NUL) as the headers of a request for files of a few
// sizes.
void checkHeaders(const std::string& text) {
    const auto [range, ifRange] = halcyra::fuzz::splitAtNul(text);
    for (const std::uint64_t size : {0ull, 1ull, 10ull, 10000000ull}) {
        const halcyra::FileVersion version{size, 784111777, 42};
        const auto answer = halcyra::answerRange(range, ifRange, version);
        if (answer.kind == halcyra::RangeAnswer::Kind::Part &&
            (answer.first > answer.last || answer.last >= size))
            std::abort(); // a part outside the file
        halcyra::isNotModified(range, ifRange, version);
    }
    if (const auto date = halcyra::parseHttpDate(range))
        if (halcyra::parseHttpDate(halcyra::httpDate(*date)) != date)
            std::abort(); // a date that does not read back
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto& root = servedRoot();
    const std::string_view text = halcyra::fuzz::asText(data, size);
    checkHeaders(halcyra::fuzz::splitAtNul(text).second);
    if (const auto file = halcyra::resolveServedPath(root, text)) {
        const auto real = std::filesystem::canonical(*file);
        const auto [end, _] = std::mismatch(root.begin(), root.end(), real.begin(), real.end());
        if (end != root.end())
            std::abort(); // a file outside the served folder
        halcyra::contentTypeFor(*file);
    }
    return 0;
}
