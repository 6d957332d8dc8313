/*
 * Runs the loading and saving of the settings against a real file in a fresh program folder. Tests
 * write an ini text or set the globals, call a loader, saver or mover, and then check both the
 * globals and what now stands in the file. The loader also rewrites the file (old keys, plain
 * password, version), so one test loads twice. The settings live in globals shared by the tests,
 * which is why the options are reset around each fixture test and loaded lists are freed.
 */
#include "foundation/settings_loader.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/bounded_text.h"
#include "foundation/general_settings.h"
#include "foundation/option_vectors.h"
#include "foundation/program_paths.h"
#include "foundation/program_version.h"
#include "foundation/settings_schema.h"
#include "foundation/settings_store.h"
#include "foundation/string_list.h"
#include "irc/irc_standins.h"
#include "tests/support/program_folder_fixture.h"
#include "tests/support/temp_folder.h"

namespace {

// Adds to the program folder fixture a reset of the options and short ways to write the settings
// file and look into it.
class SettingsLoader : public ProgramFolderFixture {
protected:
    void SetUp() override
    {
        // The base class comes first because it sets up the folder and paths that the helpers
        // below use.
        ProgramFolderFixture::SetUp();
        ResetOptionsToDefaults();
    }
    void TearDown() override
    {
        ProgramFolderFixture::TearDown();
        ResetOptionsToDefaults();
    }
    void WriteSettings(const std::string &text) { folder_.write(kSettingsFileName, text); }
    std::string SettingsText()
    {
        // Flushes the cached copy first; otherwise the raw read of the file could miss values
        // written just before.
        IniWriteString(nullptr, nullptr, nullptr, SettingsPath);
        return folder_.read(kSettingsFileName);
    }
    std::string Read(const char *section, const char *key)
    {
        char value[1000];
        // The default text tells an absent key from an empty value, which would read as "".
        IniReadString(section, key, "<missing>", value, sizeof value, SettingsPath);
        return value;
    }
    // Attributes can be read for files and folders alike, so this serves for both, hidden ones
    // included.
    bool Exists(const std::string &name) { return GetFileAttributesA((program_ + name).c_str()) != INVALID_FILE_ATTRIBUTES; }

};

std::vector<std::string> Texts(const StringListNode *list)
{
    std::vector<std::string> out;
    for (; list; list = list->next) out.push_back(list->text);
    return out;
}

} // namespace

TEST_F(SettingsLoader, LoadSettingsReadsTheFile)
{
    // Made beforehand because a folder setting whose folder does not exist falls back to the
    // program folder.
    CreateDirectoryA((program_ + "Logs").c_str(), nullptr);
    WriteSettings("[general]\n"
                  "fullname=Ann Example\nnick=ann\naltnick=ann_\n"
                  "separator=space\ncommandprefix=!x\nquit=Bye now\n"
                  "[server]\ncurrent=Example SERVER:irc.example.net:6667:s3cret GROUP:example\n"
                  "[localhost]\nhost=box.example\naddress=10.0.0.1\nnumber=167772161\n"
                  "[sockets]\nrandomports=ON\nbind=off\n"
                  "[files]\nwww=c:\\browser.exe\n"
                  "[filefilter]\naccept=*.txt,,*.png\n"
                  "[dcc]\ndcc=off\n"
                  "[folders]\nlogs=Logs\nsounds=\n"
                  "[extensions]\nddeserver=on\n"
                  "[windows-old]\nmain=1\n"
                  "[ignore]\nn0=*!*@bad.example,all\nn1=*!*@worse.example\n"
                  "[options]\nn5=1,1,1,1,1,1,1,1,1,1,7000\n");
    // Emptied so that the host checked below can only come from the server entry in the file.
    TargetHost[0] = 0;
    LoadSettings();

    EXPECT_STREQ(FullName, "Ann Example");
    EXPECT_STREQ(Nick, "ann");
    EXPECT_STREQ(AltNick, "ann_");
    EXPECT_STREQ(EmailAddress, "");
    EXPECT_STREQ(TargetHost, "irc.example.net");
    EXPECT_STREQ(CurrentServerPassword, "s3cret");
    EXPECT_STREQ(LocalHostName, "box.example");
    // The first part of the address is the highest byte: 10 * 16777216 + 1 = 167772161 for
    // 10.0.0.1.
    EXPECT_EQ(LocalAddressNumber, 167772161UL);
    EXPECT_EQ(RandomLocalPorts, 1);
    EXPECT_EQ(BindToConfiguredAddress, 0);
    EXPECT_STREQ(SeparatorText, " ");
    // The file has "!x", and only the first character counts.
    EXPECT_EQ(CommandPrefix, '!');
    EXPECT_STREQ(QuitMessage, "Bye now");
    EXPECT_STREQ(TimeStampFormat, kDefaultTimeStampFormat);
    // The empty item between the two commas of "*.txt,,*.png" is dropped.
    EXPECT_EQ(Texts(AllowMaskList), (std::vector<std::string>{"*.txt", "*.png"}));
    EXPECT_GT(ListCount(DenyMaskList), 0) << "the default deny list";
    EXPECT_EQ(LowerText(LogFolder), program_ + "logs\\");
    // "sounds=" is empty and the key for MidiFolder is absent; both end up as the program folder.
    EXPECT_STREQ(WaveFolder, ProgramFolder);
    EXPECT_STREQ(MidiFolder, ProgramFolder);
    EXPECT_EQ(LowerText(ServerListFile), program_ + kServerListFileName);
    EXPECT_EQ(LowerText(AddressBookFile), program_ + kAddressBookFileName);
    EXPECT_EQ(LowerText(FingerReplyFile), program_ + kFingerReplyFileName);
    EXPECT_STREQ(BrowserPath, "c:\\browser.exe");
    EXPECT_EQ(DccOptionFlag, 0);
    EXPECT_EQ(DccSecondOptionFlag, 1);
    EXPECT_EQ(DdeServerOn, 1);
    EXPECT_EQ(DdeServerOption, 1);
    EXPECT_EQ(Texts(IgnoreList), (std::vector<std::string>{"*!*@bad.example,all", "*!*@worse.example"}));
    // Values in an option line are counted from 0: the 7000 is the eleventh number of n5, behind
    // ten ones.
    EXPECT_EQ(OptionPort(OPT_SERVER_PORT), 7000);
    EXPECT_EQ(OptionSetting(OPT_FILE_LAYOUT_MODE), 2) << "value 1 was missing";

    // What the loader moved and rewrote.
    EXPECT_EQ(Read(kSectionFiles, kKeyBrowser), "c:\\browser.exe");
    EXPECT_EQ(Read(kSectionFiles, kKeyBrowserOld), "<missing>");
    EXPECT_EQ(Read(kSectionFiles, kKeyAddressBookFile), kAddressBookFileName);
    EXPECT_EQ(Read(kSectionDcc, kKeyDccFlag), kWordOff);
    EXPECT_EQ(Read(kSectionDcc, kKeyDccFlagOld), "<missing>");
    EXPECT_EQ(Read(kSectionExtensions, kKeyExtensionsOld), "<missing>");
    // The old word "on" under the old key has become the number 1 under the new one.
    EXPECT_EQ(Read(kSectionExtensions, kKeyExtensionsFirst), "1");
    EXPECT_EQ(Read("windows-old", "main"), "<missing>");
    EXPECT_EQ(Read(kSectionVersion, kKeyVersion), PROGRAM_VERSION);
    EXPECT_EQ(OptionSetting(OPT_URL_CATCHER_OPTION), 1);
    EXPECT_EQ(OptionSetting(OPT_URL_OPEN_BROWSER), 1);
    // The server password no longer stands in the file in the clear.
    std::string text = SettingsText();
    // Searches the whole file and not one key, so a copy of the password left anywhere would be
    // found.
    EXPECT_EQ(text.find("s3cret"), std::string::npos) << text;
    EXPECT_EQ(Read(kSectionServer, kKeyCurrentServerPlain), "<missing>");

    // A second start reads the converted entry the same way.
    CurrentServerPassword[0] = 0;
    // The first load found no version in the file and switched this option on. Saving 0 now shows
    // that a load with the current version stored does not switch it on again.
    OptionSetting(OPT_URL_CATCHER_OPTION) = 0;
    SaveOptionVectors();
    LoadSettings();
    EXPECT_STREQ(CurrentServerPassword, "s3cret");
    EXPECT_EQ(OptionSetting(OPT_URL_CATCHER_OPTION), 0) << "the same version leaves it";
    FreeGeneralSettings();
    ListFree(IgnoreList);
    // Set to null because the freed nodes must not be reached through the global by a later test.
    IgnoreList = nullptr;
}

// Writing and reading an entry must be exact opposites for each form: with and without a group,
// without the SERVER: part, without password or port, and empty.
TEST_F(SettingsLoader, CurrentServerEntryKeepsItsPasswordScrambled)
{
    const char *entries[] = {
        "Example SERVER:irc.example.net:6667,6668:s3cret GROUP:example",
        "Example SERVER:irc.example.net:6667:pass:with:colons",
        "irc.example.net:6667:hunter22",
        "Example SERVER:irc.example.net:6667 GROUP:example",
        "Example SERVER:irc.example.net",
        "",
    };
    for (const char *entry : entries) {
        WriteCurrentServerEntry(entry);
        std::string text = SettingsText();
        // "colons" is the tail of "pass:with:colons", so finding it would mean that the password
        // was taken to end at its first colon.
        for (const char *secret : {"s3cret", "colons", "hunter22"})
            EXPECT_EQ(text.find(secret), std::string::npos) << entry;
        char back[kValueBuffer];
        ReadCurrentServerEntry(back, sizeof back);
        EXPECT_STREQ(back, entry);
    }
}

// Shift wins over the window's own state: it gives 3 with the tray and 1 without it, even for a
// maximised window. Without shift, hidden counts only together with the tray, so {0, 1, 0, 0, 0}
// gives 0.
TEST(MainWindowPlacementState, ShiftAndTrayRules)
{
    struct Case { int tray, hidden, minimised, maximised, shift, expected; } cases[] = {
        {0, 0, 0, 0, 0, 0}, {0, 0, 1, 0, 0, 1}, {0, 0, 0, 1, 0, 2},
        {1, 1, 0, 0, 0, 3}, {0, 1, 0, 0, 0, 0}, {1, 0, 1, 0, 0, 1},
        {0, 0, 0, 0, 1, 1}, {0, 0, 0, 1, 1, 1}, {1, 0, 0, 0, 1, 3}, {1, 0, 0, 1, 1, 3},
    };
    for (const Case &c : cases)
        EXPECT_EQ(MainWindowPlacementState(c.tray, c.hidden, c.minimised, c.maximised, c.shift), c.expected)
            << c.tray << c.hidden << c.minimised << c.maximised << c.shift;
}

TEST_F(SettingsLoader, SaversWriteRelativePathsAndMarkerWords)
{
    CreateDirectoryA((program_ + "logs").c_str(), nullptr);
    CopyText(LogFolder, (program_ + "logs\\").c_str());
    CopyText(WaveFolder, ProgramFolder);
    CopyText(MidiFolder, "c:\\");
    CopyText(Mp3Folder, "z:\\not\\there\\");
    CopyText(TransferFolder, "d:");
    CopyText(PictureFolder, "");
    // Paths are shortened where possible: a folder below the program folder loses that part, and
    // one equal to it is not written, since an absent key already means the program folder.
    SaveDirectorySettings();
    EXPECT_EQ(Read(kSectionFolders, kKeyLogFolder), "logs\\");
    EXPECT_EQ(Read(kSectionFolders, kKeyWaveFolder), "<missing>") << "the program folder itself";
    EXPECT_EQ(Read(kSectionFolders, kKeyMidiFolder), "c:\\");
    EXPECT_EQ(Read(kSectionFolders, kKeyMp3Folder), "<missing>") << "a missing folder is the program folder";
    EXPECT_EQ(Read(kSectionFolders, kKeyTransferFolder), "d:\\");

    // An empty value would delete the key, so an empty separator is stored as a word; a single
    // blank gets a word of its own further down.
    SeparatorText[0] = 0;
    ListFree(AllowMaskList);
    AllowMaskList = nullptr;
    // A hundred masks of 10 characters with commas between them would take 1099 characters, well
    // past the limit.
    for (int i = 0; i < 100; i++) AllowMaskList = ListAdd(AllowMaskList, "*.abcdefgh", 0, 0);
    CopyText(BrowserPath, (program_ + "tools\\browser.exe").c_str());
    SaveGeneralTextSettings();
    EXPECT_EQ(Read(kSectionGeneral, kKeySeparator), kSeparatorEmptyWord);
    // Written relative to the program folder although no such file is made here.
    EXPECT_EQ(Read(kSectionFiles, kKeyBrowser), "tools\\browser.exe");
    std::string masks = Read(kSectionFileFilter, kKeyAllowMasks);
    EXPECT_GE(masks.size(), 384u);
    // A text still below 384 grows by at most one comma and 10 characters, so it ends below 384 +
    // 11. With 35 masks it is 35 * 10 + 34 = 384.
    EXPECT_LT(masks.size(), 384u + 11u) << "joining stops after the item that reaches 384";
    CopyText(SeparatorText, " ");
    SaveGeneralTextSettings();
    EXPECT_EQ(Read(kSectionGeneral, kKeySeparator), kSeparatorBlankWord);
    FreeGeneralSettings();

    LocalAddressNumber = 3232235777UL;
    CopyText(LocalHostName, "box");
    CopyText(LocalAddressText, "192.168.1.1");
    SaveLocalHostSetting();
    EXPECT_EQ(Read(kSectionLocalHost, kKeyLocalAddressNumber), "3232235777");
    // The number 0 removes the whole section, even though the host name and address text are still
    // set.
    LocalAddressNumber = 0;
    SaveLocalHostSetting();
    EXPECT_EQ(IniSectionExists(kSectionLocalHost, SettingsPath), 0);
}

TEST_F(SettingsLoader, FirstRunMovesFilesIntoSubfolders)
{
    folder_.write("status.log", "a");
    folder_.write("#chan.LOG", "b");
    folder_.write("ring.wav", "c");
    folder_.write("tune.mid", "d");
    folder_.write("keep.txt", "e");
    SetFileAttributesA((program_ + "#chan.LOG").c_str(), FILE_ATTRIBUTE_HIDDEN);
    // A folder setting equal to the program folder is what makes its files move; Mp3Folder points
    // elsewhere and so gets no sub-folder.
    CopyText(LogFolder, ProgramFolder);
    CopyText(WaveFolder, ProgramFolder);
    CopyText(MidiFolder, ProgramFolder);
    CopyText(Mp3Folder, "c:\\");

    OptionSetting(OPT_FILE_LAYOUT_MODE) = 0;
    MoveLogsToSubfolder();
    MoveFilesToSubfolders();
    EXPECT_TRUE(Exists("status.log")) << "mode 0 moves nothing";
    EXPECT_FALSE(Exists("logs"));

    // Mode 2 moves without asking. The setting must follow the files, both in the global and in
    // the file, or the next log would go to the old place.
    OptionSetting(OPT_FILE_LAYOUT_MODE) = 2;
    MoveLogsToSubfolder();
    EXPECT_TRUE(Exists("logs\\status.log"));
    EXPECT_TRUE(Exists("logs\\#chan.LOG")) << "hidden files move too";
    EXPECT_FALSE(Exists("status.log"));
    EXPECT_EQ(LowerText(LogFolder), program_ + "logs\\");
    EXPECT_EQ(Read(kSectionFolders, kKeyLogFolder), "logs\\");

    MoveFilesToSubfolders();
    EXPECT_TRUE(Exists(std::string(kWaveSubfolder) + "\\ring.wav"));
    EXPECT_TRUE(Exists(std::string(kMidiSubfolder) + "\\tune.mid"));
    EXPECT_FALSE(Exists(kMp3Subfolder)) << "a folder elsewhere stays";
    EXPECT_TRUE(Exists("keep.txt"));
    EXPECT_EQ(LowerText(WaveFolder), program_ + kWaveSubfolder + "\\");
    EXPECT_EQ(Read(kSectionFolders, kKeyWaveFolder), std::string(kWaveSubfolder) + "\\");

    // Mode 1 with the sub-folder already there asks nothing and does nothing.
    folder_.write("late.log", "f");
    // Pointed back at the program folder, so that only the existing sub-folder can be the reason
    // why nothing moves.
    CopyText(LogFolder, ProgramFolder);
    OptionSetting(OPT_FILE_LAYOUT_MODE) = 1;
    MoveLogsToSubfolder();
    EXPECT_TRUE(Exists("late.log"));
}
