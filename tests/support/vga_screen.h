#pragma once
// The display tests' starting point: the PC's screen in VGA mode (vidinit(2)) with palette 0,
// from a cleared video state.
namespace pc {
class Host;
}

namespace testsupport {

// Starts VGA mode with palette 0 on a cleared video state; gives vidinit's answer.
int start_vga();
// Points the PC at the host, boots it and starts VGA mode as start_vga does.
void boot_vga(pc::Host& host);

}  // namespace testsupport
