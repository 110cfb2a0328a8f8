#include <gtest/gtest.h>

#include "core/state.h"
#include "driver/driver.h"
#include "support/sound_rig.h"

namespace {

using testsupport::SoundRig;

struct Case {
    pc::CardKind card;
    int16_t number;
    uint16_t port;
    int16_t irq;
    int16_t debug;
    int code;
    const char* said;
};

TEST(Zstartup, CardBlockTexts) {
    const Case cases[] = {
        {pc::CardKind::SoundBlaster, 3, 0x220, 7, 1, 0, "\nInit: mode:3 port:220 irq:7\nTesting zsoundon/off: 1234 Ok."},
        {pc::CardKind::SoundBlaster, 3, 0x220, 7, 0, 0, ""},
        {pc::CardKind::Covox, 4, 0x220, 7, 1, 0, "\nInit: mode:4 port:220 irq:7\nTesting zsoundon/off: 1234 Ok."},
        {pc::CardKind::SoundBlaster, 3, 0x240, 7, 0, 3,
         "FATAL: Sound output initialization failed (address).\nCheck interrupt number (/I#) and address (/A###).\n"},
        {pc::CardKind::SoundBlaster, 3, 0x220, 5, 0, 3,
         "FATAL: Sound output initialization failed (interrupt).\nCheck interrupt number (/I#) and address (/A###).\n"},
    };
    for (const Case& c : cases) {
        SoundRig rig(c.card);
        DebugInfo = c.debug;
        testing::internal::CaptureStdout();
        int code = zstartup(c.number, c.port, c.irq);
        std::string said = testing::internal::GetCapturedStdout();
        DebugInfo = 0;
        EXPECT_EQ(code, c.code) << c.said;
        EXPECT_EQ(said, c.said);
        EXPECT_EQ(zstate.zsndena, 0);
    }
}

TEST(Zstartup, TheTestRunsBothDirections) {
    SoundRig rig(pc::CardKind::Covox);
    ASSERT_EQ(zstartup(4, 0x220, 7), 0);
    ASSERT_EQ(rig.sink.starts.size(), 2u);
    EXPECT_EQ(rig.sink.starts[0].second, 0);
    EXPECT_EQ(rig.sink.starts[1].second, 1);
}

}  // namespace
