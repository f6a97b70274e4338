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

enum class Desktops {
    Every,   // every desktop
    Wayland, // the Wayland desktops only
};

struct MarkedDesktopTest {
    std::string name; // "Suite.Test", as --gtest_filter takes it
    Desktops desktops;
};

inline std::vector<MarkedDesktopTest>& markedDesktopTests() {
    static std::vector<MarkedDesktopTest> marked;
    return marked;
}

inline bool markForDesktops(const char* suite, const char* name, Desktops desktops) {
    markedDesktopTests().push_back({std::string(suite) + "." + name, desktops});
    return true;
}

// One line a marked test: "Suite.Test every" or "Suite.Test wayland"; a disabled test is left out,
// as it is everywhere else. Fails when no test is marked, so that the desktops' runs cannot vanish
// unseen.
inline int listDesktopTests(std::ostream& out, std::ostream& err) {
    if (markedDesktopTests().empty()) {
        err << "no test is marked to run on every desktop\n";
        return 1;
    }
    for (const auto& test : markedDesktopTests()) {
        if (test.name.rfind("DISABLED_", 0) == 0 ||
            test.name.find(".DISABLED_") != std::string::npos)
            continue;
        out << test.name << (test.desktops == Desktops::Wayland ? " wayland" : " every") << "\n";
    }
    return 0;
}

} // namespace halcyra::test

#define HALCYRA_MARK_FOR_DESKTOPS(suite, name, desktops)                                           \
    [[maybe_unused]] static const bool halcyra_desktops_##suite##_##name =                         \
        ::halcyra::test::markForDesktops(#suite, #name, ::halcyra::test::Desktops::desktops)

// A test with a fixture, run on every desktop.
#define DESKTOP_TEST_F(suite, name)                                                                \
    HALCYRA_MARK_FOR_DESKTOPS(suite, name, Every);                                                 \
    TEST_F(suite, name)
// A test without a fixture, run on every desktop.
#define DESKTOP_TEST(suite, name)                                                                  \
    HALCYRA_MARK_FOR_DESKTOPS(suite, name, Every);                                                 \
    TEST(suite, name)
// A test with a fixture, run on the Wayland desktops.
#define WAYLAND_DESKTOP_TEST_F(suite, name)                                                        \
    HALCYRA_MARK_FOR_DESKTOPS(suite, name, Wayland);                                               \
    TEST_F(suite, name)
