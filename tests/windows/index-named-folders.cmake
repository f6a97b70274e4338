# The Windows indexer on a course whose folders are named outside the ANSI code page (Polish,
# Russian, Chinese), writing into a folder named with a letter beyond ASCII, as under a Windows
# user's folder: each run must succeed and write the same files.zr and words.zr as the Linux
# indexer on the course where it lies.
# cmake -DLINUX_INDEX=... -DWINDOWS_INDEX=... -DWINE=... -DCOURSE=... -DOUT=... -P this
file(REMOVE_RECURSE ${OUT})
execute_process(COMMAND ${LINUX_INDEX} --skip "fig*" ${COURSE} ${OUT}/linux RESULT_VARIABLE result
  OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "Linux: ${result} ${output}")
endif()
foreach(folder "Łódź" "Учебный курс" "课程")
  file(COPY ${COURSE}/ DESTINATION "${OUT}/${folder}")
  set(written "${OUT}/${folder} Ausgabe Übung")
  # Wine shows the whole Linux file system as drive Z:.
  execute_process(COMMAND ${WINE} ${WINDOWS_INDEX} --skip "fig*" "Z:${OUT}/${folder}" "Z:${written}"
    RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "Windows, course in ${folder}: ${result} ${output}")
  endif()
  foreach(file files.zr words.zr)
    execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${OUT}/linux/${file} "${written}/${file}"
      RESULT_VARIABLE differ)
    if(NOT EXISTS "${written}/${file}" OR differ)
      message(FATAL_ERROR "${file} from the course in ${folder} differs from the Linux indexer's")
    endif()
  endforeach()
  message(STATUS "${folder}: ${output}")
endforeach()
