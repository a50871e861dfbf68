# Writes the page's index.html: the template web/index.html with GAME_FILES filled in, the size in
# bytes of each of the game's files, which the page shows its loading progress against until a
# response gives its own length (a compressed response gives only the compressed one), and their
# sum in MB in the status line, so the page's first paint already shows the loading figure.
# cmake -DPAGE=<folder> -DTEMPLATE=<index.html> -DFILES=<name,name,...> -P stamp-page.cmake
string(REPLACE "," ";" names "${FILES}")
set(entries "")
set(total 0)
foreach(name IN LISTS names)
  file(SIZE "${PAGE}/${name}" size)
  list(APPEND entries "\"${name}\": ${size}")
  math(EXPR total "${total} + ${size}")
endforeach()
math(EXPR tenths "(${total} + 50000) / 100000")
math(EXPR whole "${tenths} / 10")
math(EXPR tenth "${tenths} % 10")
list(JOIN entries ", " entries)
file(READ "${TEMPLATE}" page)
if(NOT page MATCHES "[{]/[*] sizes stamped by the build [*]/[}]" OR NOT page MATCHES "@GAME_MEGABYTES@")
  message(FATAL_ERROR "no marks to stamp in ${TEMPLATE}")
endif()
string(REPLACE "{/* sizes stamped by the build */}" "{${entries}}" stamped "${page}")
string(REPLACE "@GAME_MEGABYTES@" "${whole}.${tenth}" stamped "${stamped}")
file(WRITE "${PAGE}/index.html.part" "${stamped}")
file(RENAME "${PAGE}/index.html.part" "${PAGE}/index.html")
