# Reads a built program's import table and manifest back:
#   cmake -DOBJDUMP=... -DPROGRAM=fixturesaver.scr -P check_imports.cmake
# A static import of a call the system lacks stops the program from loading at all, with an
# entry-point error: the per-monitor DPI calls (Windows 10 1607, shcore of 8.1) are found at run
# time instead. The installer is started through the shell (ShellExecuteEx), never by
# CreateProcess, which cannot start a program that asks for elevation.
execute_process(COMMAND ${OBJDUMP} -p ${PROGRAM} OUTPUT_VARIABLE dump RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "cannot read ${PROGRAM}")
endif()

# The architecture the manifest and the documents name: x64.
if(NOT dump MATCHES "file format pei-x86-64")
  message(FATAL_ERROR "${PROGRAM} is not an x64 program")
endif()

string(REPLACE "\n" ";" lines "${dump}")
set(dll "")
set(imports "")
foreach(line IN LISTS lines)
  if(line MATCHES "^\tDLL Name: (.+)$")
    string(TOLOWER "${CMAKE_MATCH_1}" dll)
  elseif(dll AND line MATCHES "^\t[0-9a-f]+\t +[0-9]+ +([A-Za-z_][A-Za-z0-9_]*)")
    list(APPEND imports "${dll}:${CMAKE_MATCH_1}")
  endif()
endforeach()
list(LENGTH imports count)
if(count LESS 20)
  message(FATAL_ERROR "the import table of ${PROGRAM} was not read (${count} imports)")
endif()

set(faults "")
foreach(import IN LISTS imports)
  if(import MATCHES "Dpi|DPI" OR import MATCHES "^shcore" OR import MATCHES "^api-ms-win-shcore")
    list(APPEND faults "static import of ${import}, which older Windows 10 builds lack")
  endif()
  if(import MATCHES ":CreateProcess")
    list(APPEND faults "static import of ${import}: programs are started through the shell")
  endif()
endforeach()
if(NOT imports MATCHES "shell32.dll:ShellExecuteEx[AW]")
  list(APPEND faults "no ShellExecuteEx import: the installer is not started through the shell")
endif()

# The DPI awareness comes from the manifest, not from a call.
file(STRINGS ${PROGRAM} manifest REGEX "dpiAwareness")
if(NOT manifest MATCHES "PerMonitorV2")
  list(APPEND faults "the manifest does not declare per-monitor DPI awareness")
endif()

if(faults)
  list(JOIN faults "\n  " text)
  message(FATAL_ERROR "${PROGRAM}:\n  ${text}")
endif()
message(STATUS "${PROGRAM}: ${count} imports, none needs a newer Windows 10 than the first")
