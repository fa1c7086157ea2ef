# The product's identity is fixed at build time; a publisher rebrands by setting these cache variables.
# The author, the credits notice, the publisher's domain and the dial-in numbers are short enough
# that the splash's credits line takes two lines and the panels' lines that hold them fit their
# boxes in Verdana itself (the widest face the program meets); longer values are cut or overlap.
# The panels' links leave the domain about 13 characters at Verdana's width ("Visit " DOMAIN
# "/cheapcalls/" in 8.25 pt bold, 209 pixels at 96 DPI): "marrowfen.example" would not fit.
# One domain names the publisher everywhere: the panels, the short site address, the site's host
# and the support address are all made from it unless set on their own.
set(FS_SCREENSAVER_NAME "Halmoor FC Screensaver" CACHE STRING "Name of the screensaver")
set(FS_DEVNAME "halmoor" CACHE STRING "Short name: stem of the file names")
set(FS_APP_VERSION "1" CACHE STRING "Program version text")
set(FS_SCREENSAVER_COMPANY "Marrowfen Entertainment UK" CACHE STRING "Publisher's display name")
set(FS_PUBLISHER_DOMAIN "mfen.example" CACHE STRING "Publisher's domain: the panels, and the site's and support's addresses")
set(FS_FRIENDLY_URL "${FS_PUBLISHER_DOMAIN}/football" CACHE STRING "Short display form of the site address")
set(FS_SCREENSAVER_AUTHOR "T. Oakridge" CACHE STRING "Author named on the splash")
set(FS_CREDITS_NOTICE "(c) 2026 Marrowfen." CACHE STRING
    "Rights notice that opens the splash credits line; ends with a full stop")
set(FS_SITE_ROOT "https://${FS_PUBLISHER_DOMAIN}" CACHE STRING "Scheme and host of the publisher's site")
set(FS_SUPPORT_EMAIL "support@${FS_PUBLISHER_DOMAIN}" CACHE STRING "Support e-mail address")
set(FS_DIALIN_NUMBER "17946" CACHE STRING "Dial-in number of the cheap-call service")
set(FS_DIALIN_WEEKEND_NUMBER "17947" CACHE STRING "Weekend dial-in number of the cheap-call service")
# Where each user's own settings are kept: on Windows the roaming application data folder, then
# this publisher folder and the screensaver's name; on Linux the XDG config folder, then the
# package name below.
set(FS_PUBLISHER_FOLDER "Marrowfen" CACHE STRING "Publisher's folder under the user's application data (Windows)")
# "Halmoor FC Screensaver" -> "halmoor-fc-screensaver": the Linux package, its folder, its launchers
# and the user's settings folder.
string(TOLOWER "${FS_SCREENSAVER_NAME}" fs_package_name)
string(REGEX REPLACE "[^a-z0-9]+" "-" fs_package_name "${fs_package_name}")
string(REGEX REPLACE "^-|-$" "" fs_package_name "${fs_package_name}")
set(FS_PACKAGE_NAME "${fs_package_name}" CACHE STRING "Name of the installed package, its folder and its launchers")
# The screen saver's installed file on Windows: an 8.3 name without blanks. Windows starts a
# saver by a command line it does not quote, and where the volume keeps no 8.3 aliases a long
# name with blanks would be cut at its first blank; and the Screen Saver control panel lists a
# saver with an 8.3 name by its string resource 1, the product's name. Kept from now on: every
# account's chosen saver names it.
set(FS_SAVER_FILE "${FS_DEVNAME}.scr" CACHE STRING "File name of the installed Windows screen saver (8.3, no blanks)")
string(REGEX REPLACE "\\.[^.]*$" "" fs_saver_stem "${FS_SAVER_FILE}")
string(LENGTH "${fs_saver_stem}" fs_saver_stem_length)
set(FS_SAVER_STEM "${fs_saver_stem}")
if(NOT FS_SAVER_FILE MATCHES "^[A-Za-z0-9_-]+\\.[Ss][Cc][Rr]$" OR fs_saver_stem_length GREATER 8)
  message(FATAL_ERROR "The installed screen saver's name is not an 8.3 name without blanks: '${FS_SAVER_FILE}'")
endif()
# Opens a downloaded database on Windows: runs as the user and starts Gradewell with elevation.
set(FS_LAUNCHER_FILE "gradewell-open.exe" CACHE STRING "File name of the Windows launcher of Gradewell")
# The version as Windows' version blocks take it: four whole numbers separated by commas.
string(REGEX MATCHALL "[0-9]+" fs_version_parts "${FS_APP_VERSION}")
list(APPEND fs_version_parts 0 0 0 0)
list(SUBLIST fs_version_parts 0 4 fs_version_parts)
string(JOIN "," FS_VERSION_COMMAS ${fs_version_parts})
string(JOIN "." FS_VERSION_DOTS ${fs_version_parts})
# Into the product's own build folder, also when another build adds the product (fuzz/).
configure_file(${CMAKE_CURRENT_LIST_DIR}/identity_values.h.in ${PROJECT_BINARY_DIR}/generated/identity_values.h @ONLY)
# The identity as a library: linked by the code that reads identity_values.h. Its folder
# (identity/) holds the one rule built from it that the saver's Qt adapter and the idle
# launcher share: the user's settings folder.
fixturesaver_library(fs_identity identity)
target_include_directories(fs_identity PUBLIC ${PROJECT_BINARY_DIR}/generated)
