# cmake -DSOURCE_DIR=... -DOUTPUT=... -DCONFIG="..." -P BuildIdentity.cmake
# Writes a source file naming this build: the commit (with a digest of uncommitted changes) and the
# compiler configuration. Run at every build; the file is only rewritten when the identity changes.
find_package(Git QUIET)
set(commit "unversioned")
if(GIT_FOUND)
  execute_process(COMMAND "${GIT_EXECUTABLE}" -C "${SOURCE_DIR}" rev-parse --short=12 HEAD
                  OUTPUT_VARIABLE head OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE rc ERROR_QUIET)
  if(rc EQUAL 0 AND head)
    set(commit "${head}")
    execute_process(COMMAND "${GIT_EXECUTABLE}" -C "${SOURCE_DIR}" diff HEAD -- src app data cmake
                    CMakeLists.txt
                    OUTPUT_VARIABLE diff RESULT_VARIABLE rc ERROR_QUIET)
    if(rc EQUAL 0 AND diff)
      string(SHA1 digest "${diff}")
      string(SUBSTRING "${digest}" 0 8 digest)
      set(commit "${commit}+modified-${digest}")
    endif()
  endif()
endif()
set(identity "${commit} ${CONFIG}")
file(WRITE "${OUTPUT}.new" "// Generated at build time by cmake/BuildIdentity.cmake.\n"
     "#include \"BuildIdentity.h\"\n\n"
     "const char* BuildIdentity() {\n    return \"${identity}\";\n}\n")
file(COPY_FILE "${OUTPUT}.new" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.new")
