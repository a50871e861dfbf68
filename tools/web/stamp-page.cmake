# Writes the page's index.html: the template web/index.html with GAME_FILES filled in, the size in
# bytes of each of the game's files, which the page shows its loading progress against until a
# response gives its own length (a compressed response gives only the compressed one).
# cmake -DPAGE=<folder> -DTEMPLATE=<index.html> -DFILES=<name,name,...> -P stamp-page.cmake
string(REPLACE "," ";" names "${FILES}")
set(entries "")
foreach(name IN LISTS names)
  file(SIZE "${PAGE}/${name}" size)
  list(APPEND entries "\"${name}\": ${size}")
endforeach()
list(JOIN entries ", " entries)
file(READ "${TEMPLATE}" page)
if(NOT page MATCHES "[{]/[*] sizes stamped by the build [*]/[}]")
  message(FATAL_ERROR "no mark to stamp in ${TEMPLATE}")
endif()
string(REPLACE "{/* sizes stamped by the build */}" "{${entries}}" stamped "${page}")
file(WRITE "${PAGE}/index.html.part" "${stamped}")
file(RENAME "${PAGE}/index.html.part" "${PAGE}/index.html")
