# Packaging: the Windows installer (NSIS, target `windows_installer`) and the Debian package
# (CPack DEB: `cpack --config build/linux/CPackConfig.cmake`). Included last by the top-level
# CMakeLists.txt, once every program target exists.

set(FS_DATABASE_FILE "${FS_DEVNAME}.sdf")
set(FS_CONFIG_FILE "${FS_DEVNAME}_config.ini")
set(fs_sample_database ${PROJECT_SOURCE_DIR}/assets/halmoor.sdf)
set(fs_packaging_dir ${PROJECT_SOURCE_DIR}/packaging)
set(fs_package_out ${CMAKE_BINARY_DIR}/packages)

if(WIN32)
  # Everything goes into the Windows directory: Gradewell installs downloaded databases there,
  # and the screen saver reads its database from its own folder.
  find_program(FS_MAKENSIS makensis)
  if(NOT FS_MAKENSIS)
    message(STATUS "makensis not found: no Windows installer target")
    return()
  endif()
  # The sample's edition (the whole number on its fourth line): a reinstall keeps a database of
  # the same or a newer edition. (The Linux package's install script reads it from the files.)
  file(READ ${fs_sample_database} fs_sample_head LIMIT 4096)
  if(NOT fs_sample_head MATCHES "^[^\r\n]*\r?\n[^\r\n]*\r?\n[^\r\n]*\r?\n([0-9]+)\r?\n")
    message(FATAL_ERROR "The sample database's fourth line is not its edition: ${fs_sample_database}")
  endif()
  set(FS_SAMPLE_EDITION ${CMAKE_MATCH_1})
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${fs_sample_database})
  set(fs_installer ${fs_package_out}/${FS_PACKAGE_NAME}-${PROJECT_VERSION}-setup.exe)
  set(fs_nsi ${fs_packaging_dir}/windows/halmoor.nsi)
  # The file version Windows shows has four numbers.
  string(REPLACE "." ";" fs_version_numbers "${PROJECT_VERSION}")
  list(APPEND fs_version_numbers 0 0 0 0)
  list(SUBLIST fs_version_numbers 0 4 fs_version_numbers)
  list(JOIN fs_version_numbers "." fs_file_version)
  set(fs_saver_file "${FS_SAVER_FILE}")

  # Signing (Authenticode): given osslsigncode's options that name the certificate and its key
  # (a list, e.g. "-pkcs12;release.pfx;-readpass;password.txt", or "-certs;c.pem;-key;k.pem", or
  # a PKCS#11 token's), the installer, its uninstaller, the screen saver and Gradewell are signed.
  # Without them the build is unsigned.
  set(FS_SIGNING_OPTIONS "" CACHE STRING "osslsigncode options naming the code-signing certificate and key; empty: unsigned")
  set(FS_SIGNING_TIMESTAMP "" CACHE STRING "RFC 3161 time-stamp server the signatures are stamped by (keeps them valid after the certificate expires)")
  set(fs_gradewell_file $<TARGET_FILE:Gradewell>)
  set(fs_launcher_file $<TARGET_FILE:gradewell_open>)
  if(TARGET fixturesaver_scr)
    set(fs_saver_source $<TARGET_FILE:fixturesaver_scr>)
  endif()
  set(fs_sign_depends "")
  if(FS_SIGNING_OPTIONS)
    find_program(FS_OSSLSIGNCODE osslsigncode REQUIRED)
    set(fs_sign_script ${CMAKE_BINARY_DIR}/packaging/sign.cmake)
    configure_file(${fs_packaging_dir}/windows/sign.cmake.in ${fs_sign_script} @ONLY)
    set(fs_sign_depends ${fs_sign_script})
    # Signed copies go into the installer; the programs in the build tree stay as linked.
    set(fs_signed ${CMAKE_BINARY_DIR}/packaging/signed)
    set(fs_programs Gradewell gradewell_open)
    if(TARGET fixturesaver_scr)
      list(APPEND fs_programs fixturesaver_scr)
    endif()
    foreach(program ${fs_programs})
      set(signed ${fs_signed}/$<TARGET_FILE_NAME:${program}>)
      add_custom_command(
        OUTPUT ${fs_signed}/${program}.stamp
        COMMAND ${CMAKE_COMMAND} -E make_directory ${fs_signed}
        COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:${program}> ${signed}
        COMMAND ${CMAKE_COMMAND} -P ${fs_sign_script} ${signed} ${FS_SCREENSAVER_NAME}
        COMMAND ${CMAKE_COMMAND} -E touch ${fs_signed}/${program}.stamp
        DEPENDS ${program} ${fs_sign_script}
        COMMENT "Signing ${program} for the installer"
        VERBATIM)
      list(APPEND fs_sign_depends ${fs_signed}/${program}.stamp)
    endforeach()
    set(fs_gradewell_file ${fs_signed}/$<TARGET_FILE_NAME:Gradewell>)
    set(fs_launcher_file ${fs_signed}/$<TARGET_FILE_NAME:gradewell_open>)
    if(TARGET fixturesaver_scr)
      set(fs_saver_source ${fs_signed}/$<TARGET_FILE_NAME:fixturesaver_scr>)
    endif()
  endif()

  set(fs_nsis_defines
      "-DPRODUCT_NAME=${FS_SCREENSAVER_NAME}"
      "-DPACKAGE_NAME=${FS_PACKAGE_NAME}"
      "-DFILE_VERSION=${fs_file_version}"
      "-DPUBLISHER=${FS_SCREENSAVER_COMPANY}"
      "-DVERSION=${PROJECT_VERSION}"
      "-DDEVNAME=${FS_DEVNAME}"
      "-DSAVER_FILE=${FS_SAVER_FILE}"
      "-DLAUNCHER_FILE=${FS_LAUNCHER_FILE}"
      "-DOUTFILE=${fs_installer}"
      "-DGRADEWELL_EXE=${fs_gradewell_file}"
      "-DLAUNCHER_EXE=${fs_launcher_file}"
      "-DDATABASE=${fs_sample_database}"
      "-DSAMPLE_VERSION=${FS_SAMPLE_EDITION}")
  set(fs_installer_depends Gradewell gradewell_open ${fs_nsi} ${fs_sample_database} ${fs_sign_depends})
  if(FS_SIGNING_OPTIONS)
    list(APPEND fs_nsis_defines "-DSIGN_COMMAND=\"${CMAKE_COMMAND}\" -P \"${fs_sign_script}\"")
  endif()
  if(TARGET fixturesaver_scr)
    list(APPEND fs_nsis_defines "-DSAVER_SCR=${fs_saver_source}")
    list(APPEND fs_installer_depends fixturesaver_scr)
  endif()
  set(fs_icon ${PROJECT_SOURCE_DIR}/app/resources/fixturesaver.ico)
  if(EXISTS ${fs_icon})
    list(APPEND fs_nsis_defines "-DICON=${fs_icon}")
    list(APPEND fs_installer_depends ${fs_icon})
  endif()
  # The crest on the welcome and finish pages (assets/art/make-icons.sh draws it).
  set(fs_bitmap ${fs_packaging_dir}/windows/welcome.bmp)
  list(APPEND fs_nsis_defines "-DBITMAP=${fs_bitmap}")
  list(APPEND fs_installer_depends ${fs_bitmap})
  add_custom_command(
    OUTPUT ${fs_installer}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${fs_package_out}
    # -WX: a warning in our script fails the build, as in our C++.
    COMMAND ${FS_MAKENSIS} -V2 -WX ${fs_nsis_defines} ${fs_nsi}
    DEPENDS ${fs_installer_depends}
    COMMENT "Building the Windows installer ${FS_PACKAGE_NAME}-${PROJECT_VERSION}-setup.exe"
    VERBATIM)
  add_custom_target(windows_installer DEPENDS ${fs_installer})

  # What the installer puts into the Windows directory, for its checks: name, tab, source.
  set(fs_contents "Gradewell.exe\t${fs_gradewell_file}\n${FS_LAUNCHER_FILE}\t${fs_launcher_file}\n${FS_DATABASE_FILE}\t${fs_sample_database}\n")
  if(TARGET fixturesaver_scr)
    string(APPEND fs_contents "${fs_saver_file}\t${fs_saver_source}\n")
  endif()
  string(APPEND fs_contents "${FS_DEVNAME}-uninstall.exe\t\n")
  file(GENERATE OUTPUT ${fs_package_out}/windows-installer-contents.txt CONTENT "${fs_contents}")
  return()
endif()

if(NOT FIXTURESAVER_QT)
  return()
endif()

# Linux: one self-contained folder (programs, database, images) under /opt, plus the launchers,
# the icon and the database's file type where the desktop looks for them.
set(FS_INSTALL_FOLDER opt/${FS_PACKAGE_NAME})
set(FS_INSTALL_PATH /${FS_INSTALL_FOLDER})
set(FS_DATABASE_MIME_TYPE "application/x-${FS_DEVNAME}-database")
set(fs_generated ${CMAKE_BINARY_DIR}/packaging)

install(TARGETS Gradewell gradewell_open RUNTIME DESTINATION ${FS_INSTALL_FOLDER})
if(TARGET fixturesaver)
  install(TARGETS fixturesaver RUNTIME DESTINATION ${FS_INSTALL_FOLDER})
endif()
if(TARGET fixturesaver_idle)
  install(TARGETS fixturesaver_idle fixturesaver_idle_settings RUNTIME DESTINATION ${FS_INSTALL_FOLDER})
endif()
# A stripped program keeps the compiler's notes (.comment, .note), which nothing reads; they go
# as Debian's own stripping takes them out.
install(CODE "
  if(CMAKE_INSTALL_DO_STRIP)
    foreach(program Gradewell fixturesaver fixturesaver-idle fixturesaver-idle-settings)
      set(path \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${FS_INSTALL_FOLDER}/\${program}\")
      if(EXISTS \"\${path}\")
        execute_process(COMMAND \"${CMAKE_OBJCOPY}\" --remove-section=.comment --remove-section=.note \"\${path}\"
                        COMMAND_ERROR_IS_FATAL ANY)
      endif()
    endforeach()
  endif()")
# The database itself is placed by the package's install script from this sample (see postinst).
install(FILES ${fs_sample_database} DESTINATION ${FS_INSTALL_FOLDER}/sample RENAME ${FS_DATABASE_FILE})
file(GLOB fs_images CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/assets/images/*.png)
if(fs_images)
  install(FILES ${fs_images} DESTINATION ${FS_INSTALL_FOLDER}/images)
endif()

# The crest is the icon of the launchers and of the file type: PNG in each size of the icon
# theme, and SVG for every other size (assets/art/make-icons.sh draws them).
set(fs_icons ${PROJECT_SOURCE_DIR}/assets/icons)
set(FS_DESKTOP_ICON "Icon=${FS_PACKAGE_NAME}")
set(FS_MIME_ICON "<icon name=\"${FS_PACKAGE_NAME}\"/>")
set(FS_POLKIT_ICON "<icon_name>${FS_PACKAGE_NAME}</icon_name>")
foreach(size 16 22 24 32 48 64 128 256)
  install(FILES ${fs_icons}/crest-${size}.png DESTINATION usr/share/icons/hicolor/${size}x${size}/apps
          RENAME ${FS_PACKAGE_NAME}.png)
endforeach()
install(FILES ${fs_icons}/crest.svg DESTINATION usr/share/icons/hicolor/scalable/apps RENAME ${FS_PACKAGE_NAME}.svg)

# The commands on the path, beside their manual pages: links to the programs in their folder
# (which they find through the link, so the database and images stay beside them). The links
# are absolute, as between two top-level folders.
set(FS_SITE_URL "${FS_SITE_ROOT}/football/")
set(FS_ARGS_FILE "${FS_DEVNAME}_ssargs.ini")
set(fs_commands Gradewell)
if(TARGET fixturesaver)
  list(APPEND fs_commands fixturesaver)
endif()
if(TARGET fixturesaver_idle)
  list(APPEND fs_commands fixturesaver-idle fixturesaver-idle-settings)
endif()
find_program(FS_GZIP gzip REQUIRED)
set(fs_docs "")
foreach(command ${fs_commands})
  file(MAKE_DIRECTORY ${fs_generated}/bin)
  file(CREATE_LINK ${FS_INSTALL_PATH}/${command} ${fs_generated}/bin/${command} SYMBOLIC)
  install(FILES ${fs_generated}/bin/${command} DESTINATION usr/bin)
  configure_file(${fs_packaging_dir}/linux/${command}.1.in ${fs_generated}/man/${command}.1 @ONLY)
  list(APPEND fs_docs ${fs_generated}/man/${command}.1)
endforeach()

# Debian's documents of the package: the copyright in the machine-readable format (whose
# Format line is taken from dpkg's own, as every Debian package writes it) and the changelog.
# A package built by its own authors is a native one, so its changelog is changelog.gz.
file(STRINGS /usr/share/doc/dpkg/copyright FS_COPYRIGHT_FORMAT LIMIT_COUNT 1 REGEX "^Format: ")
if(NOT FS_COPYRIGHT_FORMAT)
  # Outside Debian the programs still build; the package's checks refuse such a copyright file.
  message(WARNING "No Format line in /usr/share/doc/dpkg/copyright: the package's copyright file has none")
endif()
set(fs_doc_folder usr/share/doc/${FS_PACKAGE_NAME})
configure_file(${fs_packaging_dir}/linux/copyright.in ${fs_generated}/doc/copyright @ONLY)
configure_file(${fs_packaging_dir}/linux/changelog.in ${fs_generated}/doc/changelog @ONLY)
list(APPEND fs_docs ${fs_generated}/doc/changelog)
install(FILES ${fs_generated}/doc/copyright DESTINATION ${fs_doc_folder})
install(FILES ${fs_generated}/doc/changelog.gz DESTINATION ${fs_doc_folder})
foreach(command ${fs_commands})
  install(FILES ${fs_generated}/man/${command}.1.gz DESTINATION usr/share/man/man1)
endforeach()
# Compressed as Debian wants them: best compression, no name or time stamp inside.
set(fs_compressed "")
foreach(doc ${fs_docs})
  add_custom_command(OUTPUT ${doc}.gz COMMAND ${FS_GZIP} -9nf -k ${doc} DEPENDS ${doc} VERBATIM)
  list(APPEND fs_compressed ${doc}.gz)
endforeach()
add_custom_target(package_documents ALL DEPENDS ${fs_compressed})

# What software centres show (AppStream); its id is the publisher's domain reversed.
string(REPLACE "." ";" fs_domain_parts "${FS_PUBLISHER_DOMAIN}")
list(REVERSE fs_domain_parts)
list(JOIN fs_domain_parts "." fs_reversed_domain)
string(REPLACE "-" "_" fs_appstream_name "${FS_PACKAGE_NAME}")
set(FS_APPSTREAM_ID "${fs_reversed_domain}.${fs_appstream_name}")
configure_file(${fs_packaging_dir}/linux/metainfo.xml.in ${fs_generated}/${FS_APPSTREAM_ID}.metainfo.xml @ONLY)
if(TARGET fixturesaver)
  install(FILES ${fs_generated}/${FS_APPSTREAM_ID}.metainfo.xml DESTINATION usr/share/metainfo)
endif()
configure_file(${fs_packaging_dir}/linux/lintian-overrides.in ${fs_generated}/lintian-overrides @ONLY)
install(FILES ${fs_generated}/lintian-overrides DESTINATION usr/share/lintian/overrides RENAME ${FS_PACKAGE_NAME})

configure_file(${fs_packaging_dir}/linux/saver.desktop.in ${fs_generated}/${FS_PACKAGE_NAME}.desktop @ONLY)
configure_file(${fs_packaging_dir}/linux/settings.desktop.in ${fs_generated}/${FS_PACKAGE_NAME}-settings.desktop @ONLY)
configure_file(${fs_packaging_dir}/linux/gradewell.desktop.in ${fs_generated}/${FS_PACKAGE_NAME}-gradewell.desktop @ONLY)
configure_file(${fs_packaging_dir}/linux/database-mime.xml.in ${fs_generated}/${FS_PACKAGE_NAME}.xml @ONLY)
set(fs_launchers ${fs_generated}/${FS_PACKAGE_NAME}-gradewell.desktop)
if(TARGET fixturesaver)
  list(APPEND fs_launchers ${fs_generated}/${FS_PACKAGE_NAME}.desktop ${fs_generated}/${FS_PACKAGE_NAME}-settings.desktop)
endif()
install(FILES ${fs_launchers} DESTINATION usr/share/applications)
if(TARGET fixturesaver)
  # XScreenSaver's settings read a hack's description from the file named after its program.
  configure_file(${fs_packaging_dir}/linux/xscreensaver.xml.in ${fs_generated}/xscreensaver/fixturesaver.xml @ONLY)
  install(FILES ${fs_generated}/xscreensaver/fixturesaver.xml DESTINATION usr/share/xscreensaver/config)
endif()
install(FILES ${fs_generated}/${FS_PACKAGE_NAME}.xml DESTINATION usr/share/mime/packages)

# Starting on idle: the launcher in every desktop session from log-in (XDG autostart, a conffile
# as everything under /etc), its choice in the desktop's settings, and the saver in MATE's
# screensaver chooser (mate-screensaver runs it as XScreenSaver runs a hack).
set(fs_conffiles "")
if(TARGET fixturesaver_idle)
  set(fs_autostart ${fs_generated}/autostart/${FS_PACKAGE_NAME}-idle.desktop)
  configure_file(${fs_packaging_dir}/linux/idle-autostart.desktop.in ${fs_autostart} @ONLY)
  install(FILES ${fs_autostart} DESTINATION etc/xdg/autostart)
  file(WRITE ${fs_generated}/debian/conffiles "/etc/xdg/autostart/${FS_PACKAGE_NAME}-idle.desktop\n")
  list(APPEND fs_conffiles ${fs_generated}/debian/conffiles)
  configure_file(${fs_packaging_dir}/linux/idle-settings.desktop.in
                 ${fs_generated}/${FS_PACKAGE_NAME}-idle-settings.desktop @ONLY)
  install(FILES ${fs_generated}/${FS_PACKAGE_NAME}-idle-settings.desktop DESTINATION usr/share/applications)
  configure_file(${fs_packaging_dir}/linux/mate-screensaver.desktop.in
                 ${fs_generated}/screensavers/${FS_PACKAGE_NAME}.desktop @ONLY)
  install(FILES ${fs_generated}/screensavers/${FS_PACKAGE_NAME}.desktop DESTINATION usr/share/applications/screensavers)
endif()

# The polkit action under which pkexec runs Gradewell: the publisher's domain reversed, then the
# package ("mfen.example" -> "example.mfen.halmoor-fc-screensaver.install-database").
string(REPLACE "." ";" fs_domain_parts "${FS_PUBLISHER_DOMAIN}")
list(REVERSE fs_domain_parts)
list(JOIN fs_domain_parts "." fs_reversed_domain)
string(TOLOWER "${fs_reversed_domain}.${FS_PACKAGE_NAME}.install-database" FS_POLKIT_ACTION)
configure_file(${fs_packaging_dir}/linux/gradewell.policy.in ${fs_generated}/${FS_POLKIT_ACTION}.policy @ONLY)
install(FILES ${fs_generated}/${FS_POLKIT_ACTION}.policy DESTINATION usr/share/polkit-1/actions)

set(fs_scripts "")
foreach(script postinst prerm postrm)
  configure_file(${fs_packaging_dir}/linux/${script}.in ${fs_generated}/debian/${script} @ONLY
                 FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
  list(APPEND fs_scripts ${fs_generated}/debian/${script})
endforeach()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ${FS_PACKAGE_NAME})
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "${FS_SCREENSAVER_COMPANY}")
set(CPACK_PACKAGE_CONTACT "${FS_SUPPORT_EMAIL}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${FS_SCREENSAVER_NAME}: the club's fixtures, trivia and news, full screen")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
    "A fan screensaver for the supporters of the club. It shows the club crest,\n"
    "four player pictures and one message at a time: the coming fixtures, club\n"
    "trivia and short advertisements, in a random colour, font, size and place.\n"
    "Gradewell, the upgrade assistant, installs a newer club database (.sdf)\n"
    "downloaded from the publisher's site.")
set(CPACK_PACKAGE_DIRECTORY ${fs_package_out})
set(CPACK_PACKAGING_INSTALL_PREFIX /)
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${FS_SCREENSAVER_COMPANY} <${FS_SUPPORT_EMAIL}>")
set(CPACK_DEBIAN_PACKAGE_SECTION x11)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${FS_SITE_ROOT}/football/")
# The libraries the programs link come from dpkg-shlibdeps (libsystemd0 for the idle launcher, Qt's
# for the others); Qt's X11 platform plugin is loaded at run time, so it is named here, and so is
# pkexec, which the database handler starts.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Liberation Sans draws the texts written in Verdana and Arial (in the faces fontconfig would
# choose instead some of them do not fit their boxes).
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, fonts-liberation, pkexec | policykit-1")
# The idle launcher talks to the desktop over the session bus and reads GNOME's blank delay with
# gsettings; XScreenSaver is the other way to run the saver on idle.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-dejavu-core, fonts-symbola, dbus-user-session | dbus-x11, libglib2.0-bin")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "xscreensaver")
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${fs_scripts} ${fs_conffiles})
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
