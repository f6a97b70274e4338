#include "PageLinks.h"

#include <gtest/gtest.h>
#include <optional>

using namespace halcyra;

// A command while a page's links are read waits for them; the last one to come is followed once
// they are read, and a reading overtaken by a newer page's changes nothing.
TEST(PageLinks, CommandsDuringAReadingWaitForThePagesOwnLinks) {
    enum class Step { Read, Answer, AnswerOld, Stop, Section, Previous, Next, Take };
    struct Case {
        const char* what;
        std::vector<Step> steps;
        std::optional<std::string> last; // what the last step gives to open
    };
    using S = Step;
    const Case cases[] = {
        {"a command with the links known opens its target", {S::Next}, "next-before"},
        {"a command while reading opens nothing yet", {S::Read, S::Next}, std::nullopt},
        {"nor before the reading has ended", {S::Read, S::Next, S::Take}, std::nullopt},
        {"it opens the page's own target once read",
         {S::Read, S::Next, S::Answer, S::Take},
         "next-new"},
        {"the last command is the one followed",
         {S::Read, S::Next, S::Previous, S::Answer, S::Take},
         "previous-new"},
        {"a waiting command is followed once",
         {S::Read, S::Next, S::Answer, S::Take, S::Take},
         std::nullopt},
        {"an overtaken reading's answer keeps the command waiting",
         {S::Read, S::Read, S::Section, S::AnswerOld, S::Take},
         std::nullopt},
        {"a page that did not come forgets the waiting command",
         {S::Read, S::Next, S::Stop, S::Take},
         std::nullopt},
        {"after which commands open at once again",
         {S::Read, S::Next, S::Stop, S::Section},
         "section-before"},
    };
    for (const Case& c : cases) {
        PageLinks links;
        links.take({"section-before", "previous-before", "next-before"});
        int current = 0, older = 0;
        std::optional<std::string> given;
        for (Step step : c.steps) {
            given.reset();
            switch (step) {
            case S::Read:
                older = current;
                current = links.beginReading();
                break;
            case S::Answer:
                links.take({"section-new", "previous-new", "next-new"});
                links.endReading(current);
                break;
            case S::AnswerOld:
                links.endReading(older);
                break;
            case S::Stop:
                links.stopReading();
                break;
            case S::Section:
                given = links.follow(PageLink::Section);
                break;
            case S::Previous:
                given = links.follow(PageLink::Previous);
                break;
            case S::Next:
                given = links.follow(PageLink::Next);
                break;
            case S::Take:
                given = links.takeWaiting();
                break;
            }
        }
        EXPECT_EQ(given, c.last) << c.what;
    }
}

// A page gives its links in the order Section, << and >>; a link it lacks keeps its target, and
// before any page gave one a command opens nothing.
TEST(PageLinks, APageSetsTheTargetsItHas) {
    PageLinks links;
    EXPECT_EQ(links.follow(PageLink::Next), std::nullopt);
    links.take({"s1", "p1", "n1"});
    links.take({"s2"});
    EXPECT_EQ(links.target(PageLink::Section), "s2");
    EXPECT_EQ(links.target(PageLink::Previous), "p1");
    EXPECT_EQ(links.target(PageLink::Next), "n1");
    links.setAll("contents");
    EXPECT_EQ(links.follow(PageLink::Previous), "contents");
}
