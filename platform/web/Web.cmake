# The browser build (emcmake): the game, the engine with its SDL2 backend and the platform
# services, linked against the wasm sysroot of tools/web/build_sysroot.sh into game.js +
# game.wasm + game.data (the packaged content, fonts and ICU's data), beside our index.html.
set(ZINTORA_WEB_SYSROOT "" CACHE PATH "The wasm sysroot (tools/web/build_sysroot.sh)")
set(ZINTORA_WEB_ASSETS "" CACHE PATH "The packaged content, as the native build makes it (build/assets)")
set(ZINTORA_WEB_PAGE "${CMAKE_BINARY_DIR}/page" CACHE PATH "Where the page goes: index.html, game.js, game.wasm, game.data")
if(NOT IS_DIRECTORY "${ZINTORA_WEB_SYSROOT}/lib" OR NOT IS_DIRECTORY "${ZINTORA_WEB_ASSETS}")
  message(FATAL_ERROR "The browser build needs -DZINTORA_WEB_SYSROOT and -DZINTORA_WEB_ASSETS (./zintora.sh web sets them)")
endif()
set(sr ${ZINTORA_WEB_SYSROOT})
include(cmake/Zintora.cmake)
add_compile_options(-fexceptions "SHELL:-include ${CMAKE_SOURCE_DIR}/platform/web/StdCompat.h")
add_link_options(-fexceptions)
# The game's built-in settings take the same defaults as the desktop build, read from where they are set.
file(STRINGS ${CMAKE_SOURCE_DIR}/CMakeLists.txt setting_lines REGEX "^set\\(ZINTORA_[A-Z_]+ \"[^\"]*\" CACHE")
foreach(line ${setting_lines})
  string(REGEX MATCH "^set\\((ZINTORA_[A-Z_]+) \"([^\"]*)\"" unused "${line}")
  set(${CMAKE_MATCH_1} "${CMAKE_MATCH_2}" CACHE STRING "")
endforeach()
add_compile_definitions(ZINTORA_SERVER_URL_DEFAULT="${ZINTORA_SERVER_URL}"
                        ZINTORA_COUNTRY_KEY_DEFAULT="${ZINTORA_COUNTRY_KEY}"
                        ZINTORA_PACKAGE_ID_DEFAULT="${ZINTORA_PACKAGE_ID}"
                        ZINTORA_APP_VERSION_DEFAULT="${ZINTORA_APP_VERSION}"
                        ZINTORA_STORE_PAGE_URL_DEFAULT="${ZINTORA_STORE_PAGE_URL}")

# RapidJSON is headers only: the system's copy, seen without the rest of /usr/include.
file(COPY /usr/include/rapidjson DESTINATION ${CMAKE_BINARY_DIR}/web-include)

add_library(web_icu INTERFACE)
target_include_directories(web_icu SYSTEM INTERFACE ${sr}/include)
target_link_libraries(web_icu INTERFACE ${sr}/lib/libicuuc.a ${sr}/lib/libicudata.a)
add_library(web_sdl INTERFACE)
target_include_directories(web_sdl SYSTEM INTERFACE ${sr}/include ${sr}/include/SDL2 ${sr}/include/freetype2 ${sr}/include/harfbuzz)
target_link_libraries(web_sdl INTERFACE ${sr}/lib/libSDL2_ttf.a ${sr}/lib/libSDL2_image.a ${sr}/lib/libharfbuzz.a
                      ${sr}/lib/libfreetype.a ${sr}/lib/libSDL2.a)

# The engine without its libcurl client: the page's fetch() takes its place (platform/web).
file(GLOB engine_srcs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/engine/*.cpp)
list(FILTER engine_srcs EXCLUDE REGEX "/Http\\.cpp$")
add_library(zintora_engine STATIC ${engine_srcs} ${CMAKE_SOURCE_DIR}/platform/web/WebHttp.cpp)
target_include_directories(zintora_engine PUBLIC ${CMAKE_SOURCE_DIR})
target_include_directories(zintora_engine SYSTEM PUBLIC ${CMAKE_BINARY_DIR}/web-include)
target_compile_options(zintora_engine PRIVATE ${ZINTORA_WARNINGS})
target_link_libraries(zintora_engine PUBLIC web_icu)
zintora_library(zintora_headless engine/headless zintora_engine)
zintora_library(zintora_sdl engine/sdl zintora_engine web_sdl)
# The desktop services that only talk HTTP or keep files serve the browser too; the reminders'
# D-Bus service is the desktop's own.
file(GLOB desktop_srcs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/platform/desktop/*.cpp)
list(FILTER desktop_srcs EXCLUDE REGEX "/DesktopNotifications\\.cpp$")
add_library(zintora_desktop STATIC ${desktop_srcs})
target_include_directories(zintora_desktop PUBLIC ${CMAKE_SOURCE_DIR})
target_compile_options(zintora_desktop PRIVATE ${ZINTORA_WARNINGS})
target_link_libraries(zintora_desktop PUBLIC zintora_engine)
add_subdirectory(game)

file(GLOB app_srcs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/app/*.cpp)
list(FILTER app_srcs EXCLUDE REGEX "/main\\.cpp$")
add_library(zintora_app STATIC ${app_srcs})
target_include_directories(zintora_app PUBLIC ${CMAKE_SOURCE_DIR})
target_compile_options(zintora_app PRIVATE ${ZINTORA_WARNINGS})
target_link_libraries(zintora_app PUBLIC zintora_game_all zintora_headless zintora_sdl zintora_desktop)
target_compile_definitions(zintora_app PRIVATE ZINTORA_DEFAULT_ASSETS="/assets")

# The page's files: fonts cut down for the web, ICU's filtered data, the content.
set(web_fonts ${CMAKE_BINARY_DIR}/fonts)
add_custom_command(OUTPUT ${web_fonts}/NotoSansJP-Regular.otf
  COMMAND ${CMAKE_SOURCE_DIR}/tools/web/make_fonts.sh ${web_fonts}
  DEPENDS ${CMAKE_SOURCE_DIR}/tools/web/make_fonts.sh ${CMAKE_SOURCE_DIR}/game/locale/TextTable.cpp
  COMMENT "Fonts for the page")
add_custom_target(web_fonts DEPENDS ${web_fonts}/NotoSansJP-Regular.otf)
file(GLOB_RECURSE icu_dat ${sr}/share/icu/*.dat)
list(GET icu_dat 0 icu_dat)
get_filename_component(icu_dat_name ${icu_dat} NAME)

# Question pictures past the first level stay beside the page (assets/Images/), fetched when a
# level shows them: most of the content's bytes, and a first visit need not wait for them.
set(web_assets ${CMAKE_BINARY_DIR}/assets-packaged)
add_custom_command(OUTPUT ${web_assets}/remote.list
  COMMAND python3 ${CMAKE_SOURCE_DIR}/tools/web/split_pictures.py ${ZINTORA_WEB_ASSETS} ${web_assets} ${ZINTORA_WEB_PAGE}/assets
  DEPENDS ${CMAKE_SOURCE_DIR}/tools/web/split_pictures.py ${ZINTORA_WEB_ASSETS}/db.json
  COMMENT "The packaged content, and the pictures fetched when needed")
add_custom_target(web_assets DEPENDS ${web_assets}/remote.list)

file(GLOB web_srcs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/platform/web/*.cpp)
list(FILTER web_srcs EXCLUDE REGEX "/WebHttp\\.cpp$")
add_executable(game ${web_srcs})
target_compile_options(game PRIVATE ${ZINTORA_WARNINGS})
target_link_libraries(game PRIVATE zintora_app)
add_dependencies(game web_fonts web_assets)
set_target_properties(game PROPERTIES SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY ${ZINTORA_WEB_PAGE})
target_link_options(game PRIVATE
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=67108864 -sTOTAL_STACK=1048576
  -sMIN_WEBGL_VERSION=1 -sMAX_WEBGL_VERSION=2 -sENVIRONMENT=web -sFORCE_FILESYSTEM=1
  -sEXPORTED_RUNTIME_METHODS=[FS] -lidbfs.js
  "SHELL:--pre-js ${CMAKE_SOURCE_DIR}/platform/web/pre.js"
  "SHELL:--preload-file ${web_assets}@/assets"
  "SHELL:--preload-file ${web_fonts}@/fonts"
  "SHELL:--preload-file ${icu_dat}@/icu/${icu_dat_name}"
  "SHELL:--exclude-file *.txt")
set_property(TARGET game APPEND PROPERTY LINK_DEPENDS ${CMAKE_SOURCE_DIR}/platform/web/pre.js ${web_assets}/remote.list)
# Each file also compressed beside it (same time stamp), which zintora-server sends to a browser
# that takes gzip.
add_custom_command(TARGET game POST_BUILD
  COMMAND gzip -9 -k -f game.js game.wasm game.data
  WORKING_DIRECTORY ${ZINTORA_WEB_PAGE})
# The page itself changes without the game: its own step.
add_custom_command(OUTPUT ${ZINTORA_WEB_PAGE}/index.html.gz
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/platform/web/index.html ${ZINTORA_WEB_PAGE}/index.html
  COMMAND gzip -9 -k -f index.html
  DEPENDS ${CMAKE_SOURCE_DIR}/platform/web/index.html
  WORKING_DIRECTORY ${ZINTORA_WEB_PAGE})
add_custom_target(web_index ALL DEPENDS ${ZINTORA_WEB_PAGE}/index.html.gz)
