#include "files/header.h"
#include "pc/memory.h"

PackBuffer::PackBuffer() {
    if (pc::dos_allocmem((kPackBufferBytes + 15) / 16, &segment_) == 0) data_ = pc::farptr(segment_, 0);
}

PackBuffer::~PackBuffer() {
    if (data_) pc::dos_freemem(segment_);
}
