#include "pc/interrupts.h"

#include <gtest/gtest.h>

#include "pc/machine.h"
#include "pc/ports.h"
#include "pc_fixture.h"

namespace {

int calls = 0;
void counting_isr() {
    ++calls;
    pc::outp(0x20, 0x20);
}

class InterruptsTest : public BootedPcTest {
protected:
    void SetUp() override {
        BootedPcTest::SetUp();
        calls = 0;
    }
};

TEST_F(InterruptsTest, TimerTicksAtEighteenPointTwoHertz) {
    pc::setvect(8, counting_isr);
    for (int ms = 0; ms < 1000; ++ms) pc::wait_step();
    EXPECT_EQ(calls, 18);
}

TEST_F(InterruptsTest, CliDefersDeliveryUntilSti) {
    pc::setvect(15, counting_isr);
    pc::outp(0x21, 0x7F);  // unmask line 7
    pc::cli();
    pc::raise_irq(7);
    pc::checkpoint();
    EXPECT_EQ(calls, 0);
    pc::sti();
    EXPECT_EQ(calls, 1);
}

TEST_F(InterruptsTest, MaskedLineWaitsForUnmask) {
    pc::setvect(15, counting_isr);
    pc::raise_irq(7);  // line 7 is masked after boot
    pc::checkpoint();
    EXPECT_EQ(calls, 0);
    pc::outp(0x21, 0x38);
    EXPECT_EQ(calls, 1);
}

TEST_F(InterruptsTest, NoSecondDeliveryBeforeEndOfInterrupt) {
    static int plain = 0;
    plain = 0;
    pc::setvect(15, [] { ++plain; });  // forgets the end-of-interrupt
    pc::outp(0x21, 0x38);
    pc::raise_irq(7);
    pc::checkpoint();
    pc::raise_irq(7);
    pc::checkpoint();
    EXPECT_EQ(plain, 1);
    pc::outp(0x20, 0x20);
    EXPECT_EQ(plain, 2);
}

TEST_F(InterruptsTest, ClosedIsThrownOnceFromThePollButNeverFromTheIdleStep) {
    pc::request_close();
    EXPECT_NO_THROW(pc::wait_step()) << "a driver's wait for its card always completes";
    EXPECT_THROW(pc::poll(), pc::Closed);
    EXPECT_NO_THROW(pc::poll());
}

}  // namespace
