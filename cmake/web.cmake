# The browser edition: both editors as WebAssembly behind the project's own
# pages (web/), and the default palette library. `cmake --install` puts the
# folder of static files in CMAKE_INSTALL_PREFIX.

# The palette generator runs under node on the real file system, so that it
# writes the same bytes as the native one.
target_link_options(make_palettes PRIVATE -sNODERAWFS=1 -sENVIRONMENT=node)

# The editors' modal loops wait for the browser's next input or due frame
# (ASYNCIFY sets their stack aside meanwhile); the page starts them on a
# click, keeps the working directory in IndexedDB and shows the text screen.
set(MOX_WEB_LINK
  -sASYNCIFY=1
  "-sASYNCIFY_IMPORTS=['mox_page_wait','mox_page_commit']"
  -sALLOW_MEMORY_GROWTH=1
  -sINVOKE_RUN=0
  -sENVIRONMENT=web
  -sDISABLE_EXCEPTION_CATCHING=0
  "-sEXPORTED_RUNTIME_METHODS=['ccall','FS','allocateUTF8']"
  # The page starts main with its arguments (allocateUTF8 needs malloc); its
  # own calls into the program are exported where they are defined
  # (platform/web/page.h).
  "-sEXPORTED_FUNCTIONS=['_main','_malloc']"
  -lidbfs.js
  --js-library ${CMAKE_SOURCE_DIR}/platform/web/page.js)
foreach(editor moxedit moxsolo)
  target_link_options(${editor} PRIVATE ${MOX_WEB_LINK})
  set_target_properties(${editor} PROPERTIES SUFFIX .js
    LINK_DEPENDS ${CMAKE_SOURCE_DIR}/platform/web/page.js)
endforeach()

# moxtool from the same sources and command table, run by the page on a
# copy of the directory (web/moxtool.js): one instance per command, its
# storage steps left to the page, which keeps what the command changed.
add_subdirectory(${CMAKE_SOURCE_DIR}/moxtool ${CMAKE_BINARY_DIR}/tool)
target_link_options(moxtool PRIVATE
  -sMODULARIZE=1 -sEXPORT_NAME=createMoxtool
  -sINVOKE_RUN=0 -sEXIT_RUNTIME=1 -sENVIRONMENT=web -sALLOW_MEMORY_GROWTH=1
  -sDISABLE_EXCEPTION_CATCHING=0
  "-sEXPORTED_RUNTIME_METHODS=['callMain','FS']"
  "SHELL:--js-library ${CMAKE_SOURCE_DIR}/platform/web/tool_page.js"
  "SHELL:--js-library ${CMAKE_SOURCE_DIR}/platform/web/libc_extras.js")
set_target_properties(moxtool PROPERTIES SUFFIX .js
  LINK_DEPENDS "${CMAKE_SOURCE_DIR}/platform/web/tool_page.js;${CMAKE_SOURCE_DIR}/platform/web/libc_extras.js")

# The folder as a web host serves it: the pages, the programs, the default
# library and JSZip for the download of the whole directory.
# Debian's JSZip (node-jszip) is CommonJS only: gathered into one script.
set(MOX_NODE_MODULES /usr/share/nodejs CACHE PATH "Where Debian's JS modules are")
find_program(MOX_NODE NAMES node nodejs REQUIRED)
set(MOX_JSZIP ${CMAKE_BINARY_DIR}/jszip.js)
add_custom_command(OUTPUT ${MOX_JSZIP}
  COMMAND ${MOX_NODE} ${CMAKE_SOURCE_DIR}/tools/web/bundle_jszip.js ${MOX_JSZIP} ${MOX_NODE_MODULES}
  DEPENDS ${CMAKE_SOURCE_DIR}/tools/web/bundle_jszip.js
  COMMENT "Gathering JSZip for the pages")
file(GLOB MOX_WEB_PAGES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/web/*.html ${CMAKE_SOURCE_DIR}/web/*.js
     ${CMAKE_SOURCE_DIR}/web/*.css)
# One page per editor, from one template.
set(MOX_EDITOR_PAGES)
foreach(MOX_PAGE_PROGRAM moxedit moxsolo)
  if(MOX_PAGE_PROGRAM STREQUAL moxedit)
    set(MOX_PAGE_SUMMARY "nine working tile slots and GIF import.")
  else()
    set(MOX_PAGE_SUMMARY "a single tile, shown repeated three by three.")
  endif()
  configure_file(${CMAKE_SOURCE_DIR}/web/editor.html.in
                 ${CMAKE_BINARY_DIR}/pages/${MOX_PAGE_PROGRAM}.html @ONLY)
  list(APPEND MOX_EDITOR_PAGES ${CMAKE_BINARY_DIR}/pages/${MOX_PAGE_PROGRAM}.html)
endforeach()
set(MOX_WEB_SITE ${CMAKE_BINARY_DIR}/site)
add_custom_target(web_site ALL
  COMMAND ${CMAKE_COMMAND} -E make_directory ${MOX_WEB_SITE}
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${MOX_WEB_PAGES} ${MOX_EDITOR_PAGES} ${MOX_JSZIP}
          ${MOX_DEFAULT_PALETTES} $<TARGET_FILE:moxedit> $<TARGET_FILE_DIR:moxedit>/moxedit.wasm
          $<TARGET_FILE:moxsolo> $<TARGET_FILE_DIR:moxsolo>/moxsolo.wasm
          $<TARGET_FILE:moxtool> $<TARGET_FILE_DIR:moxtool>/moxtool.wasm ${MOX_WEB_SITE}
  DEPENDS moxedit moxsolo moxtool default_palettes ${MOX_JSZIP} ${MOX_WEB_PAGES} ${MOX_EDITOR_PAGES}
  COMMENT "Gathering the web pages in site/")
install(DIRECTORY ${MOX_WEB_SITE}/ DESTINATION .)

if(BUILD_TESTING)
  add_subdirectory(tests/web)
endif()
