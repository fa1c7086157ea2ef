# The portable benchmarks: load, rotation tick, settings OK, version probe, a simulated day; the
# memory of loading the database at the caps, in a program of its own whose every allocation is
# counted; and the writer of that database for the runs of the saver on it.
# Included by the top CMakeLists.txt with -DFIXTURESAVER_BENCH=ON; bench/run.sh builds them in
# Release, runs them and checks their budgets.
find_package(benchmark REQUIRED)

add_executable(portable_bench ${CMAKE_CURRENT_LIST_DIR}/portable_bench.cpp)
target_include_directories(portable_bench PRIVATE ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/tests)
target_link_libraries(portable_bench PRIVATE fs_program fs_sim benchmark::benchmark)
target_compile_definitions(portable_bench PRIVATE FS_SAMPLE_DATABASE="${PROJECT_SOURCE_DIR}/assets/halmoor.sdf")
fixturesaver_warnings(portable_bench)

add_executable(caps_bench ${CMAKE_CURRENT_LIST_DIR}/caps_bench.cpp
                          ${PROJECT_SOURCE_DIR}/tests/reliability/allocation_counter.cpp)
target_include_directories(caps_bench PRIVATE ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/tests
                                              ${PROJECT_SOURCE_DIR}/tests/reliability)
target_link_libraries(caps_bench PRIVATE fs_database fs_sim benchmark::benchmark)
fixturesaver_warnings(caps_bench)

add_executable(caps_database_file ${CMAKE_CURRENT_LIST_DIR}/caps_database_file.cpp)
target_include_directories(caps_database_file PRIVATE ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/tests)
target_link_libraries(caps_database_file PRIVATE fs_startup)
fixturesaver_warnings(caps_database_file)
