// The frame window's small rules: wheel deltas to scroll steps, and the
// toolbar's map of button ids to posted main-menu commands.
#include "frame/frame_window.h"

#include <gtest/gtest.h>

#include "frame/command_ids.h"
#include "frame/window_list.h"

namespace {

struct WheelCase {
    int delta, lines;
    int steps, pages;
};

TEST(WheelScrollSteps, NotchesLinesAndPages)
{
    const WheelCase cases[] = {
        {120, 3, -3, 0},    // away from the user: three lines up
        {-240, 3, 6, 0},    // towards the user: two notches down
        {2000, 3, -3, 0},   // a huge delta counts as one notch
        {-2000, 3, 3, 0},
        {60, 3, 0, 0},      // less than a notch scrolls nothing
        {-119, 3, 0, 0},
        {120, 0, -3, 0},    // no lines per notch: 3
        {-120, 150, 1, 1},  // above 100: one page per notch
        {250, 5, -10, 0},   // the remainder is dropped
    };
    for (const WheelCase &c : cases) {
        int steps = 99, pages = 99;
        WheelScrollSteps(c.delta, c.lines, &steps, &pages);
        EXPECT_EQ(c.steps, steps) << c.delta << " " << c.lines;
        EXPECT_EQ(c.pages, pages) << c.delta << " " << c.lines;
    }
}

class Toolbar : public ::testing::Test {
protected:
    void SetUp() override
    {
        saved_ = MainWindow;
        MainWindow = CreateWindowA("STATIC", "frame", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
        MSG m;
        while (PeekMessageA(&m, MainWindow, 0, 0, PM_REMOVE)) {}
    }
    void TearDown() override
    {
        DestroyWindow(MainWindow);
        MainWindow = saved_;
    }
    // The WM_COMMAND posted to the frame, as command and lParam; -1 for none.
    std::pair<int, int> Posted()
    {
        MSG m;
        if (!PeekMessageA(&m, MainWindow, WM_COMMAND, WM_COMMAND, PM_REMOVE)) return {-1, -1};
        return {(int)m.wParam, (int)m.lParam};
    }
    HWND saved_;
};

TEST_F(Toolbar, ButtonsPostMainMenuCommands)
{
    struct Row {
        int button, command, lParam;
    };
    const Row rows[] = {{201, IDM_CONNECT, 0},  {202, IDM_CONNECT, 0},     {207, IDM_FAVOURITES, 1},
                        {212, IDM_EDIT_SCRIPTS, 0}, {223, IDM_DCC_SEND, 2}, {224, IDM_DCC_CHAT, 2},
                        {227, IDM_NOTIFY_WINDOW, 0}, {229, IDM_URL_WINDOW, 0}, {232, IDM_CASCADE, 1},
                        {237, IDM_ABOUT, 0}};
    for (const Row &r : rows) {
        EXPECT_EQ(1, MapToolbarCommand(r.button)) << r.button;
        EXPECT_EQ(std::make_pair(r.command, r.lParam), Posted()) << r.button;
    }
    // Inside the range but without a command: handled, nothing posted.
    EXPECT_EQ(1, MapToolbarCommand(200));
    EXPECT_EQ(1, MapToolbarCommand(235));
    EXPECT_EQ(std::make_pair(-1, -1), Posted());
    // Outside the range: not a toolbar id.
    EXPECT_EQ(0, MapToolbarCommand(199));
    EXPECT_EQ(0, MapToolbarCommand(238));
    EXPECT_EQ(0, MapToolbarCommand(IDM_CONNECT));
}

} // namespace
