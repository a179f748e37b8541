# The browser build (TF_WEB, through emcmake): the libraries scripts/web built from Debian's source packages
# into TF_WEB_PREFIX, as the targets the modules link; the GL backend's OpenGL ES 3.0 (WebGL2) variant.
if(NOT EMSCRIPTEN)
  message(FATAL_ERROR "TF_WEB needs emscripten's toolchain: build it with scripts/web")
endif()
set(TF_WEB_PREFIX "" CACHE PATH "Where scripts/web installed the libraries built for the browser")
set(TF_WEB_PAGE_DIR "${CMAKE_BINARY_DIR}/page" CACHE PATH "Where the page (html, js, wasm, data) is written")
if(NOT EXISTS "${TF_WEB_PREFIX}/lib/libBulletDynamics.a")
  message(FATAL_ERROR "TF_WEB_PREFIX (${TF_WEB_PREFIX}) holds no libraries built for the browser: run scripts/web")
endif()
set(web_lib "${TF_WEB_PREFIX}/lib")

# The game throws and catches (data files, stored values): exceptions on in every file, libraries included.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)
set(CMAKE_CXX_FLAGS_RELEASE "-O2 -DNDEBUG")
# Its C++ library serves coroutines from <experimental/coroutine> only (platform/routine/Coroutine.h), which
# this compiler calls deprecated.
list(APPEND TF_WARNINGS -Wno-deprecated-experimental-coroutine)
# stb and nlohmann/json headers, as /usr/include serves them to the native build.
include_directories(SYSTEM "${TF_WEB_PREFIX}/include")

add_library(SQLite::SQLite3 STATIC IMPORTED)
set_target_properties(SQLite::SQLite3 PROPERTIES IMPORTED_LOCATION "${web_lib}/libsqlite3.a")
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
add_library(tf_bullet INTERFACE)
target_include_directories(tf_bullet SYSTEM INTERFACE "${TF_WEB_PREFIX}/include/bullet")
target_link_libraries(tf_bullet INTERFACE "${web_lib}/libBulletDynamics.a" "${web_lib}/libBulletCollision.a"
                      "${web_lib}/libLinearMath.a")
add_library(tf_web_sdl2 INTERFACE)
target_include_directories(tf_web_sdl2 SYSTEM INTERFACE "${TF_WEB_PREFIX}/include/SDL2")
target_link_libraries(tf_web_sdl2 INTERFACE "${web_lib}/libSDL2.a")
# SDL's sound needs two of emscripten's library functions, which the web backend's web.js pulls in.
add_library(tf_web_gles INTERFACE)
target_compile_definitions(tf_web_gles INTERFACE TF_GLES=1)
target_link_options(tf_web_gles INTERFACE "SHELL:-s MIN_WEBGL_VERSION=2" "SHELL:-s MAX_WEBGL_VERSION=2")
set(TF_SDL2_TARGET tf_web_sdl2)
set(TF_GL_TARGET tf_web_gles)
