#include "core/options.h"

#include <cstring>

#include "gui/decimal.h"
#include "pc/dos.h"

bool isoption(const char* arg) { return arg[0] == '/' && !std::strchr(arg + 1, '/') && !pc::dos_exists(arg); }

const char* const kTitle = "Korvante V3.0";
const char* const kBanner = "\n%s\n         %s\n\n";

const char* const kHelp =
    "syntax: KORVANTE [filename(s)...] [options...]\nList of available options:\n/H\thelp (this text)\n"
    "/E\tenable EMS usage\n/F\tforce EGA mode\n/K\tuse keyboard mouse\n/D\tprint debug info\n"
    "/T\tDo not check for soundcard (testing mode)\n/C\tUse Covox Sound Master II (default SoundBlaster)\n"
    "/I#\tset soundcard interrupt (default 7)\n/A###\tset soundcard address (default 220h)\n"
    "/S####\tset default samplerate (decimal)\n/P#\tSelect palette (currently for EGA)\n"
    "\t\t0 = Gold-Velvet (default)\n\t\t1 = Full-Metal\n\t\t2 = Cream-Metal\n\t\t3 = Wild-Neon! (VGA only)\n"
    "\t\t4 = Arctic (VGA only)\n\t\t5 = Desert (VGA only)\n";

bool ishelp(const char* arg) { return std::strcmp(arg, "-h") == 0 || std::strcmp(arg, "--help") == 0; }

int FindOption(int count, char** args, const char* option) {
    size_t n = std::strlen(option);
    for (int i = 1; i < count; ++i) {
        const char* a = args[i];
        if (!isoption(a)) continue;
        size_t k = 0;
        for (; k < n; ++k) {
            char c = a[1 + k], o = option[k];
            if (c >= 'a' && c <= 'z') c = char(c - 32);
            if (o >= 'a' && o <= 'z') o = char(o - 32);
            if (c != o || c == 0) break;
        }
        if (k == n) return i;
    }
    return 0;
}

namespace {

struct Card {
    int16_t number;
    int32_t minrec, maxrec, minplay, maxplay;
    const char* addresses;  // the characters accepted between "2" and "0" of /A
    const char* irqs;       // the digits accepted by /I
    const char* bad_address;
    const char* bad_irq;
};

const Card kSoundBlaster{3,
                         4000,
                         13000,
                         4000,
                         23000,
                         "123456",
                         "2357",
                         "FATAL: illegal address for SoundBlaster.\n(210,220,230,240,250 and 260 allowed)\n",
                         "FATAL: illegal interrupt number for SoundBlaster.\n(2,3,5 and 7 allowed)\n"};
const Card kCovox{4,
                  1000,
                  25000,
                  1000,
                  44100,
                  "248C",
                  "34567",
                  "FATAL: illegal address for Covox Sound Master II.\n(220,240,280 and 2C0 allowed)\n",
                  "FATAL: illegal interrupt number for Covox Sound Master II.\n(3,4,5,6 and 7 allowed)\n"};

uint16_t address_of(char x) {
    int digit = x >= '0' && x <= '9' ? x - '0' : x - 'A' + 10;
    return uint16_t(0x200 + digit * 16);
}

}  // namespace

CardChoice choosecard(int count, char** args) {
    const Card& card = FindOption(count, args, "C") ? kCovox : kSoundBlaster;
    CardChoice c{card.number, 0x220, 7, card.minrec, card.maxrec, card.minplay, card.maxplay, nullptr};
    if (int i = FindOption(count, args, "A")) {
        // Characters 2, 3 and 4 must read "2x0"; a shorter argument fails on its terminator.
        const char* a = args[i];
        size_t len = std::strlen(a);
        char x = len > 3 ? a[3] : 0;
        if (len < 5 || a[2] != '2' || a[4] != '0' || !x || !std::strchr(card.addresses, x)) {
            c.fatal = card.bad_address;
            return c;
        }
        c.port = address_of(x);
    }
    if (int i = FindOption(count, args, "I")) {
        char d = args[i][2];
        if (!d || !std::strchr(card.irqs, d)) {
            c.fatal = card.bad_irq;
            return c;
        }
        c.irq = int16_t(d - '0');
    }
    return c;
}

int16_t palettechoice(int count, char** args) {
    int i = FindOption(count, args, "P");
    if (!i) return 0;
    int p = args[i][2] - '0';
    return int16_t(p >= 0 && p <= 5 ? p : 0);
}
