# Writes a C++ source that holds a file's bytes as an array, so that the
# program carries the file without reading it at run time. Run as
#   cmake -DINPUT=<file> -DOUTPUT=<source> -DNAME=<symbol> -DNAMESPACE=<ns> -P embed.cmake
# at build time (also in a cross build: only CMake itself runs).
file(READ ${INPUT} hex HEX)
string(LENGTH "${hex}" hex_length)
math(EXPR size "${hex_length} / 2")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
# Lines of 16 bytes keep the generated file readable.
string(REGEX REPLACE "((0x..,){16})" "\\1\n    " bytes "${bytes}")
file(WRITE ${OUTPUT}.tmp
     "// Generated from ${INPUT} by cmake/embed.cmake; do not edit.\n"
     "namespace ${NAMESPACE} {\n"
     "extern const unsigned char ${NAME}_bytes[];\n"
     "extern const unsigned long ${NAME}_size;\n"
     "const unsigned char ${NAME}_bytes[] = {\n    ${bytes}0};\n"
     "const unsigned long ${NAME}_size = ${size};\n"
     "} // namespace ${NAMESPACE}\n")
file(COPY_FILE ${OUTPUT}.tmp ${OUTPUT} ONLY_IF_DIFFERENT)
file(REMOVE ${OUTPUT}.tmp)
