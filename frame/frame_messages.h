// Private messages of the frame window: frame message N is WM_USER + N.
// Every socket, name lookup and cross-module request reaches the frame as one
// of these; the frame window procedure hands it to the owning module.
#pragma once

constexpr unsigned kWmUser = 0x0400; // WM_USER, without <windows.h>
constexpr unsigned FrameMessage(unsigned n) { return kWmUser + n; }

enum FrameMessageId : unsigned {
    FM_EXTERNAL_RUN = 200,  // interface for other programs: run the shared text as a command
    FM_EXTERNAL_EVAL = 201, // interface for other programs: evaluate the shared text in place
};
