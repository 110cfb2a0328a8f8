#include "core/startup.h"

#include "pc/dos.h"

int korvante_main(int, char**) {
    pc::con_printf("\n%s\n         %s\n\n", "Korvante V3.0", "");
    return 0;
}
