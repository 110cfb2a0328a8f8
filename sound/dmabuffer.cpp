// The DMA ring: 16,384 bytes of conventional memory that must not cross a 64 KB physical
// boundary, since the controller's address does not carry into its page.
#include <cstring>

#include "driver/driver.h"
#include "gfx/text.h"
#include "pc/memory.h"
#include "sound/mixer.h"

bool allocdmabuffer() {
    constexpr uint16_t paragraphs = kDmaBufferBytes / 16;
    uint16_t segment = 0;
    if (pc::dos_allocmem(paragraphs, &segment) != 0) return false;
    if (segment % 4096 >= 0xC00) {
        uint16_t second = 0;
        int failed = pc::dos_allocmem(paragraphs, &second);
        pc::dos_freemem(segment);
        if (failed) return false;
        segment = second;
    }
    zusering(pc::farptr(segment, 0));
    bufcheck();
    return true;
}

int32_t bufcheck() {
    for (int32_t i = 0; i < kDmaBufferBytes; ++i)
        if (zstate.zbuffer[i] != 0x80) {
            textpos(53, 55);
            printat(0x0F, "Z(%i)=%i  ", int(i), int(zstate.zbuffer[i]));
            return i;
        }
    return -1;
}
