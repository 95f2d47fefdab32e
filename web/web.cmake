# The browser build, included by the top CMakeLists.txt once the app's libraries are
# defined (make web configures it in build-web/ with emscripten). Two programs come from
# the same objects:
#   node/pelliwink.js  the command-line program under node, reading the machine's files
#                      (the end-to-end scripts run through it, headless);
#   pelliwink.js       the page's program, the window's host on a canvas.
set(PW_WEB_DIR "${CMAKE_SOURCE_DIR}/web")

add_executable(pelliwink_node app/main.cpp)
target_link_libraries(pelliwink_node PRIVATE app_lib)
target_link_options(pelliwink_node PRIVATE -sNODERAWFS=1 -sALLOW_MEMORY_GROWTH=1 -sEXIT_RUNTIME=1
                    -sENVIRONMENT=node)
set_target_properties(pelliwink_node PROPERTIES OUTPUT_NAME pelliwink SUFFIX .js
                      RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/node")

# The page's program, the page and the pack beside it: build-web/ is then the site
# (make serve-web serves it; docs/web.md says how to deploy it).
add_executable(pelliwink_page web/web_main.cpp)
target_link_libraries(pelliwink_page PRIVATE app_lib)
target_link_options(pelliwink_page PRIVATE -sALLOW_MEMORY_GROWTH=1 -sENVIRONMENT=web
                    -sFORCE_FILESYSTEM=1 -lidbfs.js -sEXPORTED_RUNTIME_METHODS=FS,ENV,addRunDependency,removeRunDependency,ccall
                    -sEXPORTED_FUNCTIONS=_main,_pw_open_scene
                    -sINITIAL_MEMORY=64MB "--js-library=${PW_WEB_DIR}/sdl_needs.js"
                    -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=pw_sdl_needs)
set_property(TARGET pelliwink_page APPEND PROPERTY LINK_DEPENDS "${PW_WEB_DIR}/sdl_needs.js")
set_target_properties(pelliwink_page PROPERTIES OUTPUT_NAME pelliwink SUFFIX .js
                      RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}")
set(pw_page_files index.html pelliwink-page.js sw.js manifest.webmanifest)
set(pw_page_outputs)
foreach(file IN LISTS pw_page_files)
    add_custom_command(OUTPUT "${CMAKE_BINARY_DIR}/${file}"
        COMMAND "${CMAKE_COMMAND}" -E copy "${PW_WEB_DIR}/${file}" "${CMAKE_BINARY_DIR}/${file}"
        DEPENDS "${PW_WEB_DIR}/${file}")
    list(APPEND pw_page_outputs "${CMAKE_BINARY_DIR}/${file}")
endforeach()
# The app's icon, the same as the desktop's.
add_custom_command(OUTPUT "${CMAKE_BINARY_DIR}/icon.svg"
    COMMAND "${CMAKE_COMMAND}" -E copy "${CMAKE_SOURCE_DIR}/packaging/pelliwink.svg"
            "${CMAKE_BINARY_DIR}/icon.svg"
    DEPENDS "${CMAKE_SOURCE_DIR}/packaging/pelliwink.svg")
list(APPEND pw_page_outputs "${CMAKE_BINARY_DIR}/icon.svg")
# Its PNG sizes for the web app manifest (launchers that take no SVG), drawn from it.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
set(pw_icons "${CMAKE_BINARY_DIR}/icon-192.png" "${CMAKE_BINARY_DIR}/icon-512.png"
    "${CMAKE_BINARY_DIR}/icon-maskable-512.png")
add_custom_command(OUTPUT ${pw_icons}
    COMMAND "${Python3_EXECUTABLE}" "${PW_WEB_DIR}/icons.py" "${CMAKE_SOURCE_DIR}/packaging/pelliwink.svg"
            "${CMAKE_BINARY_DIR}"
    DEPENDS "${PW_WEB_DIR}/icons.py" "${CMAKE_SOURCE_DIR}/packaging/pelliwink.svg"
    COMMENT "Drawing the web app's icons")
list(APPEND pw_page_outputs ${pw_icons})
# The pack as the page fetches it: the installed one (its clips as Ogg Opus, a third of
# the size), and content/manifest.json, which says what each scene needs.
add_custom_target(web_pack
    COMMAND "${Python3_EXECUTABLE}" "${PW_WEB_DIR}/pack_manifest.py" "${PELLIWINK_CONTENT_DIR}-opus"
            "${CMAKE_BINARY_DIR}/content"
    COMMENT "Copying the content pack for the page, with its manifest")
add_custom_target(web ALL DEPENDS pelliwink_page pelliwink_node web_pack ${pw_page_outputs})
