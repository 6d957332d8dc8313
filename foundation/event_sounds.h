// The sound files of the eight event kinds that can play a file of the
// user's choice instead of a beep: kept in one string list (each node's text
// a full path, its value the kind), loaded from and saved to one section of
// the settings file with one key per kind. Paths inside the program folder
// are stored relative to it. Whether an event plays its file is decided by
// the event's sound mode in the option vectors; playing belongs to media/.
#pragma once
#include <cstddef>

struct StringListNode;

// The event kinds.
enum EventSoundKind {
    SOUND_PRIVATE = 0,       // a private conversation starts (query, message window, chat)
    SOUND_NOTICE = 1,        // a notice arrives
    SOUND_INVITE = 2,        // an invitation arrives
    SOUND_DISCONNECT = 3,    // the server connection is lost or fails
    SOUND_FILE_OFFER = 4,    // a file offer arrives
    SOUND_HIGHLIGHT = 5,     // the default highlight rule matches
    SOUND_ALERT = 6,         // a window alert starts
    SOUND_TRANSFER_END = 7,  // a file transfer ends
    SOUND_KIND_COUNT = 8
};

// The sound files (owned here).
extern StringListNode *EventSoundFiles;

// The sound file of the kind, an empty text when it has none. With a buffer
// the name is also copied there (cut to size bytes; emptied when none). The
// result stays valid until the kind's file is changed.
const char *GetEventSoundFile(int kind, char *buffer, size_t size);
inline const char *GetEventSoundFile(int kind) { return GetEventSoundFile(kind, nullptr, 0); }
template <size_t N> inline const char *GetEventSoundFile(int kind, char (&buffer)[N])
{
    return GetEventSoundFile(kind, buffer, N);
}

// Replaces the kind's entry with the file name (an empty name gives an entry
// with an empty text, which is not saved).
void SetEventSoundFile(int kind, const char *name);

// Replaces the held files by the eight values of the settings file, each
// expanded against the program folder.
void LoadEventSoundFiles();
// Rewrites the section: every kind whose file name is not empty, relative to
// the program folder when it lies inside it.
void SaveEventSoundFiles();
// Frees the list (shut-down).
void FreeEventSoundFiles();
