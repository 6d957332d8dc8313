// The pre-translation chain of the message loop (see message_loop.h).
#include "frame/message_loop.h"

#include "dialogs/dialogs_standins.h"
#include "extensions/extensions_standins.h"
#include "frame/startup.h"
#include "frame/window_list.h"

// Hands one message to a sequence of takers, each of which ends the function when it consumes the
// message, so translation and dispatch run only for a message nobody took. The order is the
// priority: while the script editor is active, its accelerators win over the frame's. A null
// message is ignored.
void PreTranslateAndDispatch(MSG *message)
{
    if (!message) return;
    for (ScriptDialog *d = StandinScriptDialogs; d; d = d->next)
        if (d->window && IsDialogMessageA(d->window, message)) return;
    if (ScriptEditorWindow && GetActiveWindow() == ScriptEditorWindow) {
        // Accelerators go before IsDialogMessageA, which would otherwise take keys such as Tab or
        // Enter as dialog navigation.
        if (DialogAccelerators && TranslateAcceleratorA(ScriptEditorWindow, DialogAccelerators, message)) return;
        if (IsDialogMessageA(ScriptEditorWindow, message)) return;
    }
    if (PlaybackQueueDialog && IsDialogMessageA(PlaybackQueueDialog, message)) return;
    if (PlaybackSettingsDialog && IsDialogMessageA(PlaybackSettingsDialog, message)) return;
    if (MdiClient && TranslateMDISysAccel(MdiClient, message)) return;
    if (MainWindow && FrameAccelerators && TranslateAcceleratorA(MainWindow, FrameAccelerators, message)) return;
    TranslateMessage(message);
    DispatchMessageA(message);
}
