#pragma once

#include "Channels.h"
#include "Environment.h"
#include "InstanceLock.h"
#include "MessageBoxes.h"
#include "Settings.h"
#include "SharedMemory.h"
#include "StartUp.h"

#include <memory>
#include <string>
#include <vector>

namespace halcyra {

// What every copy of the program does before it knows its role, the same in the launcher and in
// the windowed program: the settings files read, the channels and the instance lock made on this
// platform, and the start-up sequence run over them. The copy keeps the channels and the lock as
// long as it runs.
class CopyStart {
public:
    // `channelProblem` hears what the channels could not do, in the trainee's words.
    CopyStart(const Environment& env, MessageBoxes& boxes, Channels::Report channelProblem);
    CopyStart(const CopyStart&) = delete;
    CopyStart& operator=(const CopyStart&) = delete;

    // The settings files in the order they are read, the user's own first.
    const std::vector<std::string>& settingsPaths() const { return settingsPaths_; }
    const Settings& settings() const { return settings_; }
    Channels& channels() const { return *channels_; }
    const Locations& locations() const { return started_.locations; }
    Role role() const { return started_.role; }

private:
    std::string home_;
    std::vector<std::string> settingsPaths_;
    Settings settings_;
    std::unique_ptr<SharedMemory> memory_;
    std::unique_ptr<Channels> channels_;
    std::unique_ptr<InstanceLock> lock_;
    StartUpResult started_;
};

} // namespace halcyra
