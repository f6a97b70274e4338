#include "ScreenMapping.h"
#include "Popup.h"

#include <gtest/gtest.h>

using namespace halcyra;

// The X server's device pixels and the toolkit's logical ones: a point maps by its offset from the
// corner of the monitor that holds it, scaled by that monitor's scale.
TEST(ScreenMapping, DevicePointsBecomeLogicalOnTheirOwnMonitor) {
    const std::vector<Monitor> at200 = {{{0, 0, 1920, 1080}, 2.0}};
    const std::vector<Monitor> twoMonitors = {{{0, 0, 1920, 1080}, 1.0},
                                              {{1920, 0, 3200, 1024}, 1.0}};
    // a 4K monitor at 200 % with a 1280 x 1024 one at 100 % to its right
    const std::vector<Monitor> mixed = {{{0, 0, 1920, 1080}, 2.0}, {{3840, 0, 5120, 1024}, 1.0}};
    struct Case {
        const std::vector<Monitor>& monitors;
        ScreenPoint device, logical;
    };
    const Case cases[] = {
        {at200, {1200, 800}, {600, 400}},
        {at200, {3839, 2159}, {1920, 1080}},
        {at200, {0, 0}, {0, 0}},
        {twoMonitors, {2500, 500}, {2500, 500}},
        {twoMonitors, {3180, 1010}, {3180, 1010}},
        {mixed, {1200, 800}, {600, 400}},
        {mixed, {4000, 100}, {4000, 100}},
        // below the smaller monitor, on none: the nearest monitor's mapping (the 4K one's)
        {mixed, {4000, 1500}, {2000, 750}},
        {mixed, {3000, 2000}, {1500, 1000}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(logicalFromDevice(c.monitors, c.device), c.logical)
            << c.device.x << "," << c.device.y;
        if (c.device.x < 3840 && c.device.y < 2160 && c.device.x % 2 == 0 && c.device.y % 2 == 0) {
            EXPECT_EQ(deviceFromLogical(c.monitors, c.logical), c.device);
        }
    }
    EXPECT_EQ(logicalLength(at200.front(), 31), 16);
    EXPECT_EQ(logicalFromDevice({}, {5, 6}), (ScreenPoint{5, 6}));
}

// The picture opens at the pointer on the monitor under it and is moved back from that monitor's
// own edges, wherever the monitor stands.
TEST(ScreenMapping, APictureOnTheMonitorUnderThePointer) {
    const PopupRequest picture{"c01/pic1.png", 400, 300}; // a frame of 447 x 320
    const ScreenRect primary{0, 0, 1920, 1080}, second{1920, 0, 3200, 1024};
    struct Case {
        ScreenRect monitor;
        int x, y;
        PopupRect popup;
    };
    const Case cases[] = {
        {primary, 100, 120, {100, 120, 447, 320}},  {primary, 1900, 1060, {1460, 747, 447, 320}},
        {second, 2500, 500, {2500, 500, 447, 320}}, {second, 3180, 1010, {2740, 691, 447, 320}},
        {second, 1920, 0, {1920, 0, 447, 320}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(popupOnMonitor(picture, c.x, c.y, c.monitor), c.popup) << c.x << "," << c.y;
}
