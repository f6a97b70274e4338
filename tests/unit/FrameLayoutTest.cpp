/*
 * Checks the sizes worked out for the list area from the width and height given, and the names,
 * captions and left edges of the toolbar buttons, without opening a window.
 */
#include "SecondaryLayout.h"
#include "Toolbar.h"

#include <gtest/gtest.h>
#include <string>

using namespace halcyra;

TEST(FrameLayout, TheListAreaAfterAResize) {
    const ListAreaLayout l = listAreaLayout(800, 500, 89);
    EXPECT_EQ(l.listWidth, 760);
    EXPECT_EQ(l.listHeight, 400);
    EXPECT_EQ(l.searchButtonLeft, 704);
    EXPECT_EQ(l.searchBoxWidth, 651);
    EXPECT_EQ(l.indexBoxWidth, 640);
    // A width of 50 leaves no room beside the search button, so the box width stops at 0.
    EXPECT_EQ(listAreaLayout(50, 0, 89).searchBoxWidth, 0); // would be negative
}

TEST(FrameLayout, TheToolbarRow) {
    // The button passed in fills the OtherWindow position; the Previous button keeps its own
    // caption.
    const ToolbarButtons search = toolbarWith({"cmdIndex", "&Index"});
    EXPECT_EQ(std::string(search[static_cast<std::size_t>(ToolbarPosition::OtherWindow)].name),
              "cmdIndex");
    EXPECT_EQ(std::string(search[static_cast<std::size_t>(ToolbarPosition::Previous)].caption),
              "&<<");
    EXPECT_EQ(std::string(viewerToolbar()[static_cast<std::size_t>(ToolbarPosition::Section)].name),
              "cmdSecn");
    EXPECT_EQ(buttonLeftTwips(static_cast<std::size_t>(ToolbarPosition::Section)), 8955);
    EXPECT_EQ(std::string(placeholderPage(WindowKind::History)), "hist.zr");
}
