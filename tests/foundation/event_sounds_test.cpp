// Event sound files: one entry per kind, empty names not stored, and paths
// in the program folder stored relative to it.
#include "foundation/event_sounds.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "foundation/bounded_text.h"
#include "foundation/program_paths.h"
#include "foundation/settings_schema.h"
#include "foundation/string_list.h"
#include "tests/support/temp_folder.h"

namespace {

// Points the global program folder and settings path at a temporary folder, so that loading and
// saving run against a private ini file, and puts both back afterwards.
class EventSounds : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Both globals are saved before anything overwrites them.
        CopyText(savedFolder, ProgramFolder);
        CopyText(savedSettings, SettingsPath);
        CopyText(ProgramFolder, folder.path().c_str());
        CharLowerA(ProgramFolder);
        CopyText(SettingsPath, ProgramFolder);
        // The name is appended without a separator, so the folder path has to end in a backslash.
        AppendText(SettingsPath, "sounds-test.ini");
        // The list is global as well; emptying it keeps one test's entries out of the next.
        FreeEventSoundFiles();
    }
    void TearDown() override
    {
        FreeEventSoundFiles();
        // This must come before SettingsPath is restored, or the flush would name another file.
        WritePrivateProfileStringA(nullptr, nullptr, nullptr, SettingsPath); // drop the cached file
        CopyText(ProgramFolder, savedFolder);
        CopyText(SettingsPath, savedSettings);
    }
    // The stored value of a kind's key, "<none>" when the key is missing.
    std::string Stored(int kind)
    {
        char value[kValueBuffer];
        // The default text tells a missing key from one stored with an empty value.
        GetPrivateProfileStringA(kSectionEventSounds, kEventSoundKeys[kind], "<none>", value, sizeof value,
                                 SettingsPath);
        return value;
    }
    int EntriesOfKind(int kind)
    {
        int n = 0;
        for (const StringListNode *node = EventSoundFiles; node; node = node->next) n += node->value == kind;
        return n;
    }

    // As a member it outlives TearDown, so the folder still exists while the ini file is flushed.
    TempFolder folder;
    char savedFolder[kPathBuffer], savedSettings[kPathBuffer];
};

TEST_F(EventSounds, SettingAKindTwiceLeavesOneEntry)
{
    SetEventSoundFile(SOUND_DISCONNECT, "c:\\a\\first.wav");
    SetEventSoundFile(SOUND_NOTICE, "c:\\a\\notice.wav");
    SetEventSoundFile(SOUND_DISCONNECT, "c:\\a\\second.wav");
    EXPECT_EQ(EntriesOfKind(SOUND_DISCONNECT), 1);
    EXPECT_STREQ(GetEventSoundFile(SOUND_DISCONNECT), "c:\\a\\second.wav");
    EXPECT_STREQ(GetEventSoundFile(SOUND_NOTICE), "c:\\a\\notice.wav");

    // Old content shows that a kind without a sound clears the caller's buffer.
    char buffer[kPathBuffer] = "junk";
    EXPECT_STREQ(GetEventSoundFile(SOUND_ALERT, buffer), "");
    EXPECT_STREQ(buffer, "");
    GetEventSoundFile(SOUND_NOTICE, buffer);
    EXPECT_STREQ(buffer, "c:\\a\\notice.wav");
}

TEST_F(EventSounds, AnEmptyNameIsNotSaved)
{
    SetEventSoundFile(SOUND_INVITE, "c:\\a\\invite.wav");
    SaveEventSoundFiles();
    // The key is already in the file from the first save, so the second save has to remove it and
    // not just skip the entry.
    SetEventSoundFile(SOUND_INVITE, "");
    SaveEventSoundFiles();
    EXPECT_EQ(Stored(SOUND_INVITE), "<none>");

    LoadEventSoundFiles(); // as at the next start
    EXPECT_EQ(EntriesOfKind(SOUND_INVITE), 0);
    EXPECT_STREQ(GetEventSoundFile(SOUND_INVITE), "");
}

TEST_F(EventSounds, ProgramFolderFilesAreStoredBare)
{
    std::string inside = std::string(ProgramFolder) + "ding.wav";
    SetEventSoundFile(SOUND_HIGHLIGHT, inside.c_str());
    SetEventSoundFile(SOUND_PRIVATE, "d:\\elsewhere\\query.wav");
    SaveEventSoundFiles();
    // The folder part is cut when saving, and loading puts it back in front.
    EXPECT_EQ(Stored(SOUND_HIGHLIGHT), "ding.wav");
    EXPECT_EQ(Stored(SOUND_PRIVATE), "d:\\elsewhere\\query.wav");

    // Loading replaces what is held.
    SetEventSoundFile(SOUND_TRANSFER_END, "c:\\not\\saved.wav");
    LoadEventSoundFiles();
    EXPECT_EQ(GetEventSoundFile(SOUND_HIGHLIGHT), inside);
    EXPECT_STREQ(GetEventSoundFile(SOUND_PRIVATE), "d:\\elsewhere\\query.wav");
    // Set after the save, this entry was in memory alone, and loading dropped it.
    EXPECT_STREQ(GetEventSoundFile(SOUND_TRANSFER_END), "");
    EXPECT_EQ(ListCount(EventSoundFiles), 2);
}

} // namespace
