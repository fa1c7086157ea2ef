#!/usr/bin/env bash
# Draws the club's art anew and makes every icon and picture of the two installers from it:
#   assets/images/        the crest, the portraits and the dialog's window icon (beside the programs)
#   assets/icons/         the crest as PNG in the icon theme's sizes and as SVG (Linux launchers,
#                         file type); installer.png, the picture of the Windows installer's pages
#   app/resources/fixturesaver.ico   the Windows icon of the programs, the installer and the file type
#   packaging/windows/welcome.bmp    installer.png as the bitmap NSIS takes
# Needs the linux preset configured and ImageMagick. Run it again after changing draw_art.cpp,
# and commit what it writes.
set -euo pipefail
cd "$(dirname "$0")/../.."

cmake --build --preset linux --target draw_art >/dev/null
build/linux/bin/draw_art assets/images assets/icons
# Windows' icon sizes; 256 stays PNG-compressed inside the .ico, the smaller ones bitmaps.
convert assets/icons/crest-{16,24,32,48,64,128,256}.png \
        -define png:exclude-chunks=date,time -depth 8 app/resources/fixturesaver.ico
# 24-bit, no colour-space block: the form every Windows version's LoadImage reads.
convert assets/icons/installer.png -type TrueColor -define bmp:format=bmp3 BMP3:packaging/windows/welcome.bmp
identify app/resources/fixturesaver.ico packaging/windows/welcome.bmp
