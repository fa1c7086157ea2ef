# The portable benchmarks: load, rotation tick, settings OK, version probe, a simulated day.
# Included by the top CMakeLists.txt with -DFIXTURESAVER_BENCH=ON; bench/run.sh builds them in
# Release, runs them and checks their budgets.
find_package(benchmark REQUIRED)

add_executable(portable_bench ${CMAKE_CURRENT_LIST_DIR}/portable_bench.cpp)
target_include_directories(portable_bench PRIVATE ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/tests)
target_link_libraries(portable_bench PRIVATE fs_program fs_sim benchmark::benchmark)
target_compile_definitions(portable_bench PRIVATE FS_SAMPLE_DATABASE="${PROJECT_SOURCE_DIR}/assets/halmoor.sdf")
fixturesaver_warnings(portable_bench)
