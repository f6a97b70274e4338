/*
 * Stands in for message boxes, screen, shared memory and program starter inside the test's own
 * process. A test puts in answers, sizes and failures beforehand, hands the object to the code
 * under test, and afterwards reads what was asked for from the recorded lists. No window is shown
 * and no process is started.
 */
#pragma once

#include "MessageBoxes.h"
#include "ProgramStarter.h"
#include "ScreenMetrics.h"
#include "SharedMemory.h"

#include <deque>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace halcyra::test {

// Message boxes answered in advance; every box shown is recorded.
class ScriptedBoxes final : public MessageBoxes {
public:
    struct Shown {
        std::string prompt;
        int style;
        std::string title;
        // Empty for a box asked for through `show`, which tells it from one asked for through
        // `showPlaced`.
        std::optional<ScreenRect> reference;
        BoxAxis x, y;
    };
    void answerNext(int answer) { answers_.push_back(answer); }
    int show(const std::string& prompt, int style, const std::string& title) override {
        shown.push_back({prompt, style, title, std::nullopt, {}, {}});
        return next();
    }
    int showPlaced(const std::string& prompt, int style, const std::string& title,
                   const ScreenRect& reference, BoxAxis x, BoxAxis y) override {
        shown.push_back({prompt, style, title, reference, x, y});
        return next();
    }
    bool missedABox() const override { return windowless && !shown.empty(); }
    std::vector<Shown> shown;
    // Boxes of a copy without windows: each asked for is missed.
    bool windowless = false;

private:
    // Answers go out in the order they were queued, one per box of either kind; once the queue is
    // empty, each further box is answered Ok.
    int next() {
        if (answers_.empty())
            return mb::Ok;
        int a = answers_.front();
        answers_.pop_front();
        return a;
    }
    std::deque<int> answers_;
};

class FixedScreen final : public ScreenMetrics {
public:
    FixedScreen(int w, int h, int caption = 23) : w_(w), h_(h), caption_(caption) {}
    void set(int w, int h) { w_ = w, h_ = h; }
    int screenWidth() const override { return w_; }
    int screenHeight() const override { return h_; }
    int captionHeight() const override { return caption_; }

private:
    int w_, h_, caption_;
};

// Shared memory inside this process, with a log of every call.
class MemoryRegions final : public SharedMemory {
public:
    RegionOpenResult openOrCreate(const std::string& name, std::size_t size) override {
        log.push_back("open " + name);
        RegionOpenResult r;
        // Having the name as a key is what makes the open fail; the bool stored with it is not
        // read.
        if (failMap.count(name)) {
            r.mapFailed = r.viewFailed = true;
            return r;
        }
        // The block stays in the map after `close`, so a later open of the same name finds the
        // earlier bytes. Growing it may move them, so a region taken before at a smaller size must
        // not be used afterwards.
        auto& block = blocks[name];
        if (block.size() < size)
            block.resize(size, 0);
        // A count, not an identity: opening A, B and A again gives 1, 2 and 2.
        r.region.handle = static_cast<int>(blocks.size());
        r.region.size = size;
        if (failView.count(name)) {
            r.viewFailed = true;
            return r;
        }
        r.region.data = block.data();
        return r;
    }
    void flush(const SharedRegion& region, std::size_t bytes) override {
        log.push_back("flush " + nameOf(region) + " " + std::to_string(bytes));
    }
    void close(SharedRegion& region) override {
        // Logged before the reset, since `nameOf` finds the name by the region's data address.
        log.push_back("close " + nameOf(region));
        region = SharedRegion{};
    }
    std::string nameOf(const SharedRegion& region) const {
        for (const auto& [name, block] : blocks)
            if (!block.empty() && block.data() == region.data)
                return name;
        return "?";
    }

    std::map<std::string, std::vector<std::uint8_t>> blocks;
    std::map<std::string, bool> failMap, failView;
    std::vector<std::string> log;
};

// Records the programs started, each given the same process id.
class RecordingStarter final : public ProgramStarter {
public:
    static constexpr ProcessId kProcess = 4242;
    // Succeeds for whatever program is named; arguments and window style are not recorded.
    std::optional<ProcessId> start(const std::string& program, const std::vector<std::string>&,
                                   WindowStyle) override {
        started.push_back(program);
        return kProcess;
    }
    std::vector<std::string> started;
};

} // namespace halcyra::test
