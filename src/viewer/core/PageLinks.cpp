/*
 * Keeps three link addresses and holds back a command that comes while they are being read. After
 * beginReading, follow stores the command instead of answering it; once endReading gets the
 * current number, takeWaiting answers from the targets then held.
 */
#include "PageLinks.h"

namespace halcyra {

const std::string& PageLinks::target(PageLink link) const {
    return targets_[static_cast<int>(link)];
}

void PageLinks::take(const std::vector<std::string>& links) {
    for (std::size_t i = 0; i < links.size() && i < 3; ++i)
        targets_[i] = links[i];
}

void PageLinks::setTarget(PageLink link, std::string address) {
    targets_[static_cast<int>(link)] = std::move(address);
}

void PageLinks::setAll(const std::string& address) {
    for (std::string& target : targets_)
        target = address;
}

int PageLinks::beginReading() {
    pending_ = true;
    // After two calls the current number is 2, so endReading(1) leaves pending_ set.
    return ++reading_;
}

void PageLinks::endReading(int reading) {
    if (isCurrent(reading))
        pending_ = false;
}

void PageLinks::stopReading() {
    pending_ = false;
    waiting_.reset();
}

std::optional<std::string> PageLinks::follow(PageLink link) {
    if (pending_) {
        waiting_ = link;
        return std::nullopt;
    }
    if (target(link).empty())
        return std::nullopt;
    return target(link);
}

std::optional<std::string> PageLinks::takeWaiting() {
    if (!waiting_ || pending_)
        return std::nullopt;
    const PageLink link = *waiting_;
    // Cleared first, so the command is spent even if its target proves empty.
    waiting_.reset();
    return follow(link);
}

} // namespace halcyra
