// Private messages of the frame window: frame message N is WM_USER + N.
// Every socket, name lookup and cross-module request reaches the frame as one
// of these; the frame window procedure hands it to the owning module.
#pragma once

constexpr unsigned kWmUser = 0x0400; // WM_USER, without <windows.h>
constexpr unsigned FrameMessage(unsigned n) { return kWmUser + n; }

enum FrameMessageId : unsigned {
    // Dispatched by the frame window procedure (frame_window.cpp) to the
    // owning module.
    FM_LOCAL_HOST_LOOKUP = 10,   // local host lookup finished
    FM_LOOKUP_QUEUE_REPLY = 11,  // host-lookup queue reply
    FM_SERVER_LOOKUP = 12,       // server host lookup finished
    FM_SERVER_CONNECTED = 13,    // server socket connected
    FM_SERVER_SOCKET = 14,       // server socket event
    FM_DCC_GET_CONNECT = 15,     // incoming transfer socket
    FM_DCC_GET_OFFERS = 16,      // offer the waiting receives
    FM_DCC_GET_LISTEN = 17,      // incoming transfer listening socket
    FM_DCC_GET_DATA = 18,        // incoming transfer data socket
    FM_DCC_SEND_CONNECT = 20,    // outgoing transfer connecting socket
    FM_DCC_SEND_LISTEN = 22,     // outgoing transfer listening socket
    FM_DCC_SEND_DATA = 23,       // outgoing transfer data socket
    FM_DCC_CHAT_CONNECT = 28,    // chat connecting socket
    FM_DCC_CHAT_DATA = 29,       // chat data socket
    FM_DCC_CHAT_LISTEN = 30,     // chat listening socket
    FM_DCC_PENDING_CHATS = 32,   // act on taken-over and new chats
    FM_FINGER_LOOKUP = 34,       // finger host lookup finished
    FM_FINGER_CONNECTED = 35,    // finger socket connected
    FM_FINGER_READABLE = 36,     // finger socket readable
    FM_IDENT_START = 41,         // start the ident server
    FM_IDENT_ACCEPT = 42,
    FM_IDENT_READ = 43,
    FM_IDENT_WRITE = 44,
    FM_FINGER_SERVER_START = 45, // start the finger server
    FM_FINGER_SERVER_ACCEPT = 46,
    FM_FINGER_SERVER_READ = 47,
    FM_FINGER_SERVER_WRITE = 48,
    FM_PROXY_CONNECTED = 49,     // proxy socket connected
    FM_PROXY_READABLE = 50,      // proxy socket readable
    FM_LISTEN_START = 51,        // start the listening server
    FM_LISTEN_ACCEPT = 52,
    FM_LISTEN_REQUEST = 53,
    FM_SCRIPT_SOCKET_ACCEPT = 55,
    FM_SCRIPT_SOCKET_EVENT = 56,
    FM_SCRIPT_SOCKET_CONNECT = 57,
    FM_SCRIPT_SOCKET_DRAINED = 58,
    FM_CHANNEL_PROPERTIES = 61,  // run the channel properties dialog
    FM_ON_CONNECT_COMMANDS = 62, // run the on-connect actions
    FM_COLOUR_POPUP_CLOSED = 63,
    FM_TRAY_NOTIFY = 65,         // tray icon callback
    FM_LOCK = 67,                // lock (lParam non-zero) and unlock
    FM_BACKGROUND_MENU = 68,     // the MDI client background's context menu at the point
    FM_TRAY_COMMAND = 71,        // tray operation wParam
    FM_SPEAKING_CHARACTERS = 72, // speaking characters: lParam 1 follow the frame, 0 ask the version
    FM_START_EVENT = 73,         // run the start-type event handlers (event 35)
    FM_HIGH_RES_TIMERS = 76,     // high-resolution script timers due
    FM_CONTINUE_SENDING = 77,
    FM_OPEN_ADDRESS = 78,        // a request from outside to open a server address
    FM_SCRIPT_FILES_CHANGED = 80,
    FM_EXTERNAL_RUN = 200,  // interface for other programs: run the shared text as a command
    FM_EXTERNAL_EVAL = 201, // interface for other programs: evaluate the shared text in place
};
