// The channel family of numeric replies: the names list (353/366) that
// rebuilds a channel window's member list, the topic replies (331/332/333)
// that set the window's topic, history and title, the channel modes and
// creation time (324/329), the invitation sent (341), the refusals of a
// join (403, 405, 471, 473-475, 477, 553, 556) and of a line (404, 410).
// Replies of the family not handled here are left to the common display.
// Server text is only stored, compared and printed, never run as script.
#pragma once

#include "frame/window_record.h"

struct ServerMessage;

// Creation-time replies (329) not to be shown: one for each 324 that
// answered a mode query the client sent by itself.
inline int &ChannelSilentCreationReplies(WindowRecord *r) { return r->channelCounters[2]; }

// Takes a reply of the channel family (1) or leaves it to the default
// display (0).
int HandleChannelReply(ServerMessage *message);

// The rule for a refused (re)join of channel: its pending join is taken;
// a channel window that waited to rejoin (or was kept) goes back to state
// 0 and is kept for the next connection while the keep-channels option is
// on, else closed without a PART. 1 when such a window was found.
int ApplyRejoinFailureRule(const char *channel);

// Forgets the names burst in progress and the topic-block flag (a
// connection begins or ends).
void ResetChannelReplyState();
