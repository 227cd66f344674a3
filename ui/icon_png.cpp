// Writes the program's icon as a PNG file for installation into the icon theme.
#include <cstdio>

#include "ui/pictures.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT.png\n", argv[0]);
        return 2;
    }
    return main_icon().save(QString::fromLocal8Bit(argv[1]), "PNG") ? 0 : 1;
}
