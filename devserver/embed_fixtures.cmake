# Turns every fixture file into a string of the generated source, so the server needs no
# files at run time.
file(GLOB files "${FIXTURE_DIR}/*.json" "${FIXTURE_DIR}/*.svg" "${FIXTURE_DIR}/*.html")
list(SORT files)
set(out "// Generated from devserver/fixtures; do not edit.\n#include <map>\n#include <string>\nnamespace devserver {\nconst std::map<std::string, std::string> &fixtureFiles()\n{\n    static const std::map<std::string, std::string> files{\n")
foreach(f IN LISTS files)
  get_filename_component(name "${f}" NAME)
  file(READ "${f}" content HEX)
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "\\\\x\\1" content "${content}")
  string(APPEND out "        {\"${name}\", std::string(\"${content}\", sizeof(\"${content}\") - 1)},\n")
endforeach()
string(APPEND out "    };\n    return files;\n}\n}\n")
file(WRITE "${OUTPUT}.tmp" "${out}")
file(COPY_FILE "${OUTPUT}.tmp" "${OUTPUT}" ONLY_IF_DIFFERENT)
