// The start-up's card block: the driver is started and its start and stop tried once in
// each direction.
#include "core/state.h"
#include "driver/driver.h"
#include "pc/dos.h"

int zstartup(int16_t card, uint16_t port, int16_t irq) {
    if (DebugInfo) pc::con_printf("\nInit: mode:%i port:%X irq:%i", card, port, irq);
    int16_t result = zinit(card, port, irq);
    if (result != 0) {
        if (result == 1) pc::con_printf("FATAL: Sound output initialization failed (address).\n");
        if (result == 2) pc::con_printf("FATAL: Sound output initialization failed (interrupt).\n");
        pc::con_printf("Check interrupt number (/I#) and address (/A###).\n");
        return 3;
    }
    if (DebugInfo) pc::con_printf("\nTesting zsoundon/off: ");
    const char* steps[] = {"1", "2", "3", "4"};
    for (int step = 0; step < 4; ++step) {
        if (step % 2 == 0)
            zsoundon(int16_t(step / 2));
        else
            zsoundoff();
        if (DebugInfo) pc::con_printf("%s", steps[step]);
    }
    if (DebugInfo) pc::con_printf(" Ok.");
    return 0;
}
