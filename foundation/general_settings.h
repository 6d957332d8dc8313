// The general settings that the settings loader reads at start-up and the
// general savers write back: identity, local host, socket choices, helper
// files, general texts, the file-name mask lists of the incoming-file
// filter, the direct-connection flags and the six folders. Every module
// reads them from here; the sizes are those of the stored values.
#pragma once

#include "foundation/text_limits.h"

struct StringListNode;

// Identity.
constexpr int kIdentityText = 100;
extern char FullName[kIdentityText];
extern char EmailAddress[kIdentityText];
extern char Nick[kIdentityText];
extern char AltNick[kIdentityText];

// The stored local host (LocalHostName, LocalAddressText, LocalAddressNumber)
// belongs to the server connection (irc/).

// Socket choices: ports of mode 0 drawn at random, and binding to the
// configured address.
extern int RandomLocalPorts;
extern int BindToConfiguredAddress;
extern char BindAddressText[kIdentityText];

// Helper files (absolute paths in memory, stored relative to the program
// folder when inside it).
extern char ServerListFile[kLongPathBuffer];
extern char UrlListFile[kLongPathBuffer];
extern char AddressBookFile[kPathBuffer];
extern char BrowserPath[kPathBuffer];
extern char MailProgramPath[kPathBuffer];
extern char TrayIconFile[kPathBuffer];
extern char FingerReplyFile[kPathBuffer];

// General texts.
constexpr int kOnlineStartText = 60;
constexpr int kSeparatorText = 30;    // read size; the text is cut at 20 characters
constexpr int kSeparatorLength = 20;
constexpr int kTimeStampFormatText = 100; // read size; the format is cut at 50 characters
constexpr int kTimeStampFormatLength = 50;
extern char OnlineStartText[kOnlineStartText]; // start text of the online timer
extern char TitleText[kLongPathBuffer];        // text after the program title in the main caption
extern char CommandPrefix;                     // the command character, '/' by default
extern char SeparatorText[kSeparatorText];     // separator line text of the printer
extern char FingerInfoText[kPathBuffer];       // finger reply information
extern char QuitMessage[kPathBuffer];
extern char TimeStampFormat[kTimeStampFormatText]; // the custom time-stamp format
extern char ChannelListText[kPathBuffer];

// Incoming-file filter: the allow and the deny list of file-name masks
// (one mask per node; owned here, freed by FreeGeneralSettings).
extern StringListNode *AllowMaskList;
extern StringListNode *DenyMaskList;

// Direct connections: the two file-server paths, two flags stored as words
// and the warn-once state.
extern char FileServerRoot[kPathBuffer];
extern char FileServerWelcome[kPathBuffer];
extern int DccOptionFlag;
extern int DccSecondOptionFlag;
extern int DccWarnOnceState;

// The extension-module switches (DDE server on, and its second switch).
extern int DdeServerOn;
extern int DdeServerOption;

// The six folders: absolute, lower-case, ending with '\'.
extern char TransferFolder[kLongPathBuffer];
extern char LogFolder[kPathBuffer];
extern char WaveFolder[kPathBuffer];
extern char MidiFolder[kPathBuffer];
extern char Mp3Folder[kPathBuffer];
extern char PictureFolder[kPathBuffer];

// Frees the mask lists (shut-down).
void FreeGeneralSettings();
