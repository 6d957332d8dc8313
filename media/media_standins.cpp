// Stand-ins for services of this folder's modules that are not built yet
// (see media_standins.h).
#include "media/media_standins.h"

// ---- used by the settings loader ----
void LoadAgentSettings() {}

int StandinMediaPlaying = 0;
int MediaPlaying() { return StandinMediaPlaying; }

// ---- used by the window records and the window system menu ----
int ActivateVoiceMenu() { return 0; }
int GetWindowSpeakMode(WindowRecord *record) { return 2; }

// ---- used by the frame start-up, frame window and close sequence ----
void AgentUnload(void *, int) {}
void SaveAgentSettings() {}
void ReleaseVoiceCommands() {}
void AgentTimerTick(int) {}
void AgentFollowMainWindow() {}
int AgentServerInfo(char *out, int) { if (out) { out[0] = '0'; out[1] = 0; } return 2; }
int QueuedSoundName(char *, int) { return 0; }
void RemoveQueuedSounds(int) {}
void PlayNextQueuedSound(int) {}
int PlaySoundFile(const char *, char *, int) { return 0; }
void FreeSoundQueue() {}

// ---- used by the handlers of server commands ----
int StandinAgentAnnouncements = 0, StandinAgentLastKind = -1;
void AgentAnnounceEvent(ServerMessage *, int kind)
{
    StandinAgentAnnouncements++;
    StandinAgentLastKind = kind;
}
int AgentSpeaksForWindow(WindowRecord *, int) { return 0; }
int HandleSoundRequest(HWND, const char *, const char *) { return 0; }
