# Writes the page's service worker: the template web/sw.js with BUILD_FILES filled in, each
# page file's name and SHA-256, and BUILD, the start of the SHA-256 of those hashes in turn, which
# names the worker's cache after this build's bytes.
# cmake -DPAGE=<folder> -DTEMPLATE=<sw.js> -DFILES=<name,name,...> -P stamp-worker.cmake
string(REPLACE "," ";" names "${FILES}")
set(entries "")
set(hashes "")
foreach(name IN LISTS names)
  file(SHA256 "${PAGE}/${name}" hash)
  list(APPEND entries "\n  \"${name}\": \"${hash}\"")
  string(APPEND hashes "${hash}")
endforeach()
list(JOIN entries "," entries)
string(SHA256 build "${hashes}")
string(SUBSTRING "${build}" 0 16 build)
file(READ "${TEMPLATE}" worker)
if(NOT worker MATCHES "[{]/[*] stamped by the build [*]/[}]" OR NOT worker MATCHES "const BUILD = \"\";")
  message(FATAL_ERROR "no marks to stamp in ${TEMPLATE}")
endif()
string(REPLACE "{/* stamped by the build */}" "{${entries}\n}" stamped "${worker}")
string(REPLACE "const BUILD = \"\";" "const BUILD = \"${build}\";" stamped "${stamped}")
file(WRITE "${PAGE}/sw.js.part" "${stamped}")
file(RENAME "${PAGE}/sw.js.part" "${PAGE}/sw.js")
