#pragma once

#include <optional>
#include <string>
#include <vector>

namespace halcyra {

// The three links of a course page that the toolbar follows: Section, << and >>.
enum class PageLink { Section, Previous, Next };

// What the viewer knows of the page on show's links, and what it does with a command that comes
// while they are read. A page's links are read after it has arrived (a script run in the page);
// until then a command waits for them rather than follow the page before's, and a reading that
// a newer page overtook changes nothing.
class PageLinks {
public:
    const std::string& target(PageLink link) const;

    // The links as the page gives them: Section, << and >> in that order. A link the page does not
    // have leaves its target as it was.
    void take(const std::vector<std::string>& links);
    void setTarget(PageLink link, std::string address);
    void setAll(const std::string& address);

    // A reading begins; its number tells a late answer from the current one.
    int beginReading();
    // The reading of that number has ended (a newer one goes on).
    void endReading(int reading);
    bool isCurrent(int reading) const { return reading == reading_; }
    bool reading() const { return pending_; }
    // No page is on its way any more: nothing is read, no command waits.
    void stopReading();

    // A command: the address to open now, or none (no target yet, or the links are still read:
    // the command then waits, and the last one to come is the one kept).
    std::optional<std::string> follow(PageLink link);
    // The command that waited, once the page's links are read: its address, once.
    std::optional<std::string> takeWaiting();
    void forgetWaiting() { waiting_.reset(); }

    // Whether the load in progress was started by Back (a start page reached backwards is stepped
    // over).
    bool startedByBack() const { return startedByBack_; }
    void setStartedByBack(bool back) { startedByBack_ = back; }

private:
    std::string targets_[3];
    bool pending_ = false;
    int reading_ = 0;
    std::optional<PageLink> waiting_;
    bool startedByBack_ = false;
};

} // namespace halcyra
