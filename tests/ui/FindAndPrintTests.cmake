# Tests of the find dialog and of printing; each runs as its own executable against quorvel_ui.
# The printing test reads its PDFs back with poppler-utils (pdfinfo, pdftotext, pdffonts, pdftoppm).
find_package(Qt6 REQUIRED COMPONENTS Test Widgets PrintSupport)

foreach(test_name FindDialogTest PrintingTest)
    add_executable(${test_name} ${CMAKE_CURRENT_LIST_DIR}/${test_name}.cpp)
    set_target_properties(${test_name} PROPERTIES AUTOMOC ON)
    target_include_directories(${test_name} PRIVATE ${CMAKE_CURRENT_LIST_DIR}/../../ui)
    target_link_libraries(${test_name} PRIVATE quorvel_ui Qt6::Test Qt6::Widgets
                                               Qt6::PrintSupport)
    quorvel_warnings(${test_name})
    add_test(NAME ${test_name} COMMAND ${test_name})
    set_tests_properties(${test_name} PROPERTIES
        ENVIRONMENT "QT_QPA_PLATFORM=offscreen;QTEST_FUNCTION_TIMEOUT=20000"
        TIMEOUT 120)
endforeach()
