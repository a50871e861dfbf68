# Writes the page's service worker: the template tools/web/sw.js with BUILD_FILES filled in, each
# page file's name and SHA-256, so the worker's cache is named after this build's bytes.
# cmake -DPAGE=<folder> -DTEMPLATE=<sw.js> -DFILES=<name,name,...> -P stamp-worker.cmake
string(REPLACE "," ";" names "${FILES}")
set(entries "")
foreach(name IN LISTS names)
  file(SHA256 "${PAGE}/${name}" hash)
  list(APPEND entries "\n  \"${name}\": \"${hash}\"")
endforeach()
list(JOIN entries "," entries)
file(READ "${TEMPLATE}" worker)
string(REPLACE "{/* stamped by the build */}" "{${entries}\n}" stamped "${worker}")
if(stamped STREQUAL worker)
  message(FATAL_ERROR "no BUILD_FILES mark in ${TEMPLATE}")
endif()
file(WRITE "${PAGE}/sw.js.part" "${stamped}")
file(RENAME "${PAGE}/sw.js.part" "${PAGE}/sw.js")
