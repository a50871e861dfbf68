# The web build's stand-ins for the desktop's window and GL packages, and the page's files. GLFW
# and WebGL2 are emscripten's own (no GLEW: its header is emscripten's stub); the asset tree is a
# separate preloaded pack (cliffhop.data with its loader cliffhop-data.js), so a test can serve
# another pack beside the same program. Threads stay off, so any static server can host the page.
# The user's data folder is the page's IndexedDB storage, mounted before main (user-data.js).
add_library(glfw INTERFACE IMPORTED)
target_link_options(glfw INTERFACE -sUSE_GLFW=3)
add_library(OpenGL::GL INTERFACE IMPORTED)
target_link_options(OpenGL::GL INTERFACE -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2)
add_library(GLEW::GLEW INTERFACE IMPORTED)

# The asset tree as a pack for emscripten's file system, mounted at /cliffhop: a copy of the tree
# with its PNGs and its font made smaller where the game reads the same (tools/web/pack-tree.sh).
function(cliffhop_web_pack output_dir tree)
  set(packed ${PROJECT_BINARY_DIR}/pack-tree)
  add_custom_command(OUTPUT ${output_dir}/cliffhop.data ${output_dir}/cliffhop-data.js
    COMMAND bash ${PROJECT_SOURCE_DIR}/tools/web/pack-tree.sh ${tree} ${packed}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${output_dir}
    COMMAND ${EMSCRIPTEN_ROOT_PATH}/tools/file_packager ${output_dir}/cliffhop.data --preload ${packed}@/cliffhop
            --js-output=${output_dir}/cliffhop-data.js --no-node
    DEPENDS ${ARGN} ${PROJECT_SOURCE_DIR}/tools/web/pack-tree.sh
    COMMENT "Packing the asset tree for the page")
endfunction()

# The program as the page loads it: cliffhop.js and cliffhop.wasm, the pack, the page's files.
function(cliffhop_web_page target)
  set(page ${PROJECT_BINARY_DIR}/page)
  set_target_properties(${target} PROPERTIES SUFFIX .js RUNTIME_OUTPUT_DIRECTORY ${page})
  target_link_options(${target} PRIVATE
    -sALLOW_MEMORY_GROWTH=1 -sEXIT_RUNTIME=1 -sFORCE_FILESYSTEM=1 -sENVIRONMENT=web
    # SDL's audio resumes the browser's audio context on the first gesture through these.
    -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${PROJECT_SOURCE_DIR}/tools/web/library-functions.json
    # The static FreeImage sets itself up from a constructor that calls FreeImage_Initialise;
    # wasm-ld keeps a constructor only when its object is otherwise kept, which the export does.
    -Wl,--export=FreeImage_Initialise
    -lidbfs.js --pre-js ${PROJECT_SOURCE_DIR}/web/user-data.js)
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${PROJECT_SOURCE_DIR}/web/user-data.js)
  file(GLOB_RECURSE assets CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/cliffhop/*)
  cliffhop_web_pack(${page} ${PROJECT_SOURCE_DIR}/cliffhop ${assets})
  # The page's own files, the icons for a home screen, and the service worker stamped with the
  # SHA-256 of every file it keeps (tools/web/stamp-worker.cmake). index.html is stamped with the
  # sizes of the game's files, for its loading progress (tools/web/stamp-page.cmake).
  set(game_files cliffhop-data.js cliffhop.js cliffhop.wasm cliffhop.data)
  string(REPLACE ";" "," game_list "${game_files}")
  add_custom_command(OUTPUT ${page}/index.html
    COMMAND ${CMAKE_COMMAND} -DPAGE=${page} -DTEMPLATE=${PROJECT_SOURCE_DIR}/web/index.html -DFILES=${game_list}
            -P ${PROJECT_SOURCE_DIR}/tools/web/stamp-page.cmake
    DEPENDS ${target} ${page}/cliffhop.data ${page}/cliffhop-data.js
            ${PROJECT_SOURCE_DIR}/web/index.html ${PROJECT_SOURCE_DIR}/tools/web/stamp-page.cmake
    COMMENT "Stamping the page with the sizes of the game's files")
  set(page_files index.html)
  set(copied ${page}/index.html)
  foreach(name layout.js controls.js settings.js gamepad.js manifest.webmanifest)
    add_custom_command(OUTPUT ${page}/${name}
      COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/web/${name} ${page}/${name}
      DEPENDS ${PROJECT_SOURCE_DIR}/web/${name})
    list(APPEND copied ${page}/${name})
    list(APPEND page_files ${name})
  endforeach()
  foreach(size 48 64 128 256)
    set(icon ${PROJECT_SOURCE_DIR}/packaging/icons/${size}x${size}/cliffhop.png)
    add_custom_command(OUTPUT ${page}/icons/cliffhop-${size}.png
      COMMAND ${CMAKE_COMMAND} -E copy ${icon} ${page}/icons/cliffhop-${size}.png
      DEPENDS ${icon})
    list(APPEND copied ${page}/icons/cliffhop-${size}.png)
    list(APPEND page_files icons/cliffhop-${size}.png)
  endforeach()
  list(APPEND page_files ${game_files})
  string(REPLACE ";" "," stamped "${page_files}")
  add_custom_command(OUTPUT ${page}/sw.js
    COMMAND ${CMAKE_COMMAND} -DPAGE=${page} -DTEMPLATE=${PROJECT_SOURCE_DIR}/web/sw.js -DFILES=${stamped}
            -P ${PROJECT_SOURCE_DIR}/tools/web/stamp-worker.cmake
    DEPENDS ${target} ${copied} ${page}/cliffhop.data ${page}/cliffhop-data.js
            ${PROJECT_SOURCE_DIR}/web/sw.js ${PROJECT_SOURCE_DIR}/tools/web/stamp-worker.cmake
    COMMENT "Stamping the page's service worker")
  # Precompressed copies of the files worth compressing (NAME.gz, and NAME.br where brotli is
  # installed), for servers that send them to browsers that accept them (tools/web/serve.py).
  set(compressed "")
  foreach(name index.html layout.js controls.js settings.js gamepad.js ${game_files})
    if(name MATCHES "^cliffhop[.](js|wasm)$")
      set(source ${target})
    else()
      set(source ${page}/${name})
    endif()
    add_custom_command(OUTPUT ${page}/${name}.gz BYPRODUCTS ${page}/${name}.br
      COMMAND bash ${PROJECT_SOURCE_DIR}/tools/web/precompress.sh ${page}/${name}
      DEPENDS ${source} ${PROJECT_SOURCE_DIR}/tools/web/precompress.sh)
    list(APPEND compressed ${page}/${name}.gz)
  endforeach()
  add_custom_target(${target}_page ALL DEPENDS ${page}/cliffhop.data ${page}/sw.js ${copied} ${compressed})
endfunction()
