/*
 * Drives the viewer from the far side of its shared memory channels: a test writes a request into
 * a block, waits until the viewer has noticed it, then checks the playback, the floating window
 * and the bytes left in the blocks. Reactions to channels come with the viewer's own ticks and so
 * are awaited with a time limit, while mouse events are delivered directly and their effects
 * checked at once. The blocks carry both directions: a first byte of 0 shows a request consumed, a
 * 1 shows an end flag raised.
 */
#include "ChannelLayout.h"
#include "Playback.h"
#include "ViewerFixture.h"

#include <QApplication>
#include <QMouseEvent>
#include <cstring>

using namespace halcyra;
using halcyra::test::waitUntil;

class EndWatchTest : public test::ViewerFixture {
protected:
    // The block must already be at least as long as the encoded bytes, since memcpy does not grow
    // it.
    void request(const char* channel, const TextChannelBytes& bytes) {
        std::memcpy(memory.blocks[channel].data(), bytes.data(), bytes.size());
    }
    static void mouse(QWidget* w, QEvent::Type type, Qt::MouseButton button) {
        const QPointF at(20, 20);
        // Qt's buttons argument is the state after the event, so a release reports none held while
        // a press reports its own button.
        QMouseEvent e(type, at, w->mapToGlobal(at), button,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button),
                      Qt::NoModifier);
        // sendEvent returns only after the handlers have run, so callers need no wait.
        QCoreApplication::sendEvent(w, &e);
    }
};

TEST_F(EndWatchTest, NarrationRequestsAreTakenAndPlayedAndV0000Stops) {
    auto v = makeViewer(course());
    openOnContents(*v);
    request("QNwav", encodePaddedWideText("v05intro"));
    ASSERT_TRUE(waitUntil([&] { return v->playback().isPlaying(); }, 5000));
    EXPECT_EQ(linkedPlayback(*v).source(), course() + "c05/v05intro.wav");
    EXPECT_EQ(memory.blocks["QNwav"][0], 0); // taken

    // Narration from v05intro may still be playing here, so the wait also needs the backdrop,
    // which was not part of the first request's check.
    v->browser()->load(QUrl(QString::fromStdString(course() + "fig0301.zr")));
    ASSERT_TRUE(waitUntil(
        [&] { return v->playback().backdrop()->isVisible() && v->playback().isPlaying(); }, 10000));
    request("QNwav", encodePaddedWideText("v0000"));
    ASSERT_TRUE(waitUntil([&] { return !v->playback().backdrop()->isVisible(); }, 3000));
    EXPECT_FALSE(v->playback().isPlaying());
    v->hide();
}

TEST_F(EndWatchTest, TheFloatingWindowComesWithACircuitNameAndALeftClickClearsIt) {
    auto v = makeViewer(course());
    openOnContents(*v);
    request("AmplisName", encodeNarrowText("/home/t/Orvenco/Ampliscope/ZR_CKTS/lab1.ckt"));
    ASSERT_TRUE(waitUntil([&] { return floatingWindow() && floatingWindow()->isVisible(); }, 3000));
    QWidget* button = floatingWindow();
    // Left edge 1920 - 322 = 1598, right edge 1598 + 178 = 1776.
    EXPECT_EQ(button->geometry(), QRect(1920 - 322, 0, 178, 65));
    EXPECT_TRUE(button->windowFlags() & Qt::WindowStaysOnTopHint);

    mouse(button, QEvent::MouseButtonPress, Qt::LeftButton);
    EXPECT_TRUE(button->findChild<QWidget*>("picKev29")->isVisible());
    mouse(button, QEvent::MouseButtonRelease, Qt::LeftButton);
    // Asked for afresh, because the release takes the window away and the earlier pointer may no
    // longer be valid.
    EXPECT_FALSE(floatingWindow());
    EXPECT_EQ(memory.blocks["AmplisName"][0], 0);
    test::ViewerFixture::pause(1500); // the next ticks do not bring it back
    EXPECT_FALSE(floatingWindow());
    v->hide();
}

TEST_F(EndWatchTest, RightClickYesRaisesBothEndFlagsAndEnds) {
    auto v = makeViewer(course());
    openOnContents(*v);
    request("AmplisName", encodeNarrowText("/x/lab1.ckt"));
    ASSERT_TRUE(waitUntil([&] { return floatingWindow() && floatingWindow()->isVisible(); }, 3000));
    // The answer is queued before the press, as the question is asked and answered inside that
    // call.
    boxes.answerNext(mb::No);
    mouse(floatingWindow(), QEvent::MouseButtonPress, Qt::RightButton);
    EXPECT_EQ(ended, 0);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].prompt, "Are you sure you want to quit?");
    EXPECT_EQ(boxes.shown[0].x.offset, -150);

    boxes.answerNext(mb::Yes);
    // No release is sent: the press alone asks, and the window is still there after the No.
    mouse(floatingWindow(), QEvent::MouseButtonPress, Qt::RightButton);
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(memory.blocks["AmplisEnd"][0], 1);
    EXPECT_EQ(memory.blocks["LadderonEnd"][0], 1);
    v->hide();
}
