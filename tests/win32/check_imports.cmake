# Reads a built program's import table and manifest back:
#   cmake -DOBJDUMP=... -DPROGRAM=fixturesaver.scr -P check_imports.cmake
# A static import of a call the system lacks stops the program from loading at all, with an
# entry-point error: the per-monitor DPI calls (Windows 10 1607, shcore of 8.1) are found at run
# time instead. The installer is started through the shell (ShellExecuteEx), never by
# CreateProcess, which cannot start a program that asks for elevation. The shell, COM, the
# common controls, GDI+ and the rest of the heavier libraries load at their first call, not
# with the program: none of them is in the import table read at load time; their calls go
# through delay-load stubs, whose names the program still carries.
cmake_policy(SET CMP0057 NEW)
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
set(loaded_at_start "")
foreach(line IN LISTS lines)
  if(line MATCHES "^\tDLL Name: (.+)$")
    string(TOLOWER "${CMAKE_MATCH_1}" name)
    list(APPEND loaded_at_start "${name}")
  endif()
endforeach()
foreach(name shell32.dll ole32.dll comctl32.dll gdiplus.dll msimg32.dll shlwapi.dll bcrypt.dll oleaut32.dll)
  if(name IN_LIST loaded_at_start)
    list(APPEND faults "${name} loads with the program: it is to load at its first call")
  endif()
endforeach()

# The delay-load stubs name each library and call; GNU ld leaves the delay-import directory
# empty, so they are read as the names the file holds.
file(STRINGS ${PROGRAM} names REGEX "^[A-Za-z0-9_.]+$")
string(TOLOWER "${names}" lower_names)
foreach(name shell32.dll gdiplus.dll)
  if(NOT ";${lower_names};" MATCHES ";${name};")
    list(APPEND faults "${name} is named nowhere in the program: its calls are not linked to load at first use")
  endif()
endforeach()
if(NOT imports MATCHES "shell32.dll:ShellExecuteEx[AW]" AND NOT ";${names};" MATCHES ";ShellExecuteEx[AW];")
  list(APPEND faults "no ShellExecuteEx call: the installer is not started through the shell")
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
list(JOIN loaded_at_start " " at_start)
message(STATUS "${PROGRAM}: ${count} imports from ${at_start}, none needs a newer Windows 10 than the first")
