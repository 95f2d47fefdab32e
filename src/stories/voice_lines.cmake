# Writes OUT, a C++ table of every clip's text (resource path -> text) read from the
# voices manifest IN, so a story row can show the line its clip says without writing it
# again. Run as: cmake -DIN=voices.tsv -DOUT=voice_lines_table.cpp -P voice_lines.cmake
file(READ "${IN}" body)
# Lists are ;-separated: keep a text's own semicolons out of the way while splitting.
string(ASCII 1 soh)
string(REPLACE ";" "${soh}" body "${body}")
string(REPLACE "\r" "" body "${body}")
string(REPLACE "\n" ";" lines "${body}")
set(rows "")
foreach(line IN LISTS lines)
    string(STRIP "${line}" trimmed)
    if(trimmed STREQUAL "" OR trimmed MATCHES "^#")
        continue()
    endif()
    string(REPLACE "\t" ";" columns "${line}")
    list(LENGTH columns n)
    if(n LESS 3)
        continue()  # the pack builder reports the line
    endif()
    list(GET columns 0 path)
    list(GET columns 2 text)
    string(STRIP "${path}" path)
    string(STRIP "${text}" text)
    string(REPLACE "${soh}" ";" text "${text}")
    string(REPLACE "${soh}" ";" path "${path}")
    string(APPEND rows "    {R\"pwl(${path})pwl\", R\"pwl(${text})pwl\"},\n")
endforeach()
set(code "// Made by src/stories/voice_lines.cmake from content/voices.tsv; do not edit.
#include \"stories/voice_lines.h\"

namespace pw {

std::span<const VoiceLine> VoiceLines() {
    static constexpr VoiceLine lines[] = {
${rows}    };
    return lines;
}

}  // namespace pw
")
# Rewritten only when it changes, so an unrelated manifest edit rebuilds nothing.
file(WRITE "${OUT}.new" "${code}")
file(COPY_FILE "${OUT}.new" "${OUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUT}.new")
