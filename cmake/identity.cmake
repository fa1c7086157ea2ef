# The product's identity is fixed at build time; a publisher rebrands by setting these cache variables.
# The author, the credits notice, the panels' domain and the dial-in numbers are short enough that
# the splash's credits line takes two lines and the panels' lines that hold them fit their boxes
# in Verdana itself (the widest face the program meets); longer values are cut or overlap.
set(FS_SCREENSAVER_NAME "Halmoor FC Screensaver" CACHE STRING "Name of the screensaver")
set(FS_DEVNAME "halmoor" CACHE STRING "Short name: stem of the file names")
set(FS_APP_VERSION "1" CACHE STRING "Program version text")
set(FS_SCREENSAVER_COMPANY "Marrowfen Entertainment UK" CACHE STRING "Publisher's display name")
set(FS_FRIENDLY_URL "www.marrowfen.example/football" CACHE STRING "Short display form of the site address")
set(FS_SCREENSAVER_AUTHOR "T. Oakridge" CACHE STRING "Author named on the splash")
set(FS_CREDITS_NOTICE "(c) 2026 Marrowfen." CACHE STRING
    "Rights notice that opens the splash credits line; ends with a full stop")
set(FS_SITE_ROOT "https://www.marrowfen.example" CACHE STRING "Scheme and host of the publisher's site")
set(FS_SUPPORT_EMAIL "support@marrowfen.example" CACHE STRING "Support e-mail address")
set(FS_PUBLISHER_DOMAIN "mfen.example" CACHE STRING "Publisher's domain shown on the promotion panels")
set(FS_DIALIN_NUMBER "17946" CACHE STRING "Dial-in number of the cheap-call service")
set(FS_DIALIN_WEEKEND_NUMBER "17947" CACHE STRING "Weekend dial-in number of the cheap-call service")
configure_file(${CMAKE_CURRENT_LIST_DIR}/identity_values.h.in ${CMAKE_BINARY_DIR}/generated/identity_values.h @ONLY)
