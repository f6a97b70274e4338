# Read by CTest before it runs or lists the tests: each test that the GUI test program marks as
# decided by the window manager, registered on every desktop of `desktops` as
# <desktop>/<Suite.Test> (those marked for Wayland on the Wayland desktops only), run there by
# `on_desktop`. Set by the file tests/CMakeLists.txt generates: gui_tests, desktops, on_desktop.
if(NOT EXISTS "${gui_tests}")
  # Not built yet: one test that says so rather than none that pass.
  add_test(desktop.not_built "${gui_tests}")
  set_tests_properties(desktop.not_built PROPERTIES LABELS desktop)
  return()
endif()
execute_process(COMMAND "${gui_tests}" --list-desktop-tests
  OUTPUT_VARIABLE listed ERROR_VARIABLE problem RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${gui_tests} --list-desktop-tests failed (${status}): ${problem}")
endif()
string(REGEX MATCHALL "[^\n]+" lines "${listed}")
foreach(desktop IN LISTS desktops)
  foreach(line IN LISTS lines)
    string(REGEX MATCH "^([^ ]+) (every|wayland)$" matched "${line}")
    if(NOT matched)
      message(FATAL_ERROR "${gui_tests} --list-desktop-tests: not a marked test: ${line}")
    endif()
    set(test "${CMAKE_MATCH_1}")
    if(CMAKE_MATCH_2 STREQUAL "wayland" AND NOT desktop MATCHES "wayland")
      continue()
    endif()
    add_test("${desktop}/${test}" "${on_desktop}" "${desktop}" "${gui_tests}" "--gtest_filter=${test}")
    set_tests_properties("${desktop}/${test}" PROPERTIES LABELS "desktop;${desktop}" RUN_SERIAL TRUE
      TIMEOUT 180)
  endforeach()
endforeach()
