#include "pc/card.h"

#include <memory>
#include <mutex>

#include "pc/audio.h"
#include "pc/covox.h"
#include "pc/interrupts.h"
#include "pc/soundblaster.h"

namespace pc {
namespace {

AudioSink no_audio;
AudioSink* sink = &no_audio;
CardKind kind = CardKind::None;
std::unique_ptr<SoundCard> slot;

void catch_up_card() {
    if (slot) slot->catch_up();
}

}  // namespace

void set_audio(AudioSink* s) {
    std::lock_guard<std::recursive_mutex> lock(machine_lock());
    sink = s ? s : &no_audio;
}

AudioSink& audio() { return *sink; }

bool card_output_heard() { return audio().has_output(); }
bool card_input_connected() { return audio().has_input(); }

void insert_card(CardKind k) {
    std::lock_guard<std::recursive_mutex> lock(machine_lock());
    slot.reset();
    kind = k;
    if (k == CardKind::SoundBlaster) slot = std::make_unique<SoundBlaster>();
    if (k == CardKind::Covox) slot = std::make_unique<Covox>();
    set_clocked_device(slot ? catch_up_card : nullptr);
}

CardKind card_kind() { return kind; }

bool pull_card(uint8_t* speaker, size_t n) {
    std::lock_guard<std::recursive_mutex> lock(machine_lock());
    if (slot) return slot->pull(speaker, n);
    for (size_t i = 0; i < n; ++i) speaker[i] = 0x80;
    return false;
}

void tell_card_rate(uint32_t bytes_per_second) {
    std::lock_guard<std::recursive_mutex> lock(machine_lock());
    if (slot) slot->tell_rate(bytes_per_second);
}

uint32_t card_rate() {
    std::lock_guard<std::recursive_mutex> lock(machine_lock());
    return slot ? slot->rate() : 0;
}

}  // namespace pc
