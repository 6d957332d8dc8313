// The fields of the registration lines (PASS, NICK, USER) from the identity
// settings: the user name from the e-mail address or the ident user id, the
// host field from the own host name or the e-mail address, and the lines
// themselves, each ending in a single line feed. Pure text work, no window
// system: the connection (server_connection.cpp) sends what these build.
#pragma once
#include <cstddef>

// The user name when the e-mail address has nothing before its '@'.
inline constexpr char kUserNameNoLocalPart[] = "user";
// The user name when the e-mail address has no '@' and no ident user id is set.
inline constexpr char kUserNameNoAddress[] = "anon";
// The host field when neither the own host name nor the e-mail address gives
// one (an empty field would shift the USER line's parameters).
inline constexpr char kEmptyHostField[] = "*";

// The USER line's user name: the e-mail address's part before '@' (or
// kUserNameNoLocalPart when that is empty); without '@' the ident user id,
// else kUserNameNoAddress. Cut at its first blank. Returns out.
char *RegistrationUserName(const char *email, const char *identUserId, char *out, size_t size);

// The USER line's host field: the own host name when set, else the e-mail
// address after its '@'; cut at its first blank; kEmptyHostField when empty.
// Returns out.
char *RegistrationHostField(const char *ownHostName, const char *email, char *out, size_t size);

// "PASS password\n" (an empty text when no password is set), "NICK nick\n"
// and "USER user host server :full name\n". Returns out.
char *FormatPassLine(const char *password, char *out, size_t size);
char *FormatNickLine(const char *nick, char *out, size_t size);
char *FormatUserLine(const char *user, const char *host, const char *server, const char *fullName, char *out,
                     size_t size);

// The quit line: "QUIT :message\n" for a non-empty message, else "QUIT\n".
char *FormatQuitLine(const char *message, char *out, size_t size);
