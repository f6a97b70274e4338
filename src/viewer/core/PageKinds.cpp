/*
 * Turns browser addresses into course page names and sorts those names into the kinds of page the
 * viewer handles differently. pageNameIn takes the location and the course address apart with
 * partsOf, and what is left of the path is the bare name classifyPage expects. The kind then
 * decides whether links are read and whether continuing is offered, and classPageBase builds on it
 * too. captionFor reads the module number from the name by itself, without the kind. No state is
 * kept between calls.
 */
#include "PageKinds.h"

#include "AsciiText.h"
#include "ClassicNumber.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace halcyra {
namespace {

// Two characters read as a number the way the classic numeric test does, rounded to an integer.
std::optional<int> twoCharNumber(const std::string& s) {
    if (s.size() != 2)
        return std::nullopt;
    const auto value = classicNumber(s);
    if (!value)
        return std::nullopt;
    // In the default rounding mode nearbyint takes halves to the even neighbour, so 0.5 would
    // become 0.
    return static_cast<int>(std::nearbyint(*value));
}

std::string twoDigits(int n) {
    return (n < 10 ? "0" : "") + std::to_string(n);
}

std::string percentDecoded(const std::string& s) {
    std::string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size(); ++i) {
        // An incomplete or malformed escape is copied as it stands. Decoding happens once: "%2541"
        // gives "%41", since the scan moves past the digits it has used.
        if (s[i] == '%' && i + 2 < s.size() && hexDigitValue(s[i + 1]) >= 0 &&
            hexDigitValue(s[i + 2]) >= 0) {
            out += static_cast<char>(hexDigitValue(s[i + 1]) * 16 + hexDigitValue(s[i + 2]));
            i += 2;
        } else {
            out += s[i];
        }
    }
    return out;
}

// An address taken apart as far as telling whether a location is under the course address needs.
struct AddressParts {
    std::string origin; // scheme and host in lower case, with the port unless it is the default
    std::string path;   // unescaped, without query or fragment
};

std::optional<AddressParts> partsOf(const std::string& address) {
    const auto schemeEnd = address.find("://");
    if (schemeEnd == std::string::npos || schemeEnd == 0)
        return std::nullopt;
    const std::string scheme = lowerAsciiCopy(address.substr(0, schemeEnd));
    const auto authorityStart = schemeEnd + 3;
    auto pathStart = address.find_first_of("/?#", authorityStart);
    if (pathStart == std::string::npos)
        pathStart = address.size();
    std::string authority =
        lowerAsciiCopy(address.substr(authorityStart, pathStart - authorityStart));
    if (const auto at = authority.rfind('@'); at != std::string::npos)
        authority.erase(0, at + 1);
    const bool bracketed = !authority.empty() && authority.front() == '[';
    const auto colon = authority.rfind(':');
    // The colons inside a bracketed IPv6 host are not port separators: in "[::1]" the last colon
    // comes before the bracket, so nothing is cut, while "[::1]:80" under http loses its ":80".
    if (colon != std::string::npos && (!bracketed || authority.find(']') < colon)) {
        const std::string port = authority.substr(colon + 1);
        if (port.empty() || (scheme == "http" && port == "80") ||
            (scheme == "https" && port == "443"))
            authority.erase(colon);
    }
    if (authority.empty())
        return std::nullopt;
    auto pathEnd = address.find_first_of("?#", pathStart);
    if (pathEnd == std::string::npos)
        pathEnd = address.size();
    // The query and fragment are cut off before decoding, so an escaped "%3F" stays in the path as
    // a question mark.
    std::string path = percentDecoded(address.substr(pathStart, pathEnd - pathStart));
    if (path.empty())
        path = "/";
    return AddressParts{scheme + "://" + authority, path};
}

} // namespace

std::optional<std::string> pageNameIn(const std::string& location,
                                      const std::string& courseAddress) {
    const auto page = partsOf(location);
    const auto course = partsOf(courseAddress);
    if (!page || !course || page->origin != course->origin || !page->path.starts_with(course->path))
        return std::nullopt;
    return page->path.substr(course->path.size());
}

// "zr030001.zr" and "mod03" both give module 3. The number is not held to 1 to 14 here, so
// "zr150001.zr" is captioned Module 15 although classifyPage calls it Ordinary.
std::string captionFor(const std::string& p) {
    std::optional<int> module;
    if (p.size() >= 4 && p.compare(0, 2, "zr") == 0)
        module = twoCharNumber(p.substr(2, 2));
    if (!module && p.size() >= 5 && (p.compare(0, 3, "mod") == 0 || p.compare(0, 3, "obj") == 0))
        module = twoCharNumber(p.substr(3, 2));
    return module ? "Halcyra - Module " + std::to_string(*module) : "Halcyra";
}

// The tests are case-sensitive and no name can satisfy two of them, so their order does not affect
// the result. A new prefix has to keep clear of the others, above all of the single letter "v".
PageKind classifyPage(const std::string& p) {
    if (p == "title.zr" || p.starts_with("fig"))
        return PageKind::VideoTrigger;
    if (p.starts_with("v"))
        return PageKind::NarrationTrigger;
    if (p.starts_with("mod"))
        return PageKind::ModulePage;
    if (p.starts_with("obj"))
        return PageKind::ObjectivesPage;
    if (p == "search.zr")
        return PageKind::SearchPage;
    if (p == "index.zr")
        return PageKind::IndexPage;
    if (p == "hist.zr")
        return PageKind::HistoryPage;
    for (char l = 'a'; l <= 'k'; ++l)
        if (p == std::string("zr") + l + ".zr")
            return PageKind::ContentsPage;
    // The alternative contents pages the Contents command opens ("zrcr" + letter) are recognised
    // for every class letter, together with the "qncr" family.
    for (char l = 'a'; l <= 'k'; ++l)
        if (p == std::string("zrcr") + l + ".zr" ||
            (l != 'a' && p == std::string("qncr") + l + ".zr"))
            return PageKind::AltContentsPage;
    // The module number must have two digits: "zr030001.zr" matches at m = 3, "zr30001.zr" never
    // does.
    for (int m = 1; m <= 14; ++m)
        if (p == "zr" + twoDigits(m) + "0001.zr")
            return PageKind::ModuleStart;
    for (int m = 1; m <= 14; ++m)
        if (p == "zr" + twoDigits(m) + "0002.zr")
            return PageKind::ObjectivesStart;
    return PageKind::Ordinary;
}

bool pageNeedsLinks(PageKind kind) {
    switch (kind) {
    case PageKind::VideoTrigger:
    case PageKind::NarrationTrigger:
    case PageKind::SearchPage:
    case PageKind::IndexPage:
    case PageKind::HistoryPage:
        return false;
    // A kind added later lands here and waits for its links unless it is listed above.
    default:
        return true;
    }
}

bool offersContinuing(PageKind kind) {
    return kind == PageKind::Ordinary || kind == PageKind::ModuleStart ||
           kind == PageKind::ObjectivesStart;
}

// Links outside the course count as Ordinary, so a foreign page whose name begins with "v" is no
// medium. An empty list gives false.
bool linksAMedium(const std::vector<std::string>& links, const std::string& courseAddress) {
    return std::any_of(links.begin(), links.end(), [&](const std::string& link) {
        const auto page = pageNameIn(link, courseAddress);
        const PageKind kind = page ? classifyPage(*page) : PageKind::Ordinary;
        return kind == PageKind::VideoTrigger || kind == PageKind::NarrationTrigger;
    });
}

std::string classPageBase(const std::string& p) {
    // substr throws when its start lies past the end, so short names leave before the digits are
    // taken. The digits are copied as text and keep their zero: "zr030002.zr" gives "obj03".
    if (p.size() < 4)
        return {};
    const std::string mm = p.substr(2, 2);
    switch (classifyPage(p)) {
    case PageKind::ModuleStart:
        return "mod" + mm;
    case PageKind::ObjectivesStart:
        return "obj" + mm;
    default:
        return {};
    }
}

} // namespace halcyra
