# Indexes one course with the Linux indexer and with the Windows indexer under Wine, with the same
# skip patterns, and fails unless both write the same files.zr and words.zr, byte for byte. The
# Windows indexer, which writes no complete index, removes an old one that no longer matches.
# cmake -DLINUX_INDEX=... -DWINDOWS_INDEX=... -DWINE=... -DCOURSE=... -DOUT=... [-DSKIP=a|b] -P this
set(skip_args)
string(REPLACE "|" ";" patterns "${SKIP}")
foreach(pattern IN LISTS patterns)
  list(APPEND skip_args --skip ${pattern})
endforeach()
file(REMOVE_RECURSE ${OUT})
file(MAKE_DIRECTORY ${OUT}/linux ${OUT}/windows)
file(WRITE ${OUT}/windows/fulltext.db "an old complete index")
execute_process(COMMAND ${LINUX_INDEX} ${skip_args} ${COURSE} ${OUT}/linux RESULT_VARIABLE linux_result
  OUTPUT_VARIABLE linux_output ERROR_VARIABLE linux_output)
# Wine shows the whole Linux file system as drive Z:.
execute_process(COMMAND ${WINE} ${WINDOWS_INDEX} ${skip_args} Z:${COURSE} Z:${OUT}/windows
  RESULT_VARIABLE windows_result OUTPUT_VARIABLE windows_output ERROR_VARIABLE windows_output)
if(NOT linux_result EQUAL 0 OR NOT windows_result EQUAL 0)
  message(FATAL_ERROR "Linux: ${linux_result} ${linux_output}\nWindows: ${windows_result} ${windows_output}")
endif()
if(EXISTS ${OUT}/windows/fulltext.db OR NOT windows_output MATCHES "fulltext.db was removed")
  message(FATAL_ERROR "the Windows indexer left the old complete index: ${windows_output}")
endif()
if(NOT EXISTS ${OUT}/linux/fulltext.db)
  message(FATAL_ERROR "the Linux indexer wrote no complete index: ${linux_output}")
endif()
string(STRIP "${windows_output}" windows_output)
message(STATUS "Linux: ${linux_output}Windows: ${windows_output}")
foreach(file files.zr words.zr)
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${OUT}/linux/${file} ${OUT}/windows/${file}
    RESULT_VARIABLE differ)
  if(NOT EXISTS ${OUT}/linux/${file} OR differ)
    message(FATAL_ERROR "${file} differs between the Linux and the Windows indexer (${OUT})")
  endif()
endforeach()
