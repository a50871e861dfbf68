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

# The asset tree as a pack for emscripten's file system, mounted at /cliffhop.
function(cliffhop_web_pack output_dir tree)
  add_custom_command(OUTPUT ${output_dir}/cliffhop.data ${output_dir}/cliffhop-data.js
    COMMAND ${CMAKE_COMMAND} -E make_directory ${output_dir}
    COMMAND ${EMSCRIPTEN_ROOT_PATH}/tools/file_packager ${output_dir}/cliffhop.data --preload ${tree}@/cliffhop
            --js-output=${output_dir}/cliffhop-data.js --no-node
    DEPENDS ${ARGN}
    COMMENT "Packing the asset tree for the page")
endfunction()

# The program as the page loads it: cliffhop.js and cliffhop.wasm, the pack, index.html.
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
    -lidbfs.js --pre-js ${PROJECT_SOURCE_DIR}/tools/web/user-data.js)
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${PROJECT_SOURCE_DIR}/tools/web/user-data.js)
  file(GLOB_RECURSE assets CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/cliffhop/*)
  cliffhop_web_pack(${page} ${PROJECT_SOURCE_DIR}/cliffhop ${assets})
  add_custom_command(OUTPUT ${page}/index.html
    COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/tools/web/index.html ${page}/index.html
    DEPENDS ${PROJECT_SOURCE_DIR}/tools/web/index.html)
  add_custom_target(${target}_page ALL DEPENDS ${page}/cliffhop.data ${page}/index.html)
endfunction()
