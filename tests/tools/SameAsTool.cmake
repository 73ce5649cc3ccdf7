# Runs TOOL OUT and fails unless OUT is byte for byte the file KEPT in the tree.
execute_process(COMMAND ${TOOL} ${OUT} RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${TOOL} failed (${result})")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${KEPT} ${OUT} RESULT_VARIABLE different)
if(different)
  message(FATAL_ERROR "${KEPT} is not what ${TOOL} makes now: run it and commit the result")
endif()
