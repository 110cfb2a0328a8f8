#include "vga_screen.h"

#include "gfx/state.h"
#include "gfx/video.h"
#include "pc/host.h"
#include "pc/machine.h"

namespace testsupport {

int start_vga() {
    resetgfx();
    int mode = vidinit(2);
    setpalette(0);
    return mode;
}

void boot_vga(pc::Host& host) {
    pc::set_host(&host);
    pc::boot();
    start_vga();
}

}  // namespace testsupport
