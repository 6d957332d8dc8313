// The run-time time zone and the local-time helpers (see local_time.h).
// A zone without daylight time goes to the C run time as a TZ text,
// "GMT<hours>[:<minutes>]"; for a zone with daylight time TZ is removed, so
// that _tzset takes the system's zone with its own transition dates.
#include "foundation/local_time.h"

#include <windows.h>

#include <cstdlib>
#include <cstring>

#include "foundation/bounded_text.h"
#include "foundation/date_format.h"
#include "foundation/general_settings.h"
#include "foundation/text_limits.h"

long ZoneBias = 0;
int ZoneDaylight = 0;

namespace {
constexpr char kZoneName[] = "GMT";
constexpr char kDaylightSuffix[] = "DST";
char zoneEnvironment[64]; // _putenv keeps a pointer to its argument in older run times

// The time value clamped as every local-time conversion wants it.
time_t ClampTime(time_t t)
{
    if (t < (time_t)ZoneBias) t = (time_t)ZoneBias;
    if (t >= (time_t)kLargestTimeValue) t = (time_t)(kLargestTimeValue - 1);
    return t;
}
}

char *FormatZoneText(long biasSeconds, int daylight, char *out, size_t size)
{
    long hours = biasSeconds / 3600; // truncated toward zero
    long minutes = (biasSeconds % 3600) / 60;
    if (minutes < 0) minutes = -minutes;
    // A zone such as UTC+5:30 keeps its minutes; whole hours alone would put
    // every local time half an hour off.
    if (minutes) {
        const char *sign = biasSeconds < 0 && hours == 0 ? "-" : "";
        FormatText(out, size, "%s%s%ld:%02ld%s", kZoneName, sign, hours, minutes,
                   daylight ? kDaylightSuffix : "");
    } else if (hours >= 0) {
        FormatText(out, size, "%s%ld%s", kZoneName, hours, daylight ? kDaylightSuffix : "");
    } else {
        FormatText(out, size, "%s-%ld%s", kZoneName, -hours, daylight ? kDaylightSuffix : "");
    }
    return out;
}

void SetRuntimeTimeZone()
{
    TIME_ZONE_INFORMATION zone;
    DWORD result = GetTimeZoneInformation(&zone);
    // A zone without daylight time answers TIME_ZONE_ID_UNKNOWN; its bias is
    // as valid as that of standard time. Only a failed call keeps the zone.
    if (result == TIME_ZONE_ID_INVALID) return;
    ZoneBias = zone.Bias * 60L;
    ZoneDaylight = result == TIME_ZONE_ID_DAYLIGHT;
    if (result != TIME_ZONE_ID_UNKNOWN && zone.DaylightDate.wMonth != 0) {
        // A zone text's daylight suffix makes the run time switch on fixed
        // northern-hemisphere dates, an hour off for months elsewhere. With
        // no TZ the run time takes the system's own transition dates.
        CopyText(zoneEnvironment, "TZ=");
    } else {
        char text[48];
        FormatZoneText(ZoneBias, 0, text, sizeof text);
        FormatText(zoneEnvironment, sizeof zoneEnvironment, "TZ=%s", text);
    }
    _putenv(zoneEnvironment);
    _tzset();
}

struct tm *ToLocalTime(time_t t)
{
    time_t forward = ClampTime(t) + 1;
    struct tm *local = localtime(&forward);
    if (!local) return nullptr;
    time_t back = mktime(local);
    if (back == (time_t)-1) return nullptr;
    back -= 1;
    return localtime(&back);
}

const char *ToLocalTimeText(time_t t)
{
    struct tm *local = ToLocalTime(t);
    return local ? asctime(local) : nullptr;
}

void FormatTimeStampAt(const char *format, time_t now, char *out, size_t size)
{
    if (!out || size == 0) return;
    now = ClampTime(now);
    if (format && *format) {
        char text[kDateTimeText];
        CopyText(text, format);
        if (FormatDateTime((long long)now, text)) {
            CopyText(out, size, text);
            return;
        }
    }
    struct tm *local = ToLocalTime(now);
    if (local) FormatText(out, size, "[%02d:%02d]", local->tm_hour, local->tm_min);
    else CopyText(out, size, "");
}

void FormatTimeStamp(char *out, size_t size) { FormatTimeStampAt(TimeStampFormat, time(nullptr), out, size); }
