# The fuzz build's flags (-DGAME_FUZZ=ON, clang): every object is built with the compile options
# and every program linked with the link options; a fuzz target links libFuzzer's main besides.
# UndefinedBehaviorSanitizer does not recover, so undefined behaviour ends a target as a crash
# does. tests/scripts/fuzz_step_test.sh builds its planted targets with these same flags.
set(GAME_FUZZ_COMPILE_OPTIONS -fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer
    -fno-sanitize-recover=undefined -fsanitize-coverage-ignorelist=${CMAKE_CURRENT_LIST_DIR}/../fuzz/coverage-ignore.txt)
set(GAME_FUZZ_LINK_OPTIONS -fsanitize=address,undefined)
set(GAME_FUZZ_TARGET_LINK_OPTIONS -fsanitize=fuzzer)
