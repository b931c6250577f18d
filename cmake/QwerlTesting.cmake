# qwerl_add_test(<name> SOURCES ... [LIBS ...] [WIDGETS] [LABELS ...])
#
# Engine tests link GoogleTest's own main. WIDGETS tests link qwerl_testmain, whose main makes a
# QApplication on the offscreen platform with a private XDG_CONFIG_HOME, so no test touches the
# user's settings or needs a display, and qwerl_testsupport (scripted dialogs).
function(qwerl_add_test name)
    cmake_parse_arguments(ARG "WIDGETS" "" "SOURCES;LIBS;LABELS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE qwerl_defaults ${ARG_LIBS})
    if(ARG_WIDGETS)
        target_link_libraries(${name} PRIVATE qwerl_testsupport qwerl_testmain)
        set(env "QT_QPA_PLATFORM=offscreen")
    else()
        target_link_libraries(${name} PRIVATE GTest::gtest GTest::gtest_main)
        set(env "")
    endif()
    set(labels ${ARG_LABELS})
    if(ARG_WIDGETS)
        list(APPEND labels widgets)
    else()
        list(APPEND labels unit)
    endif()
    # An empty ENVIRONMENT value would swallow the properties after it, so it is passed only when
    # there is one.
    set(properties LABELS "${labels}" TIMEOUT 120)
    if(env)
        list(APPEND properties ENVIRONMENT "${env}")
    endif()
    gtest_discover_tests(${name}
        NO_PRETTY_VALUES
        DISCOVERY_TIMEOUT 60
        DISCOVERY_MODE PRE_TEST
        PROPERTIES ${properties})
endfunction()
