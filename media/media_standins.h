// Stand-ins for services of this folder's modules that are not built yet.
// Each keeps the real name and signature, does the least that lets its
// callers run, and goes when the real module lands.
#pragma once

// ---- used by the settings loader ----
// Start-up loader of the speaking-character settings.
void LoadAgentSettings();

// 1 while a MIDI, MP3 or wave file is playing (the stand-in answers
// StandinMediaPlaying).
int MediaPlaying();
extern int StandinMediaPlaying;

// ---- used by the window records and the window system menu ----
struct WindowRecord;
// Lets the voice-command menu follow the focused window: 1 when one exists.
int ActivateVoiceMenu();
// A window's speak choice: 0 off, 1 on, 2 default (the stand-in: 2).
int GetWindowSpeakMode(WindowRecord *record);

// ---- used by the frame start-up, frame window and close sequence ----
void AgentUnload(void *character, int all);
void SaveAgentSettings();
void ReleaseVoiceCommands();
void AgentTimerTick(int kind);
void AgentFollowMainWindow();
// The stand-in has no character server: its no-version answer "0".
int AgentServerInfo(char *out, int kind);
int QueuedSoundName(char *buffer, int kind);
void RemoveQueuedSounds(int kind);
void PlayNextQueuedSound(int kind);
int PlaySoundFile(const char *file, char *scratch, int mode);
void FreeSoundQueue();

// ---- used by the handlers of server commands ----
#include <windows.h>
struct ServerMessage;
// Queues the speaking character's announcement of the kind for the message
// (the stand-in counts the calls and keeps the last kind).
void AgentAnnounceEvent(ServerMessage *message, int kind);
extern int StandinAgentAnnouncements, StandinAgentLastKind;
// 1 when lines of the window (kind 1 channel, 2 private) are spoken (the
// stand-in: never).
int AgentSpeaksForWindow(WindowRecord *record, int kind);
// 1 when text, a line from nick, was a sound request that was handled (the
// stand-in handles none).
int HandleSoundRequest(HWND window, const char *nick, const char *text);
