# nlohmann_json::nlohmann_json for every build.
#
# Natively it comes from the package's CMake config. A cross build cannot use that
# config: it adds -isystem /usr/include, which puts the host's C library headers
# before the cross compiler's. There the target is an imported header-only one on a
# folder of the build that holds nothing but the library's own headers.
if(NOT CMAKE_CROSSCOMPILING)
    find_package(nlohmann_json 3 REQUIRED)
    return()
endif()

find_path(PIK_NLOHMANN_JSON_INCLUDE nlohmann/json.hpp PATHS /usr/include REQUIRED
          NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
set(pik_json_root ${PROJECT_BINARY_DIR}/nlohmann_json/include)
file(COPY ${PIK_NLOHMANN_JSON_INCLUDE}/nlohmann DESTINATION ${pik_json_root})
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
set_target_properties(nlohmann_json::nlohmann_json PROPERTIES
    INTERFACE_INCLUDE_DIRECTORIES ${pik_json_root}
    INTERFACE_SYSTEM_INCLUDE_DIRECTORIES ${pik_json_root})
