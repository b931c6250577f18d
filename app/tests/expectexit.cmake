# Runs the program and checks both its exit code and what it printed, which add_test alone cannot
# do at once (a PASS_REGULAR_EXPRESSION ignores the exit code).
#   cmake -DPROGRAM=... -DEXPECT_CODE=1 -DEXPECT_OUTPUT=regex [-DARGS=a;b] [-DUNSET=VAR;VAR]
#         [-DSET=VAR=value;...] -P expectexit.cmake
foreach(name IN LISTS UNSET)
    unset(ENV{${name}})
endforeach()
foreach(assignment IN LISTS SET)
    string(FIND "${assignment}" "=" at)
    string(SUBSTRING "${assignment}" 0 ${at} name)
    math(EXPR at "${at} + 1")
    string(SUBSTRING "${assignment}" ${at} -1 value)
    set(ENV{${name}} "${value}")
endforeach()
execute_process(COMMAND "${PROGRAM}" ${ARGS}
    RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 10)
if(NOT code STREQUAL EXPECT_CODE)
    message(FATAL_ERROR "exit code ${code}, expected ${EXPECT_CODE}\nstdout:\n${out}\nstderr:\n${err}")
endif()
if(NOT "${out}${err}" MATCHES "${EXPECT_OUTPUT}")
    message(FATAL_ERROR "the output does not match [${EXPECT_OUTPUT}]\nstdout:\n${out}\nstderr:\n${err}")
endif()
message(STATUS "exit code ${code}, output:\n${out}${err}")
