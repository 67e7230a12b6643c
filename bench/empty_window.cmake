# The floor of the start-up measure, for Linux and, cross-built beside the program, for Wine.
# A window program on Windows, as tavrin.exe is: Wine starts no console for it.
add_executable(bench_empty_window WIN32 "${PROJECT_SOURCE_DIR}/bench/empty_window.cpp")
target_link_libraries(bench_empty_window PRIVATE Qt6::Widgets)
set_target_properties(bench_empty_window PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${PROJECT_BINARY_DIR}")
