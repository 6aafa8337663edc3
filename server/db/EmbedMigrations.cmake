# Writes OUTPUT, a C++ file holding every migrations/NNNN_name.sql as a string, so the server
# binary needs no files beside it. Run at configure time by server/CMakeLists.txt.
function(bingo_embed_migrations output)
  set(entries "")
  foreach(file IN LISTS ARGN)
    get_filename_component(name ${file} NAME_WE)
    string(REGEX MATCH "^[0-9]+" number ${name})
    if(NOT number)
      message(FATAL_ERROR "migration ${file}: the name must start with its number (0001_name.sql)")
    endif()
    string(REGEX REPLACE "^0+([0-9])" "\\1" version "${number}")
    file(READ ${file} sql)
    string(APPEND entries "    {${version}, \"${name}\", R\"bingo_sql(${sql})bingo_sql\"},\n")
  endforeach()
  file(CONFIGURE OUTPUT ${output} CONTENT "// Generated from server/db/migrations; do not edit.
#include \"server/db/Migrations.h\"

namespace server {

const std::vector<Migration>& EmbeddedMigrations() {
    static const std::vector<Migration> migrations{
${entries}    };
    return migrations;
}

}  // namespace server
" @ONLY)
endfunction()
