// Opening a FIFO never waits for its other end: only regular files are opened, in every mode.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "pc/dos.h"
#include "support/case_name.h"
#include "support/run_program.h"

namespace {

struct FifoCase {
    pc::OpenMode mode;
    bool opens;
    const char* name;
};

class DosOpenFifo : public ::testing::TestWithParam<FifoCase> {};

TEST_P(DosOpenFifo, DoesNotWaitForTheOtherEnd) {
    testsupport::TempDir dir;
    ASSERT_EQ(::mkfifo(dir.file("pipe").c_str(), 0600), 0);
    int handle = pc::dos_open(dir.file("pipe"), GetParam().mode);
    ASSERT_EQ(handle >= 0, GetParam().opens);
    if (handle < 0) return;
    char byte;
    EXPECT_EQ(pc::dos_read(handle, &byte, 1), 0);  // no writer: the end at once
    pc::dos_close(handle);
}

INSTANTIATE_TEST_SUITE_P(Modes, DosOpenFifo,
                         ::testing::Values(FifoCase{pc::OpenMode::Read, false, "read"},
                                           FifoCase{pc::OpenMode::Write, false, "write"}),
                         [](const auto& i) { return testsupport::case_name(i.param.name); });

}  // namespace
