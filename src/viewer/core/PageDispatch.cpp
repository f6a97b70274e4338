/*
 * Works out from text alone what a browser location or page name stands for; it keeps no state and
 * never looks at the page's content. A location counts as part of the course when it holds the
 * marker "zr/", and the name is what follows that marker. From the name come the window caption,
 * the page kind and, through the kind, the base of a class variant. Names compare with their
 * letter case, and one that fits no pattern is an ordinary page.
 */
#include "PageDispatch.h"

#include "ClassicNumber.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace halcyra {
namespace {

std::string upper(std::string s) {
    // The lambda takes unsigned char because std::toupper is undefined for negative values, which
    // a plain char above 127 can be.
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return s;
}

// Two characters read as a number the way the classic numeric test does, rounded to an integer.
std::optional<int> twoCharNumber(const std::string& s) {
    if (s.size() != 2)
        return std::nullopt;
    const auto value = classicNumber(s);
    if (!value)
        return std::nullopt;
    return static_cast<int>(std::nearbyint(*value));
}

std::string twoDigits(int n) {
    return (n < 10 ? "0" : "") + std::to_string(n);
}

} // namespace

bool isOutsideCourse(const std::string& location) {
    if (location.empty())
        return true;
    const std::string u = upper(location);
    if (u == "HTTP:///" || u == "FILE:///")
        return true;
    return location.find("zr/") == std::string::npos;
}

std::string pageNameOf(const std::string& location) {
    const auto at = location.find("zr/");
    return at == std::string::npos ? location : location.substr(at + 3);
}

std::string captionFor(const std::string& p) {
    std::optional<int> module;
    if (p.size() >= 4 && p.compare(0, 2, "zr") == 0)
        module = twoCharNumber(p.substr(2, 2));
    if (!module && p.size() >= 5 && (p.compare(0, 3, "mod") == 0 || p.compare(0, 3, "obj") == 0))
        module = twoCharNumber(p.substr(3, 2));
    return module ? "Halcyra - Module " + std::to_string(*module) : "Halcyra";
}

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
    // For m = 3 the name compared is "zr030001.zr"; "zr150001.zr" is past the range and ends as
    // Ordinary.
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
    default:
        return true;
    }
}

std::string classPageBase(const std::string& p) {
    // Must come before the substr below, which throws when the name is shorter than two
    // characters.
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
