// Storage of the general settings (see general_settings.h).
#include "foundation/general_settings.h"

#include "foundation/string_list.h"

// These globals have static storage, so before any settings are loaded the texts are empty, the
// numbers 0 and the lists null, except where an initializer says otherwise. The array sizes must
// agree with the extern declarations in the header.
char FullName[kIdentityText];
char EmailAddress[kIdentityText];
char Nick[kIdentityText];
char AltNick[kIdentityText];

int RandomLocalPorts;
int BindToConfiguredAddress;
char BindAddressText[kIdentityText];

char ServerListFile[kLongPathBuffer];
char UrlListFile[kLongPathBuffer];
char AddressBookFile[kPathBuffer];
char BrowserPath[kPathBuffer];
char MailProgramPath[kPathBuffer];
char TrayIconFile[kPathBuffer];
char FingerReplyFile[kPathBuffer];

char OnlineStartText[kOnlineStartText];
char TitleText[kLongPathBuffer];
char CommandPrefix = '/';
char SeparatorText[kSeparatorText];
char FingerInfoText[kPathBuffer];
char QuitMessage[kPathBuffer];
char TimeStampFormat[kTimeStampFormatText];
char ChannelListText[kPathBuffer];

StringListNode *AllowMaskList;
StringListNode *DenyMaskList;

char FileServerRoot[kPathBuffer];
char FileServerWelcome[kPathBuffer];
// This flag and the next start as 1, so they are on until something stores another value.
int DccOptionFlag = 1;
int DccSecondOptionFlag = 1;
int DccWarnOnceState;

int DdeServerOn;
int DdeServerOption;

char TransferFolder[kLongPathBuffer];
char LogFolder[kPathBuffer];
char WaveFolder[kPathBuffer];
char MidiFolder[kPathBuffer];
char Mp3Folder[kPathBuffer];
char PictureFolder[kPathBuffer];

// Each list head is set to null after its nodes are freed, so later readers see an empty list
// rather than freed memory.
void FreeGeneralSettings()
{
    ListFree(AllowMaskList);
    AllowMaskList = nullptr;
    ListFree(DenyMaskList);
    DenyMaskList = nullptr;
}
