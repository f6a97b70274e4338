// A stand-in for the three companion simulators: it takes a simulator's window title, shows what
// stands in that simulator's channels, can ask the course for a narration, for silence or for its
// end, and ends when the course raises the end flag, so the bridge can be tried end to end.

#include "ChannelLayout.h"
#include "Channels.h"
#include "DisplayPlatform.h"
#include "Environment.h"
#include "SharedMemory.h"
#include "SimRole.h"
#include "TextCodec.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <iostream>

using namespace halcyra;

namespace {

struct ChannelReader {
    explicit ChannelReader(SharedMemory& memory) : memory_(memory) {
        for (std::size_t i = 0; i < kChannelCount; ++i) {
            auto c = static_cast<Channel>(i);
            regions_[i] = memory_.openOrCreate(channelName(c), channelSize(c)).region;
        }
    }
    ~ChannelReader() {
        for (auto& r : regions_)
            memory_.close(r);
    }
    void write(Channel c, const std::uint8_t* bytes, std::size_t count) {
        auto& r = regions_[static_cast<std::size_t>(c)];
        if (!r.usable())
            return;
        std::memcpy(r.data, bytes, std::min(count, r.size));
        memory_.flush(r, count);
    }
    int byte(Channel c) const {
        const auto& r = regions_[static_cast<std::size_t>(c)];
        return r.usable() ? r.data[0] : -1;
    }
    TextChannelBytes text(Channel c) const {
        TextChannelBytes out{};
        const auto& r = regions_[static_cast<std::size_t>(c)];
        if (r.usable())
            std::memcpy(out.data(), r.data, out.size());
        return out;
    }

private:
    SharedMemory& memory_;
    std::array<SharedRegion, kChannelCount> regions_{};
};

std::string narrowText(const TextChannelBytes& bytes) {
    const auto end = std::find(bytes.begin(), bytes.end(), 0);
    return cp1252ToUtf8(std::string(bytes.begin(), end));
}

QString describe(sim::SimRole role, const ChannelReader& ch) {
    if (role == sim::SimRole::Ladderon)
        return QString("Request code: %1\nProgram: %2")
            .arg(ch.byte(Channel::LadderonPrev))
            .arg(QString::fromStdString(decodePaddedWideText(ch.text(Channel::LadderonName))));
    return QString("Request code: %1\nExercise file: %2")
        .arg(ch.byte(Channel::AmplisPrev))
        .arg(QString::fromStdString(narrowText(ch.text(Channel::AmplisName))));
}

} // namespace

int main(int argc, char** argv) {
    halcyra::chooseDisplayPlatformForThisProcess(argv[0]);
    QApplication app(argc, argv);
    std::optional<sim::SimRole> role;
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], "--role") == 0)
            role = sim::roleFromName(argv[i + 1]);
    if (!role)
        role = sim::roleFromName(std::filesystem::path(argv[0]).filename().string());
    if (!role) {
        std::cerr << "usage: halcyra-sim --role ampliscope|voxhall|ladderon\n";
        return 2;
    }

    SystemEnvironment env;
    auto memory = makeSystemSharedMemory(env.get("HALCYRA_SESSION"));
    ChannelReader channels(*memory);

    QWidget window;
    window.setObjectName("simulator");
    window.setWindowTitle(QString::fromStdString(sim::windowTitle(*role)));
    auto* label = new QLabel(&window);
    label->setObjectName("request");
    label->setAccessibleName("Request");
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(label);
    // What a simulator may ask of the course: a narration, silence, or the end of the course.
    auto* narration = new QLineEdit("v07intro", &window);
    narration->setObjectName("narration");
    narration->setAccessibleName("Narration");
    auto* play = new QPushButton("Ask the course for this narration", &window);
    auto* stop = new QPushButton("Ask the course to stop its media", &window);
    auto* end = new QPushButton("End the course", &window);
    for (QWidget* w : std::initializer_list<QWidget*>{narration, play, stop, end})
        layout->addWidget(w);
    const auto askNarration = [&](const std::string& text) {
        const TextChannelBytes bytes = encodePaddedWideText(text);
        channels.write(Channel::QNwav, bytes.data(), bytes.size());
    };
    QObject::connect(play, &QPushButton::clicked,
                     [&] { askNarration(narration->text().toStdString()); });
    QObject::connect(stop, &QPushButton::clicked, [&] { askNarration("v0000"); });
    QObject::connect(end, &QPushButton::clicked, [&] {
        const std::uint8_t one = 1;
        channels.write(Channel::LadderonEnd, &one, 1);
    });
    window.resize(640, 360);

    // The simulator ends when the course raises its end flag.
    const Channel endFlag =
        *role == sim::SimRole::Ladderon ? Channel::LadderonEnd : Channel::AmplisEnd;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        label->setText(describe(*role, channels));
        if (channels.byte(endFlag) == 1)
            QApplication::quit();
    });
    poll.start(500);
    label->setText(describe(*role, channels));
    // A simulator maximises itself unless told to come up as a plain window, as one that remembers
    // its last size does (HALCYRA_SIM_WINDOW=normal).
    if (env.get("HALCYRA_SIM_WINDOW") == "normal")
        window.show();
    else
        window.showMaximized();
    return QApplication::exec();
}
