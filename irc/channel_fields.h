// Where a channel window's record keeps the channel state that the server
// handlers, the connection's teardown, the numeric replies and the
// on-connect rejoin share. The record's own fields carry the names the
// window list gave them; these accessors name them as the channel code
// reads them, so every module uses the same field for the same state.
#pragma once
#include "frame/window_record.h"

// Rejoin state: 0 normal, 1 rejoin after a kick requested, 2 rejoin due,
// 3 rejoin sent. Closing a window in a state other than 0 sends no PART.
inline int &ChannelRejoinState(WindowRecord *r) { return r->rejoinFlag; }
// The window stays although the user is no longer on the channel.
inline int &ChannelKeepFlag(WindowRecord *r) { return r->channelCounters[0]; }
// MODE queries sent by the client itself whose replies are not shown.
inline int &ChannelSilentModeQueries(WindowRecord *r) { return r->channelCounters[1]; }
// 2 once the user has left the channel (parted or kicked), else 0; a window
// in state 2 closes without sending PART.
inline unsigned char &ChannelLeftState(WindowRecord *r) { return r->channelState; }
// Set before the channel code closes the window itself, so that closing
// sends no PART (the close handling's own once-only flag).
inline unsigned char &ChannelCloseWithoutPart(WindowRecord *r) { return r->closingFlag; }
// Address-list state: 0 not filled, 2 the own join asked for the members'
// addresses (the address list clears it).
inline unsigned char &ChannelAddressState(WindowRecord *r) { return r->channelAddresses; }
// The topic history, newest first, no duplicates (a string list).
inline StringListNode *&ChannelTopicHistory(WindowRecord *r) { return r->extraList; }
