# Lists the tests of one test program for CTest, run after each link of the
# program (inside scripts/netns, like the tests themselves):
#   cmake -DCONFIG=<program>_discover_config.cmake -P discover.cmake
# Every test function becomes a CTest test of its own; the functions named in
# the configuration as slow get one test per data row and a cost, so that
# CTest starts them first.
cmake_minimum_required(VERSION 3.21)
include(${CONFIG})

foreach(variable IN LISTS TOLM_TEST_ENV)
    string(REGEX MATCH "^([^=]+)=(.*)$" unused "${variable}")
    set(ENV{${CMAKE_MATCH_1}} "${CMAKE_MATCH_2}")
endforeach()

function(list_output out)
    execute_process(COMMAND ${PROGRAM} ${ARGN}
                    OUTPUT_VARIABLE output ERROR_VARIABLE errors RESULT_VARIABLE result)
    if(NOT result EQUAL 0)
        message(FATAL_ERROR "${NAME} ${ARGN} failed (${result}):\n${output}${errors}")
    endif()
    string(REPLACE ";" "\\;" output "${output}")
    string(REPLACE "\n" ";" output "${output}")
    set(${out} "${output}" PARENT_SCOPE)
endfunction()

# A bracket argument holds any text a test name or data tag may hold.
function(quoted out text)
    set(${out} "[==[${text}]==]" PARENT_SCOPE)
endfunction()

set(script "")
# Adds the test of the function (or data row) in hand to the script.
function(add_one_test name environment)
    quoted(test "${name}")
    quoted(arg "${selector}")
    string(APPEND script
        "add_test(${test} ${NETNS} ${PROGRAM} -class ${class} ${arg})\n"
        "set_tests_properties(${test} PROPERTIES LABELS ${NAME} COST ${cost} "
        "TIMEOUT ${TOLM_TEST_TIMEOUT} ENVIRONMENT [==[${environment}]==])\n")
    set(script "${script}" PARENT_SCOPE)
endfunction()
set(found "")
list_output(classes -classes)
foreach(class IN LISTS classes)
    if(class STREQUAL "")
        continue()
    endif()
    # One line per data row, "Class function tag", or "Class function" for a
    # function without data.
    list_output(rows -class ${class} -datatags)
    set(seen "")
    foreach(row IN LISTS rows)
        if(NOT row MATCHES "^${class} ([^ ]+)( (.*))?$")
            continue()
        endif()
        set(func ${CMAKE_MATCH_1})
        set(tag "${CMAKE_MATCH_3}")
        list(FIND TOLM_SLOW_TESTS ${class}.${func} slow)
        if(slow GREATER -1 AND NOT tag STREQUAL "")
            set(selector "${func}:${tag}")
        elseif(func IN_LIST seen)
            continue()
        else()
            set(selector ${func})
        endif()
        list(APPEND seen ${func})
        set(cost 0)
        if(slow GREATER -1)
            math(EXPR index "${slow} + 1")
            list(GET TOLM_SLOW_TESTS ${index} cost)
            list(APPEND found ${class}.${func})
        endif()
        if(class IN_LIST TOLM_SCREEN_CLASSES)
            # Once on each screen, named after it.
            foreach(screen IN LISTS TOLM_SCREEN_CONFIGS)
                string(REGEX MATCH "^([^=]+)=(.*)$" unused "${screen}")
                set(screen_name ${CMAKE_MATCH_1})
                set(environment ${TOLM_TEST_ENV})
                list(TRANSFORM environment REPLACE "^QT_QPA_PLATFORM=.*$"
                     "QT_QPA_PLATFORM=offscreen:configfile=${CMAKE_MATCH_2}")
                add_one_test("${NAME}.${class}.${selector}.${screen_name}" "${environment}")
            endforeach()
        else()
            add_one_test("${NAME}.${class}.${selector}" "${TOLM_TEST_ENV}")
        endif()
    endforeach()
endforeach()

# A slow test that names no test function is a stale entry: say so at once.
foreach(entry IN LISTS TOLM_SLOW_TESTS)
    if(entry MATCHES "^[0-9.]+$" OR entry IN_LIST found)
        continue()
    endif()
    message(FATAL_ERROR "${NAME}: the slow test ${entry} names no test function: "
                        "correct its SLOW list in tests/CMakeLists.txt")
endforeach()

file(WRITE ${OUTPUT}.new "${script}")
file(COPY_FILE ${OUTPUT}.new ${OUTPUT} ONLY_IF_DIFFERENT)
file(REMOVE ${OUTPUT}.new)
