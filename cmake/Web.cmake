# The browser build (emcmake cmake): the game as WebAssembly with WebGL 2, emscripten's OpenAL
# over Web Audio and the web backends of the window, store and HTTP (the *Web.cpp sources).
# Everything is built from sources on the machine: Bullet from its Debian source package
# (scripts/install-deps web unpacks it), GLM, nlohmann-json, stb, spdlog and fmt header-only
# from Debian's headers. Generated art and sound come from the desktop build's generators
# (TS_GENERATED_DIR), which run natively.

set(TS_BULLET_SOURCE ${CMAKE_SOURCE_DIR}/third_party/bullet-source CACHE PATH
    "Bullet's unpacked source package")
set(TS_GENERATED_DIR "" CACHE PATH "Generated assets of a desktop build")
if(NOT EXISTS ${TS_BULLET_SOURCE}/src/btBulletDynamicsCommon.h)
    message(FATAL_ERROR "no Bullet source in ${TS_BULLET_SOURCE}: run scripts/install-deps web")
endif()
if(NOT EXISTS ${TS_GENERATED_DIR})
    message(FATAL_ERROR "TS_GENERATED_DIR must name a desktop build's generated assets")
endif()

set(TS_WEB_FLAGS -fwasm-exceptions)
add_compile_options(-Wall -Wextra -Wno-unused-parameter ${TS_WEB_FLAGS})
add_link_options(${TS_WEB_FLAGS})

# Only Debian's header-only libraries, each through a folder of its own, so that no other
# host header can reach the WebAssembly compiler.
set(TS_WEB_HEADERS ${CMAKE_BINARY_DIR}/host-headers)
file(MAKE_DIRECTORY ${TS_WEB_HEADERS})
foreach(dir glm nlohmann stb spdlog fmt)
    if(NOT EXISTS ${TS_WEB_HEADERS}/${dir})
        file(CREATE_LINK /usr/include/${dir} ${TS_WEB_HEADERS}/${dir} SYMBOLIC)
    endif()
endforeach()

file(GLOB_RECURSE TS_BULLET_SOURCES CONFIGURE_DEPENDS
    ${TS_BULLET_SOURCE}/src/LinearMath/*.cpp
    ${TS_BULLET_SOURCE}/src/BulletCollision/*.cpp
    ${TS_BULLET_SOURCE}/src/BulletDynamics/*.cpp)
add_library(bullet_web STATIC ${TS_BULLET_SOURCES})
target_include_directories(bullet_web SYSTEM PUBLIC ${TS_BULLET_SOURCE}/src)
target_compile_options(bullet_web PRIVATE -w)

# stb's implementations (the desktop links Debian's libstb.a).
set(TS_STB_SOURCE ${CMAKE_BINARY_DIR}/stb_implementation.c)
file(WRITE ${TS_STB_SOURCE}.in [=[
#define STB_IMAGE_IMPLEMENTATION
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_image.h>
#include <stb/stb_truetype.h>
]=])
configure_file(${TS_STB_SOURCE}.in ${TS_STB_SOURCE} COPYONLY)
add_library(stb_web STATIC ${TS_STB_SOURCE})
target_include_directories(stb_web SYSTEM PRIVATE ${TS_WEB_HEADERS})
target_compile_options(stb_web PRIVATE -w)

file(GLOB_RECURSE TS_SOURCES CONFIGURE_DEPENDS src/*.cpp)
ts_select_backend(TS_SOURCES web)
add_executable(tiltstrike ${TS_SOURCES})
target_include_directories(tiltstrike PRIVATE src)
target_include_directories(tiltstrike SYSTEM PRIVATE ${TS_WEB_HEADERS}
    ${CMAKE_SOURCE_DIR}/cmake/web-include)
target_compile_definitions(tiltstrike PRIVATE
    TS_SOURCE_ASSETS="/assets" TS_GENERATED_ASSETS="/generated"
    FMT_HEADER_ONLY SPDLOG_FMT_EXTERNAL SPDLOG_NO_THREAD_ID)
target_link_libraries(tiltstrike PRIVATE bullet_web stb_web)
target_link_options(tiltstrike PRIVATE
    -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2 -lopenal
    -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB -sTOTAL_STACK=1MB
    -sEXPORTED_RUNTIME_METHODS=ccall,cwrap,UTF8ToString
    "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/assets@/assets"
    "SHELL:--preload-file ${TS_GENERATED_DIR}@/generated"
    "SHELL:--exclude-file *.stamp"
    # The text font, where the desktop reads it (fonts-dejavu-core).
    "SHELL:--preload-file /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf@/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf")
set(TS_WEB_SITE ${CMAKE_BINARY_DIR}/.. CACHE PATH "Folder of the page's static files")
set_target_properties(tiltstrike PROPERTIES SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY ${TS_WEB_SITE})

# The page: our own shell (emcc's HTML step needs a minifier the machine lacks), copied again
# whenever it changes, whether or not the game is rebuilt.
add_custom_command(OUTPUT ${TS_WEB_SITE}/index.html
    COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/web/index.html
            ${TS_WEB_SITE}/index.html
    DEPENDS ${CMAKE_SOURCE_DIR}/web/index.html)
add_custom_target(web_page ALL DEPENDS ${TS_WEB_SITE}/index.html)
