# Runs the Windows test executable a second time as Windows 98 would see it: a
# copy of it gets Wine's per-application version "win98", so every text call of
# the copy takes the 8-bit form. Called by CTest with -DEXE, -DRUNNER (the Wine
# runner) and -DBUILD (the build folder).
get_filename_component(dir "${EXE}" DIRECTORY)
set(copy "${dir}/win32_tests_98.exe")
file(COPY_FILE "${EXE}" "${copy}")
# The first run makes the Wine prefix, which holds the registry tool.
execute_process(COMMAND "${RUNNER}" "${copy}" --gtest_list_tests OUTPUT_QUIET RESULT_VARIABLE listed)
if(NOT listed EQUAL 0)
  message(FATAL_ERROR "the copy did not start under Wine (${listed})")
endif()
execute_process(COMMAND "${RUNNER}" --prefix "${BUILD}" OUTPUT_VARIABLE prefix OUTPUT_STRIP_TRAILING_WHITESPACE)
execute_process(COMMAND "${RUNNER}" "${prefix}/drive_c/windows/system32/reg.exe" add
                        "HKCU\\Software\\Wine\\AppDefaults\\win32_tests_98.exe" /v Version /d win98 /f
                OUTPUT_QUIET RESULT_VARIABLE added)
if(NOT added EQUAL 0)
  message(FATAL_ERROR "could not set the Windows 98 version for the copy (${added})")
endif()
execute_process(COMMAND "${RUNNER}" "${copy}" --gtest_filter=-*OnScreen* RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "tests failed as Windows 98 (${result})")
endif()
