#pragma once

// The tests whose outcome the window manager decides (activation, stacking, places, states) are
// declared with the macros below instead of TEST_F and TEST. Like every GUI test they run on the
// test session's openbox desktop; besides, the test program lists them (--list-desktop-tests)
// and CTest runs each again on every desktop of scripts/desktops/, in a desktop session of its
// own. The mark sits on the test itself, so a renamed test is listed by its new name.

#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <vector>

namespace halcyra::test {

// Where a marked test runs besides openbox, as words: "every" (every desktop of GNOME and KDE),
// "wayland" (their Wayland desktops), "scaled" (the 4K screen at 200 %), "monitors" (the two
// monitors).
struct MarkedDesktopTest {
    std::string name; // "Suite.Test", as --gtest_filter takes it
    std::string desktops;
};

inline std::vector<MarkedDesktopTest>& markedDesktopTests() {
    static std::vector<MarkedDesktopTest> marked;
    return marked;
}

inline bool markForDesktops(const char* suite, const char* name, const char* desktops) {
    markedDesktopTests().push_back({std::string(suite) + "." + name, desktops});
    return true;
}

// One line a marked test: "Suite.Test every scaled", its name and where it runs; a disabled test is
// left out, as it is everywhere else. Fails when no test is marked, so that the desktops' runs
// cannot vanish unseen.
inline int listDesktopTests(std::ostream& out, std::ostream& err) {
    if (markedDesktopTests().empty()) {
        err << "no test is marked to run on every desktop\n";
        return 1;
    }
    for (const auto& test : markedDesktopTests()) {
        if (test.name.rfind("DISABLED_", 0) == 0 ||
            test.name.find(".DISABLED_") != std::string::npos)
            continue;
        out << test.name << " " << test.desktops << "\n";
    }
    return 0;
}

} // namespace halcyra::test

#define HALCYRA_MARK_FOR_DESKTOPS(suite, name, desktops)                                           \
    [[maybe_unused]] static const bool halcyra_desktops_##suite##_##name =                         \
        ::halcyra::test::markForDesktops(#suite, #name, desktops)

// A test with a fixture, run on every desktop.
#define DESKTOP_TEST_F(suite, name)                                                                \
    HALCYRA_MARK_FOR_DESKTOPS(suite, name, "every");                                               \
    TEST_F(suite, name)
// A test without a fixture, run on every desktop.
#define DESKTOP_TEST(suite, name)                                                                  \
    HALCYRA_MARK_FOR_DESKTOPS(suite, name, "every");                                               \
    TEST(suite, name)
// A test with a fixture, run on the Wayland desktops.
#define WAYLAND_DESKTOP_TEST_F(suite, name)                                                        \
    HALCYRA_MARK_FOR_DESKTOPS(suite, name, "wayland");                                             \
    TEST_F(suite, name)
// A test with a fixture, run where the words given say ("every scaled monitors").
#define TEST_F_ON_DESKTOPS(suite, name, desktops)                                                  \
    HALCYRA_MARK_FOR_DESKTOPS(suite, name, desktops);                                              \
    TEST_F(suite, name)
#define TEST_ON_DESKTOPS(suite, name, desktops)                                                    \
    HALCYRA_MARK_FOR_DESKTOPS(suite, name, desktops);                                              \
    TEST(suite, name)
