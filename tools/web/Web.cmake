# The web build's libraries, flags and page. Included by the top CMakeLists.txt under emcc (web preset).
# The libraries are built once by tools/web/deps.sh into a folder keyed by their versions and its recipe.
if(NOT TILELOOP_WEB_DEPS)
  execute_process(COMMAND ${CMAKE_SOURCE_DIR}/tools/web/deps.sh OUTPUT_VARIABLE deps_out RESULT_VARIABLE deps_rc)
  if(NOT deps_rc EQUAL 0)
    message(FATAL_ERROR "tools/web/deps.sh failed: the web build's libraries are missing")
  endif()
  string(STRIP "${deps_out}" deps_out)
  string(REGEX REPLACE ".*\n" "" deps_out "${deps_out}")
  set(TILELOOP_WEB_DEPS ${deps_out} CACHE PATH "prefix of the web build's libraries (tools/web/deps.sh)" FORCE)
endif()
message(STATUS "Web libraries: ${TILELOOP_WEB_DEPS}")
set(TILELOOP_TOOLS OFF CACHE BOOL "" FORCE)
# libcurl's client has the browser's fetch as its twin (platform/net/HttpClientFactory.web.cpp).
set(TILELOOP_DESKTOP_ONLY "src/platform/net/Curl")

# Every byte is downloaded: optimised for size (-Os: a tenth less wasm than -O2).
set(CMAKE_CXX_FLAGS_RELEASE "-Os")
set(CMAKE_C_FLAGS_RELEASE "-Os")
add_link_options($<$<CONFIG:Release>:-Os>)

# libc++ 13 lacks <coroutine> and floating-point <charconv>: small stand-ins come first on the path.
# A task that awaits another task resumes it by a tail call.
add_compile_options(-fexceptions -mtail-call -isystem ${CMAKE_SOURCE_DIR}/tools/web/compat)
add_link_options(-fexceptions -mtail-call)

# Header-only JSON, CLI11 and stb_vorbis from the Debian packages, without the rest of the host's /usr/include.
file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/host-include)
set(TILELOOP_STB_INCLUDE_DIR ${CMAKE_BINARY_DIR}/host-include/stb CACHE PATH "" FORCE)
foreach(dir nlohmann CLI stb)
  file(CREATE_LINK /usr/include/${dir} ${CMAKE_BINARY_DIR}/host-include/${dir} SYMBOLIC)
endforeach()
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
target_include_directories(nlohmann_json::nlohmann_json INTERFACE ${CMAKE_BINARY_DIR}/host-include)

set(deps ${TILELOOP_WEB_DEPS})
add_library(PkgConfig::SDL2 INTERFACE IMPORTED)
target_include_directories(PkgConfig::SDL2 INTERFACE ${deps}/include/SDL2 ${deps}/include)
target_link_libraries(PkgConfig::SDL2 INTERFACE ${deps}/lib/libSDL2_ttf.a ${deps}/lib/libfreetype.a
  ${deps}/lib/libSDL2_image.a ${deps}/lib/libSDL2.a)
set(TILELOOP_LIBCRYPTO_STATIC ${deps}/lib/libcrypto.a)
set(OPENSSL_INCLUDE_DIR ${deps}/include)
set(CURL_INCLUDE_DIRS "")
add_library(Threads::Threads INTERFACE IMPORTED)  # no threads: the worker pool runs its tasks inline
set(CMAKE_DL_LIBS "")

# build/web/: tileloop.js, tileloop.wasm and tileloop.data; build/web/site/: what ships and nothing else of the
# build (tools/web/site.py), the folder that is served.
function(tileloop_web_page)
  add_executable(tileloop src/app/main.web.cpp)
  target_link_libraries(tileloop PRIVATE tileloop_app)
  set(page ${CMAKE_SOURCE_DIR}/src/app/web)
  # The fonts, cut to the Latin, punctuation and symbol blocks the texts use (a third of their size).
  set(fonts /usr/share/fonts/truetype/dejavu)
  set(subset_fonts "")
  foreach(face DejaVuSans DejaVuSans-Bold)
    set(out ${CMAKE_BINARY_DIR}/fonts/${face}.ttf)
    add_custom_command(OUTPUT ${out} DEPENDS ${fonts}/${face}.ttf
      COMMAND /usr/bin/python3 -m fontTools.subset ${fonts}/${face}.ttf --output-file=${out} --layout-features=*
        --unicodes=U+0020-024F,U+2000-206F,U+20AC,U+2190-21FF,U+2200-22FF,U+25A0-25FF,U+2600-27BF,U+FFFD
      COMMENT "Cutting ${face} to the characters the texts use" VERBATIM)
    list(APPEND subset_fonts ${out})
  endforeach()
  add_custom_target(tileloop_web_files DEPENDS ${subset_fonts})
  add_dependencies(tileloop tileloop_web_files)
  target_link_options(tileloop PRIVATE
    -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB -sENVIRONMENT=web -sFETCH=1 -lidbfs.js
    -sMIN_WEBGL_VERSION=1 -sMAX_WEBGL_VERSION=2
    # SDL's audio resumes the browser's audio context at the first touch; "$" names stay out of ninja's way.
    -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_SOURCE_DIR}/tools/web/library-funcs.json
    "-sEXPORTED_RUNTIME_METHODS=['FS']"
    # The home-screen icons are the site's, not the game's.
    "SHELL:--exclude-file ${CMAKE_SOURCE_DIR}/assets/pictures/app_icon_*"
    "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/assets@/assets"
    "SHELL:--preload-file ${CMAKE_BINARY_DIR}/fonts/DejaVuSans.ttf@${fonts}/DejaVuSans.ttf"
    "SHELL:--preload-file ${CMAKE_BINARY_DIR}/fonts/DejaVuSans-Bold.ttf@${fonts}/DejaVuSans-Bold.ttf")
  set_target_properties(tileloop PROPERTIES SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}
)
  # The assets are packed at link time: a changed asset re-links.
  file(GLOB_RECURSE assets CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/*)
  set_property(TARGET tileloop APPEND PROPERTY LINK_DEPENDS ${assets} ${subset_fonts})
  set(site ${CMAKE_BINARY_DIR}/site)
  set(page_files ${page}/index.html ${page}/page.js ${page}/sw.js)
  file(GLOB icons CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/pictures/app_icon_*.png)
  file(GLOB legal_pages CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/legal/*.html)
  add_custom_command(OUTPUT ${site}/index.html
    COMMAND /usr/bin/python3 ${CMAKE_SOURCE_DIR}/tools/web/site.py --build ${CMAKE_BINARY_DIR} --page ${page}
      --pictures ${CMAKE_SOURCE_DIR}/assets/pictures --legal ${CMAKE_SOURCE_DIR}/assets/legal
      --localization ${CMAKE_SOURCE_DIR}/assets/Localization.json --out ${site}
    DEPENDS tileloop ${page_files} ${icons} ${legal_pages} ${CMAKE_SOURCE_DIR}/assets/Localization.json
      ${CMAKE_SOURCE_DIR}/tools/web/site.py
    COMMENT "Writing the site: hashed names, precompressed copies, manifest and worker" VERBATIM)
  add_custom_target(tileloop_site ALL DEPENDS ${site}/index.html)
endfunction()
