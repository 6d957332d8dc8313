// The member list of a channel window. The members are kept twice: as a
// string list with a hash index in the window record (the data the handlers
// and identifiers read) and as the rows of the owner-drawn list box beside
// the text (the view), both in the same order: by rank (the highest
// member-prefix first), then by name without case. UpdateChannelMember is the
// one way members are added, changed, tested or removed (ClearChannelMembers
// empties them all); it keeps the list box's scroll position, caret and
// selection steady while rows come and go. Also the width and side of the
// list: a per-channel setting, the options dialog and the splitter drag.
#pragma once
#include <windows.h>

#include <cstdint>

struct WindowRecord;
struct StringListNode;

// Longest nick a member may have.
constexpr int kMaxMemberNick = 99;

// Words of a member node (a StringListNode of WindowRecord::memberList):
// text the nick, value the mode bits (bit 1 for every member, the other bits
// those of the member-prefix table), and
constexpr int kMemberFirstCharWord = 1; // words1[1]: the nick's first character, lower-cased
constexpr int kMemberStateWord = 4;     // words1[4]: the state word (operation 3; 2 after leaving)
constexpr int kMemberColourFixedWord = 0; // words2[0]: 2 the row colour was set explicitly, 0 by rules
// Remembered member attributes (WindowRecord::rememberedMembers): text the
// nick, words1[0] the colour index, words2[0] the colour-fixed flag.
constexpr int kRememberedColourWord = 0;

// The operations of UpdateChannelMember.
enum MemberOperation {
    MEMBER_REMOVE = 0,    // returns the former mode bits, 0 when not a member
    MEMBER_CHANGE = 1,    // value > 0 adds bits (creating the member), < 0 removes -value's bits
    MEMBER_TEST = 2,      // value 0: the mode bits; else value when any of its bits is set, else 0
    MEMBER_SET_STATE = 3, // stores value in the state word; returns the mode bits
};

// Adds, changes, tests or removes a member (see MemberOperation); the result
// is mode bits or 0. An empty nick or one longer than 99 characters, a record
// no longer in the window list, or a window that is not a channel gives 0 and
// changes nothing.
int32_t UpdateChannelMember(const char *nick, WindowRecord *record, int operation, int32_t value);

// Changes switch a shown list box's redraw off; it is switched on again,
// with one redraw of the whole list, when the program next waits for
// messages, or at once through this call.
void RedrawMemberList(WindowRecord *record);

// Empties a channel's member list, its remembered attributes, its member
// hash table and its list box (the channel was left or the connection ended).
void ClearChannelMembers(WindowRecord *record);

// The rename bookkeeping. The nick-change handler sets kMemberRenaming
// around removing the old nick and adding the new one, so the row's colour,
// colour-fixed flag and selection carry over; the removal records
// kMemberWasSelected or kMemberWasNotSelected, and the re-add clears all.
constexpr int kMemberRenaming = 2;
constexpr int kMemberWasSelected = 4;
constexpr int kMemberWasNotSelected = 8;
extern int MemberRenameFlags;
extern int RenamedMemberColour;      // the removed row's colour: 0-15, or 99
extern int RenamedMemberColourFixed; // the removed member's colour-fixed flag, -1 when none

// The side of a channel's member list.
enum MemberListPosition { MEMBER_LIST_RIGHT = 0, MEMBER_LIST_LEFT = 1, MEMBER_LIST_NONE = 2 };

// The width in pixels stored for the channel (0 when none), at most the
// client width less 2 (less the scroll bar's width while it is visible).
int GetChannelListWidth(HWND window);
// 0, 1 or 2 from the channel's stored position word; the global default when
// nothing (or an unknown word) is stored or the window is not a channel.
int GetChannelListPosition(HWND window);
// Recomputes the record's side-list width: for a channel with mode 1 the
// stored (else the global) width when positive, limited as above; otherwise
// the width of a sample text of sideListChars characters in the window font,
// plus a vertical scroll bar, plus 3.
void SetMemberListWidth(WindowRecord *record, int mode);

// The option bits of the member-list dialog (template 650).
constexpr int kListOptionRight = 1;
constexpr int kListOptionLeft = 2;
constexpr int kListOptionNone = 4;
constexpr int kListOptionClearAll = 8;   // delete every per-channel value first
constexpr int kListOptionDefault = 16;   // this window's side and width become the defaults
constexpr int kListOptionResetWidth = 32;
// Runs the member-list dialog for a channel window and applies its result;
// the error sound for any other window.
void EditChannelListSettings(HWND window);
// Applies the dialog's option bits to a channel window (0 does nothing).
void ApplyChannelListSettings(HWND window, int flags);

// The splitter between the text and the member list. phase 0 button down,
// 1 mouse move; buttons are the MK_ key flags. Over the hot zone the cursor
// becomes the west-east sizing cursor; a press there runs the drag in a local
// message loop. 1 when a drag took place and was handled, else 0.
int ChannelSplitterMouse(WindowRecord *record, POINT point, int buttons, int phase);
// Draws the drag bar at point.x (a two-pixel focus rectangle from x + 3 to
// x + 5 over the list's height), erasing the previous one first. phase 0
// the first move (the mouse is captured), 1 a later move, 2 only erase.
void DrawSplitterBar(WindowRecord *record, POINT point, int phase);
