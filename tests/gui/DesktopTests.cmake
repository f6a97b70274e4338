# Read by CTest before it runs or lists the tests: each test that the GUI test program marks as
# decided by the window manager, registered on the desktops of `desktops` its marks name as
# <desktop>/<Suite.Test>, run there by `on_desktop`. A desktop answers to "every" (and "wayland" on
# Wayland), the 4K screen at 200 % (openbox-200) to "scaled", the two monitors
# (mutter-two-monitors) to "monitors". A run whose test skipped itself there ends with
# `skipped_status`, reported as skipped. Set by the file tests/CMakeLists.txt generates: gui_tests,
# desktops, on_desktop, skipped_status.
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
  if(desktop STREQUAL "openbox-200")
    set(answers scaled)
  elseif(desktop STREQUAL "mutter-two-monitors")
    set(answers monitors)
  elseif(desktop MATCHES "wayland")
    set(answers every wayland)
  else()
    set(answers every)
  endif()
  foreach(line IN LISTS lines)
    string(REGEX MATCH "^([^ ]+)(( (every|wayland|scaled|monitors))+)$" matched "${line}")
    if(NOT matched)
      message(FATAL_ERROR "${gui_tests} --list-desktop-tests: not a marked test: ${line}")
    endif()
    set(test "${CMAKE_MATCH_1}")
    string(REPLACE " " ";" marks "${CMAKE_MATCH_2}")
    set(runs_here FALSE)
    foreach(mark IN LISTS marks)
      list(FIND answers "${mark}" found)
      if(NOT found EQUAL -1)
        set(runs_here TRUE)
      endif()
    endforeach()
    if(NOT runs_here)
      continue()
    endif()
    add_test("${desktop}/${test}" "${on_desktop}" "${desktop}" "${gui_tests}" "--gtest_filter=${test}")
    set_tests_properties("${desktop}/${test}" PROPERTIES LABELS "desktop;${desktop}" RUN_SERIAL TRUE
      TIMEOUT 180 SKIP_RETURN_CODE ${skipped_status})
  endforeach()
endforeach()
