// Member-list benchmark: a channel window's member list of 10,000 members,
// built one UpdateChannelMember call per member in arrival order (as a
// NAMES burst adds them) and so sorted by rank and name, then checked. The
// goal is under 50 ms for the whole build with the list box rows; the
// figure without the list box shows the part of the member data alone.
// Run: build-dir/wine-run build-dir/bench/member_list_bench.exe [members]
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "foundation/bounded_text.h"
#include "foundation/option_vectors.h"
#include "foundation/program_paths.h"
#include "foundation/string_list.h"
#include "frame/child_window.h"
#include "frame/colours.h"
#include "frame/frame_window.h"
#include "frame/member_list.h"
#include "frame/window_create.h"
#include "frame/window_list.h"
#include "irc/prefix_tables.h"

namespace {

// Hands messages to DefFrameProcA rather than DefWindowProcA, because an MDI frame's default
// handling needs the client window's handle. MdiClient is read afresh for each message, so
// messages that arrive after MakeFrame has stored the handle use it.
LRESULT CALLBACK BenchFrameProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return DefFrameProcA(window, MdiClient, message, wParam, lParam);
}

// Empties the message queue and returns, since PeekMessageA does not wait as GetMessageA would.
// BuildOnce calls it before and after its timed loop, so messages queued by opening or closing a
// window are handled outside the measured time.
void Pump()
{
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}

// Sets up what CreateTypedWindow needs: default options, the window classes, a frame, its MDI
// client and the colours. The classes are registered before windows are created, and the frame
// comes before the client because it is the client's parent. Returns false if either window could
// not be made.
bool MakeFrame()
{
    char temp[MAX_PATH];
    GetTempPathA(sizeof temp, temp);
    std::string ini = std::string(temp) + "member_list_bench.ini";
    // Deleting a file left by an earlier run keeps its settings out of this one.
    DeleteFileA(ini.c_str());
    CopyText(SettingsPath, ini.c_str());
    ResetOptionsToDefaults();
    HINSTANCE instance = GetModuleHandleA(nullptr);
    WNDCLASSA wc = {};
    wc.lpfnWndProc = BenchFrameProc;
    wc.hInstance = instance;
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    wc.hbrBackground = (HBRUSH)(COLOR_APPWORKSPACE + 1);
    wc.lpszClassName = "MemberListBench";
    RegisterClassA(&wc);
    RegisterChildWindowClasses();
    MainWindow = CreateWindowA("MemberListBench", "bench", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, 0, 0, 1000, 700,
                               nullptr, nullptr, instance, nullptr);
    // There is no window menu to maintain, and the first MDI child gets the identifier 800.
    CLIENTCREATESTRUCT ccs = {nullptr, 800};
    MdiClient = CreateWindowExA(0, "MDICLIENT", nullptr, WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_CLIPSIBLINGS,
                                0, 0, 900, 600, MainWindow, nullptr, instance, &ccs);
    if (!MainWindow || !MdiClient) return false;
    ShowWindow(MainWindow, SW_SHOWNORMAL);
    SetDefaultColourScheme();
    CacheSchemeColours();
    InitColours();
    AppActiveWindow = MainWindow;
    Pump();
    return true;
}

// Nicks in a reproducible arrival order: random names, about 3 % operators
// and 10 % voiced members.
struct Arrival {
    std::string nick;
    int32_t bits;
};

std::vector<Arrival> Arrivals(int count)
{
    std::vector<Arrival> out;
    unsigned seed = 12345;
    // The comma expression advances the seed first, then yields its bits 16 to 30, a value from 0
    // to 32767. The unsigned arithmetic wraps by definition, so the fixed seed gives the same
    // sequence on each run.
    auto next = [&]() { return seed = seed * 1103515245u + 12345u, (seed >> 16) & 0x7FFF; };
    const char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ_[]";
    for (int i = 0; i < count; i++) {
        std::string nick;
        // A remainder of 0 to 8 gives 4 to 12 random characters before the number is added.
        int length = 4 + (int)(next() % 9);
        // The subtraction keeps the array's terminating zero out of the choice.
        for (int k = 0; k < length; k++) nick += letters[next() % (sizeof letters - 1)];
        nick += std::to_string(i); // unique
        int kind = (int)(next() % 100);
        int32_t bits = 1;
        if (kind < 3) bits |= PrefixSymbolToModeBit("@");
        else if (kind < 13) bits |= PrefixSymbolToModeBit("+");
        out.push_back({nick, bits});
    }
    return out;
}

// Milliseconds on the performance counter; only the difference of two calls has a meaning. With a
// frequency of 10,000,000, a difference of 25,000 ticks is 2.5 ms.
double Now()
{
    LARGE_INTEGER t, f;
    QueryPerformanceCounter(&t);
    QueryPerformanceFrequency(&f);
    return (double)t.QuadPart * 1000.0 / (double)f.QuadPart;
}

// Checks the order (rank, then name) and that rows and members agree.
bool Sorted(const WindowRecord *r, int expected)
{
    int n = 0;
    for (const StringListNode *p = r->memberList; p; p = p->next, n++) {
        // Each step compares a member with its successor, so the last one has nothing to be
        // compared with.
        if (!p->next) break;
        int a = ModeBitsToPrefixIndex(p->value), b = ModeBitsToPrefixIndex(p->next->value);
        bool aRank = ModeBitsToPrefixSymbol(p->value) != 0, bRank = ModeBitsToPrefixSymbol(p->next->value) != 0;
        // A smaller prefix index ranks higher and must come first; members without a prefix symbol
        // come after all those with one.
        if (aRank && bRank && a > b) return false;
        if (!aRank && bRank) return false;
        // Names count only between members of equal rank, or between two without a rank.
        if (aRank == bRank && (!aRank || a == b) && CompareListText(p->text, p->next->text) > 0) return false;
    }
    n = ListCount(r->memberList);
    // Without a list box the member count stands in for the row count, so only the member data is
    // checked.
    int rows = r->sideList ? (int)SendMessageA(r->sideList, LB_GETCOUNT, 0, 0) : n;
    return n == expected && rows == expected;
}

// Builds the list once; returns the milliseconds, or -1 when the result is wrong.
double BuildOnce(const std::vector<Arrival> &arrivals, bool withListBox, int run)
{
    char name[32];
    FormatText(name, sizeof name, "#bench%d", run);
    HWND window = CreateTypedWindow(name, WT_CHANNEL, 0, 0);
    if (!window) return -1;
    ShowWindow(window, SW_RESTORE);
    Pump();
    WindowRecord *r = FindWindowRecord(window);
    HWND list = r->sideList;
    // Hides the list box from UpdateChannelMember for the data-only figure; the handle was saved
    // above and is put back after the check.
    if (!withListBox) r->sideList = nullptr;
    double start = Now();
    for (const Arrival &a : arrivals) UpdateChannelMember(a.nick.c_str(), r, MEMBER_CHANGE, a.bits);
    double ms = Now() - start;
    // Checked after the clock stops and before the handle is restored, because Sorted would
    // otherwise ask the list box for its row count.
    bool ok = Sorted(r, (int)arrivals.size());
    r->sideList = list;
    ClearChannelMembers(r);
    // Closing may or may not destroy the window and free its record, so each later step runs only
    // if the one before left something behind.
    SendMessageA(window, WM_CLOSE, 0, 0);
    if (IsWindow(window)) DestroyWindow(window);
    if (IsWindowRecordAlive(r)) FreeWindowRecord(r);
    Pump();
    return ok ? ms : -1;
}

} // namespace

int main(int argc, char **argv)
{
    int count = argc > 1 ? atoi(argv[1]) : 10000;
    // atoi gives 0 for text that is not a number, so such an argument also selects the default.
    if (count < 1) count = 10000;
    if (!MakeFrame()) {
        printf("member_list_bench: no frame window\n");
        return 1;
    }
    ResetServerAnnouncements();
    std::vector<Arrival> arrivals = Arrivals(count);
    constexpr int kRuns = 5;
    std::vector<double> with, without;
    for (int run = 0; run < kRuns; run++) {
        double ms = BuildOnce(arrivals, true, run);
        // The offset of 10 keeps the window names apart: #bench0 to #bench4 with the list box,
        // #bench10 to #bench14 without.
        double data = BuildOnce(arrivals, false, 10 + run);
        if (ms < 0 || data < 0) {
            printf("member_list_bench: the list came out wrong\n");
            return 1;
        }
        with.push_back(ms);
        without.push_back(data);
    }
    // Ascending order puts the best time at index 0 and the median of the five runs at index 2.
    std::sort(with.begin(), with.end());
    std::sort(without.begin(), without.end());
    printf("member list: %d members built and sorted by rank and name in %.1f ms with the list box "
           "(median %.1f), %.1f ms without (median %.1f); best of %d runs, goal under 50 ms\n",
           count, with[0], with[kRuns / 2], without[0], without[kRuns / 2], kRuns);
    DestroyWindow(MainWindow);
    return 0;
}
