// Stand-ins for services of this folder's modules that are not built yet.
// Each keeps the real name and signature, does the least that lets its
// callers run, and goes when the real module lands.
#pragma once

// ---- used by window creation ----
// The value of the last pending-join entry equal to the channel name (1 open
// minimised, 2 maximised), 0 when none; removes every such entry. The
// stand-in has no pending joins.
int TakePendingJoin(const char *channel);
