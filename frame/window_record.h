// WindowRecord: one per child window of the frame (and per window moved out
// to the desktop): its handle, name, type, text buffer, controls, font, log,
// options and the state the modules keep per window. The records sit in one
// global list, WindowList, in creation order (window_list.cpp finds them by
// handle or by name).
#pragma once
#include <windows.h>

#include "foundation/hash_table.h"

struct StringListNode;

// Window types (WindowRecord::type) and their subtypes.
enum WindowType : unsigned char {
    WT_STATUS = 0,
    WT_CHANNEL = 1,
    WT_PRIVATE = 2,  // subtypes WS_QUERY .. WS_FILE_SERVER
    WT_TRANSFER = 3, // subtypes WS_SEND, WS_RECEIVE
    WT_CHANNEL_LIST = 4,
    WT_FINGER = 5,
    WT_URL_LIST = 6,
    WT_NOTIFY_LIST = 7,
    WT_LINKS = 8,
    WT_CUSTOM = 9, // subtypes WS_CUSTOM_TEXT .. WS_CUSTOM_TEXT_AND_LIST
};

enum WindowSubtype : unsigned char {
    WS_NONE = 0,
    WS_QUERY = 1,
    WS_MESSAGE_WINDOW = 2, // the single-message window
    WS_CHAT = 3,
    WS_FILE_SERVER = 4,
    WS_SEND = 1,
    WS_RECEIVE = 2,
    WS_CUSTOM_TEXT = 0,
    WS_CUSTOM_LIST = 1,
    WS_CUSTOM_TEXT_AND_LIST = 2,
};

struct WindowRecord {
    HWND window;                       // 0 only while the record is being created
    char name[260];                    // channel name, nick, "@name" of a custom window; at most 253 used
    char channelModes[150];
    char channelKey[100];
    char queryAddress[100];            // user@host of a query's correspondent
    char topic[400];
    StringListNode *extraList;         // owned, freed with the record
    char logPath[260];                 // empty while the window does not log
    char baseLogPath[260];             // the log path before a date was added
    int logHandle;                     // the open log file, -1 when closed
    StringListNode *memberList;
    StringListNode *rememberedMembers; // attributes waiting for a member to be added
    HashTable memberHash;              // nick -> member node, 99 buckets
    StringListNode *lineList;          // the text buffer (window lines)
    StringListNode *inputHistory;
    StringListNode *clickList;         // recorded clicks of custom and picture windows
    StringListNode *banList;
    int banListState;
    StringListNode *markerLine;        // the last-read marker's display line, or null
    int markerMode;                    // 0 no dedicated line, 1 dedicated marker line, 2 never
    int markerSeen;                    // starts at 1
    int markerFullFill;
    StringListNode *markerJumpBack;
    int lineCount;                     // lines in lineList
    int lastScrollPosition;            // the last line a view can start at
    int scrollPosition;                // at the end when equal to lastScrollPosition
    unsigned char type;                // WindowType
    unsigned char subtype;             // WindowSubtype
    unsigned char activityLevel;       // 0 none, 1 message, 2 highlight, 3 other text
    unsigned char beepFlag;
    unsigned char alertFlag;
    unsigned char backgroundFlag;      // created in the background
    unsigned char closingFlag;         // the close handling has run
    unsigned char channelState;        // 2 when the user is no longer on the channel
    int sideListWidth;                 // pixels
    int sideListChars;                 // 11 for channels, 10 or a script's value for custom windows
    int timeStampMode;                 // 0 off, 1 on, 2 follow the global option
    int channelLimit;
    unsigned char visibleFlag;         // shown and has a switchbar button
    unsigned char memberListActive;
    unsigned char channelAddresses;    // the channel's member addresses are known
    unsigned char sideListPosition;    // 0 right, 1 left, 2 none
    unsigned char pictureFlag;         // a custom picture window
    unsigned char mouseInside;
    unsigned char customTitle;
    unsigned char urlCatch;
    int rememberedHeight;              // stored for a window whose client height is below 1
    int lineSpacing;                   // 0 normal, 1 double, 2 global option, 3 gap between lines
    int speakChoice;                   // 0 off, 1 on, 2 default
    int listExtent;                    // the widest list item
    int rejoinFlag;
    int tabStops[50];                  // cumulative, in character units: 8, 16, ... 400
    RECT textArea;                     // cached; all -1 until first computed
    HWND inputBox;                     // control 1063 or 0
    HWND sideList;                     // control 1061 or 0
    HWND scrollBar;                    // control 1062 or 0
    int inputBorderWidth;
    int inputBorderHeight;
    int richEditInput;
    int twoLineInput;
    int borderedInput;                 // 1 once the input box has been made
    WNDPROC inputBoxProc;              // the input box's own procedure while subclassed
    HBITMAP backgroundBitmap;
    HGDIOBJ backgroundPalette;         // palette, or a picture-cache bitmap in custom windows
    int backgroundFields[5];           // painting values, drawn extent x and y, background mode
    char *backgroundFile;              // owned heap text
    HGDIOBJ backgroundObject;
    HFONT font;                        // owned
    char fontFace[100];
    int fontSize;
    int fontWeight;
    int charSet;
    int charUnit;                      // pixels
    int lineHeight;                    // pixels
    HICON icon;                        // a custom window's icon, owned
    int channelOptions[8];             // joins, parts, quits, modes, topics, CTCP, nicks, kicks
    int channelCounters[3];
    int switchbarFields[7];
    char customMenuFile[260];
    int customListFlags;
    int customMenuState;
    char inputPrefix[100];             // put back into the input box after every entry
    WindowRecord *next;                // next record in WindowList, null at the tail
};
