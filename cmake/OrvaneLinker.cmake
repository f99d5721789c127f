# The linker the build uses: the first of lld and gold whose programs catch
# an exception thrown in a function that starts where a zero-size function
# ends; the compiler's default linker when neither does.
#
# lld links the statically linked test programs, debug information and all,
# in a fraction of the time and memory of the default linker. But some of
# its versions (Debian 12's lld 14 among them) put the FDE of a zero-size
# function into the search table of .eh_frame_hdr in place of the function
# at the same address. g++ -O2 makes such FDEs for the empty cold parts it
# splits off functions, and an exception thrown or passing through the
# function placed after one then ends the program (std::terminate) instead
# of reaching its handler: a refusal the screen would tell becomes a crash.
# Gold and the default linker leave such FDEs out of the table.
include(CheckCXXSourceRuns)
include(CheckLinkerFlag)

set(_orvane_unwind_probe [=[
[[gnu::cold, gnu::noinline]] void nothing_at_all() { __builtin_unreachable(); }
[[gnu::cold, gnu::noinline]] int caught(int v) {
  try {
    if (v) throw v;
  } catch (int x) {
    return x;
  }
  return 0;
}
int main(int argc, char**) { return caught(argc) == argc ? 0 : 1; }
]=])

function(orvane_choose_linker)
  foreach(linker lld gold)
    check_linker_flag(CXX -fuse-ld=${linker} ORVANE_HAVE_LINKER_${linker})
    if(NOT ORVANE_HAVE_LINKER_${linker})
      continue()
    endif()
    set(CMAKE_REQUIRED_FLAGS -O2)
    set(CMAKE_REQUIRED_LINK_OPTIONS -fuse-ld=${linker})
    check_cxx_source_runs("${_orvane_unwind_probe}" ORVANE_LINKER_${linker}_UNWINDS)
    if(ORVANE_LINKER_${linker}_UNWINDS)
      add_link_options(-fuse-ld=${linker})
      return()
    endif()
  endforeach()
endfunction()
