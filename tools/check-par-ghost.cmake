# Makes the par ghost anew into OUT and fails when it differs from the committed KEPT file.
# cmake -DTOOL=<make_par_ghost> -DKEPT=<par-run.txt> -DOUT=<new file> -P check-par-ghost.cmake
execute_process(COMMAND ${TOOL} ${OUT} RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "make_par_ghost failed (${status})")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${KEPT} ${OUT} RESULT_VARIABLE differs)
if(NOT differs EQUAL 0)
  message(FATAL_ERROR "the par run ${KEPT} is not what make_par_ghost makes now (${OUT}); run tools/make-par-ghost.sh")
endif()
message(STATUS "the par run is what make_par_ghost makes, byte for byte")
