# The find dialog and printing, for the reader's ui library to compile in.
list(APPEND QUORVEL_FIND_PRINT_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/FindDialog.cpp
    ${CMAKE_CURRENT_LIST_DIR}/FindDialog.h
    ${CMAKE_CURRENT_LIST_DIR}/Printing.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Printing.h)
