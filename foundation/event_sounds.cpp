// The sound files of the event kinds (see event_sounds.h).
#include "foundation/event_sounds.h"

#include "foundation/bounded_text.h"
#include "foundation/file_paths.h"
#include "foundation/program_paths.h"
#include "foundation/settings_schema.h"
#include "foundation/settings_store.h"
#include "foundation/string_list.h"

// Keeps the sound file chosen for each event kind in one list, whose nodes carry the kind as their
// value. Loading rebuilds the list from the settings file, and saving writes it back under one key
// per kind. A kind without a node counts as having no sound, so lookups return an empty text for
// it.
StringListNode *EventSoundFiles;

static_assert(sizeof kEventSoundKeys / sizeof kEventSoundKeys[0] == SOUND_KIND_COUNT,
              "one settings key per event kind");

static StringListNode *FindKind(int kind)
{
    for (StringListNode *node = EventSoundFiles; node; node = node->next)
        if (node->value == kind) return node;
    return nullptr;
}

// The result points to the node's text and not to buffer, so use the copy in buffer when the name
// must outlast a change to the list.
const char *GetEventSoundFile(int kind, char *buffer, size_t size)
{
    const StringListNode *node = FindKind(kind);
    const char *name = node ? node->text : "";
    if (buffer && size) CopyText(buffer, size, name);
    return name;
}

void SetEventSoundFile(int kind, const char *name)
{
    // The old node goes first so that a kind has one node; FindKind stops at the first match.
    if (StringListNode *node = FindKind(kind)) EventSoundFiles = ListRemoveNode(EventSoundFiles, node);
    EventSoundFiles = ListAdd(EventSoundFiles, name ? name : "", 0, kind);
}

void LoadEventSoundFiles()
{
    ListFree(EventSoundFiles);
    EventSoundFiles = nullptr;
    for (int kind = 0; kind < SOUND_KIND_COUNT; kind++) {
        char value[kValueBuffer];
        IniReadString(kSectionEventSounds, kEventSoundKeys[kind], nullptr, value, sizeof value, SettingsPath);
        if (!value[0]) continue;
        ExpandProgramPath(value);
        EventSoundFiles = ListAdd(EventSoundFiles, (const char *)value, 0, kind);
    }
}

void SaveEventSoundFiles()
{
    IniWriteString(kSectionEventSounds, nullptr, nullptr, SettingsPath);
    for (int kind = 0; kind < SOUND_KIND_COUNT; kind++) {
        char name[kValueBuffer];
        GetEventSoundFile(kind, name);
        // A kind with an empty name is skipped just like one without a node, and neither gets a
        // node on the next load.
        if (!name[0]) continue;
        IniWriteString(kSectionEventSounds, kEventSoundKeys[kind], PathRelativeToProgramDir(name), SettingsPath);
    }
}

void FreeEventSoundFiles()
{
    ListFree(EventSoundFiles);
    // Cleared so that later lookups find an empty list instead of freed nodes.
    EventSoundFiles = nullptr;
}
