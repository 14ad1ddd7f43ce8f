# Runs TOOL with ARGS (separated by spaces) and compares everything it prints with the file EXPECTED, byte for byte.
# cmake -DTOOL=... -DARGS=... -DEXPECTED=... -P CompareOutput.cmake
separate_arguments(ARGS UNIX_COMMAND "${ARGS}")
execute_process(COMMAND ${TOOL} ${ARGS} OUTPUT_VARIABLE printed RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${TOOL} ${ARGS} exited with ${status}")
endif()
file(READ "${EXPECTED}" expected)
if(NOT printed STREQUAL expected)
  message(FATAL_ERROR "${TOOL} ${ARGS} printed:\n${printed}\nexpected (${EXPECTED}):\n${expected}")
endif()
