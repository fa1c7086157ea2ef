// Ten locales with the short date and time patterns their systems really give, and a date and a
// kick-off time written in each: Qt's QLocale (its CLDR data, as on a Linux desktop) and Windows'
// LOCALE_SSHORTDATE / LOCALE_SSHORTTIME defaults differ in places, so each has its own row.
#pragma once

#include "database/dates.h"

namespace fs::test {

struct LocaleForm {
    const char* locale;       // LC_ALL name on Linux, locale name on Windows
    const char* datePattern;  // UTF-8, as the system gives it
    const char* timePattern;
    const char* dateText;     // Windows-1252, as a database line holds it
    CalendarDate date;
    const char* timeText;
    int seconds;  // since midnight
};

// QLocale(name).dateFormat(QLocale::ShortFormat) and timeFormat(QLocale::ShortFormat), Qt 6.4.
inline constexpr LocaleForm kQtLocaleForms[] = {
    {"en_GB", "dd/MM/yyyy", "HH:mm", "13/01/2028", {2028, 1, 13}, "19:45", 71100},
    {"en_US", "M/d/yy", "h:mm AP", "1/13/28", {2028, 1, 13}, "7:45 PM", 71100},
    {"de_DE", "dd.MM.yy", "HH:mm", "13.01.28", {2028, 1, 13}, "19:45", 71100},
    {"fr_FR", "dd/MM/yyyy", "HH:mm", "13/01/2028", {2028, 1, 13}, "19:45", 71100},
    {"hu_HU", "yyyy. MM. dd.", "H:mm", "2028. 01. 13.", {2028, 1, 13}, "9:05", 32700},
    {"ko_KR", "yy. M. d.", "AP h:mm", "28. 1. 13.", {2028, 1, 13}, "PM 7:45", 71100},
    {"hr_HR", "dd. MM. yyyy.", "HH:mm", "13. 01. 2028.", {2028, 1, 13}, "19:45", 71100},
    {"ja_JP", "yyyy/MM/dd", "H:mm", "2028/01/13", {2028, 1, 13}, "9:05", 32700},
    {"zh_CN", "yyyy/M/d", "HH:mm", "2028/1/13", {2028, 1, 13}, "19:45", 71100},
    {"fi_FI", "d.M.yyyy", "H.mm", "13.1.2028", {2028, 1, 13}, "19.45", 71100},
};

// The defaults of Windows 10 and 11 for the same locales.
inline constexpr LocaleForm kWindowsLocaleForms[] = {
    {"en-GB", "dd/MM/yyyy", "HH:mm", "13/01/2028", {2028, 1, 13}, "19:45", 71100},
    {"en-US", "M/d/yyyy", "h:mm tt", "1/13/2028", {2028, 1, 13}, "7:45 PM", 71100},
    {"de-DE", "dd.MM.yyyy", "HH:mm", "13.01.2028", {2028, 1, 13}, "19:45", 71100},
    {"fr-FR", "dd/MM/yyyy", "HH:mm", "13/01/2028", {2028, 1, 13}, "19:45", 71100},
    {"hu-HU", "yyyy. MM. dd.", "H:mm", "2028. 01. 13.", {2028, 1, 13}, "9:05", 32700},
    {"ko-KR", "yyyy-MM-dd", "tt h:mm", "2028-01-13", {2028, 1, 13}, "PM 7:45", 71100},
    {"hr-HR", "d.M.yyyy.", "H:mm", "13.1.2028.", {2028, 1, 13}, "19:45", 71100},
    {"ja-JP", "yyyy/MM/dd", "H:mm", "2028/01/13", {2028, 1, 13}, "9:05", 32700},
    {"zh-CN", "yyyy/M/d", "H:mm", "2028/1/13", {2028, 1, 13}, "19:45", 71100},
    {"fi-FI", "d.M.yyyy", "H.mm", "13.1.2028", {2028, 1, 13}, "19.45", 71100},
};

}  // namespace fs::test
