# Writes a C++ source that holds a text file as one string constant: cmake -DIN=file -DOUT=file.cpp
# -DNAME=CONSTANT -DHEADER=path/of/its/header.h -P embed_text.cmake
file(READ ${IN} content)
file(WRITE ${OUT} "// Made from ${IN} by the build.\n#include \"${HEADER}\"\n\nconst char* const ${NAME} = R\"zvtext(${content})zvtext\";\n")
