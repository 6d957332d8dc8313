// The pre-translation chain of the message loop: every queued message is
// offered to the script dialogs, the script editor (with its accelerators),
// the two playback dialogs, the MDI system accelerators and the frame
// accelerators before it is translated and dispatched; the first that takes
// it ends the chain.
#pragma once
#include <windows.h>

// Offers one message to the chain and dispatches it when nothing took it.
void PreTranslateAndDispatch(MSG *message);
