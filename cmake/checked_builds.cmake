# Checked builds.
#   QUORV_SANITIZE: everything with AddressSanitizer (leaks included) and
#     UndefinedBehaviorSanitizer, stopping at the first fault, with the bounds checks
#     of libstdc++ and Qt's containers on. Tests write sanitizer reports, their child
#     processes' too, to sanitizer-reports/ in the build folder, and the test
#     sanitizer_reports fails when one is there. Use clang: g++'s UBSan runtime is
#     separate from its ASan runtime and writes to standard error instead.
#   QUORV_FUZZ: the libFuzzer targets under fuzz/ (clang only); implies QUORV_SANITIZE
#     and adds coverage to every object.
option(QUORV_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
option(QUORV_FUZZ "Build the libFuzzer targets under fuzz/ (needs clang)" OFF)

if(QUORV_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "QUORV_FUZZ needs clang: configure with CC=clang CXX=clang++")
  endif()
  set(QUORV_SANITIZE ON)
endif()

if(QUORV_SANITIZE)
  set(quorv_sanitizers -fsanitize=address,undefined,float-cast-overflow
      -fno-sanitize-recover=all -fno-omit-frame-pointer)
  add_compile_options(${quorv_sanitizers})
  add_link_options(${quorv_sanitizers})
  # An index past the end of a fixed table that stays inside the enclosing object is
  # invisible to AddressSanitizer; these checks see it. Neither changes the ABI.
  add_compile_definitions(_GLIBCXX_ASSERTIONS QT_FORCE_ASSERTS)

  set(QUORV_SANITIZER_REPORTS ${CMAKE_BINARY_DIR}/sanitizer-reports)
  # No timed release of freed memory to the system: the allocator reads the clock
  # for it with its lock held, and where a test preloads libfaketime (the clock
  # and the sound player it starts), that read runs faketime's start-up, which
  # allocates, and the process waits on its own lock for ever. Whether it happens
  # depended on the order of start-up in each binary.
  set(QUORV_SANITIZER_ENV
      "ASAN_OPTIONS=log_path=${QUORV_SANITIZER_REPORTS}/asan:detect_leaks=1:detect_stack_use_after_return=1:check_initialization_order=1:strict_init_order=1:allocator_release_to_os_interval_ms=-1"
      "UBSAN_OPTIONS=log_path=${QUORV_SANITIZER_REPORTS}/ubsan:print_stacktrace=1:halt_on_error=1"
      "LSAN_OPTIONS=suppressions=${CMAKE_SOURCE_DIR}/tests/support/lsan.supp:print_suppressions=0")
endif()

if(QUORV_FUZZ)
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()
