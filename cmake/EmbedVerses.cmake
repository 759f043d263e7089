# SPDX-FileCopyrightText: 2026 The Quorvel developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Turns the five chapter files into a C++ source so that the book is compiled into the program.
# Called as: cmake -DOUTPUT=<file.cpp> -DINPUTS=<ch1;ch2;...> -P EmbedVerses.cmake
set(body "// Generated from resources/verses at build time. Do not edit.\n")
string(APPEND body "#include \"VerseData.h\"\n\nnamespace quorvel::verse_data {\n\n")
string(APPEND body "const std::array<std::string_view, 5> chapters = {\n")
foreach(input IN LISTS INPUTS)
    file(READ "${input}" text)
    if(text MATCHES "\\)quorvel\"")
        message(FATAL_ERROR "${input} contains the raw string delimiter")
    endif()
    string(APPEND body "    R\"quorvel(${text})quorvel\",\n")
endforeach()
string(APPEND body "};\n\n} // namespace quorvel::verse_data\n")
file(WRITE "${OUTPUT}.tmp" "${body}")
file(COPY_FILE "${OUTPUT}.tmp" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.tmp")
