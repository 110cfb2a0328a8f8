#include "core/startup.h"

#include <algorithm>

#include "core/longoptions.h"
#include "core/mainloop.h"
#include "core/options.h"
#include "core/places.h"
#include "core/pump.h"
#include "core/settings.h"
#include "core/smorder.h"
#include "core/sounddevices.h"
#include "core/state.h"
#include "driver/driver.h"
#include "files/diskbox.h"
#include "files/samplefiles.h"
#include "gfx/keyboard.h"
#include "gfx/mouse.h"
#include "gfx/video.h"
#include "gui/buttons.h"
#include "gui/decimal.h"
#include "gui/screendialogs.h"
#include "model/app.h"
#include "model/config.h"
#include "model/fatal.h"
#include "model/pump.h"
#include "model/redraw.h"
#include "pc/card.h"
#include "pc/dos.h"
#include "pc/machine.h"
#include "pc/memory.h"
#include "sound/mixer.h"
#include "store/samples.h"
#include "store/state.h"
#include "store/vm.h"
#include "views/screen.h"
#include "views/windowowner.h"
#include "views/windows.h"

namespace {

// What the start-up has brought up so far, so that a failure undoes exactly that.
struct Started {
    bool sound = false, keys = false, vm = false, video = false;
};
Started started;

template <typename... Args>
void debugline(const char* format, Args... args) {
    if (config.DebugInfo) pc::con_printf(format, args...);
}

void shutdown() {
    pc::begin_shutdown();
    if (started.video) {
        debugline("\nReset: video");
        vidreset();
        started.video = false;
    }
    if (started.sound) {
        debugline("\nReset: sound(board)");
        zexit();
        started.sound = false;
    }
    if (started.keys) {
        debugline("\nReset: key-manager");
        keystop();
        started.keys = false;
    }
    if (started.vm) {
        debugline("\nReset: virtual memory manager");
        vmdone();
        started.vm = false;
    }
    if (config.DebugInfo) {
        pc::con_printf("\nInfo: Playing DMA buffer address %04X:%04X\n",
                       zstate.zbuffer ? pc::segment_of(zstate.zbuffer) : 0, 0);
        pc::con_printf("Exit to DOS.\n\n");
    }
}

int fatal(const char* text) {
    pc::con_printf("%s", text);
    shutdown();
    return 3;
}

// The card the command line names: tried at its port and interrupt, then started and stopped
// once in each direction.
int startsound(int argc, char** argv) {
    debugline("\nInit: sound(board)");
    // In testing mode there is no card; the driver's shutdown then has nothing to undo.
    if (FindOption(argc, argv, "T")) {
        started.sound = true;
        return 0;
    }
    bool covox = FindOption(argc, argv, "C") != 0;
    debugline(covox ? "\nInit: Covox SoundMaster II selected." : "\nInit: SoundBlaster selected.");
    CardChoice card = choosecard(argc, argv);
    config.minrecrate = card.minrec;
    config.maxrecrate = card.maxrec;
    config.minplayrate = card.minplay;
    config.maxplayrate = card.maxplay;
    if (card.fatal) return fatal(card.fatal);
    debugline("\nInit: mode:%i port:%X irq:%i", card.card, card.port, card.irq);
    pc::insert_card(covox ? pc::CardKind::Covox : pc::CardKind::SoundBlaster);
    started.sound = true;
    switch (zinit(card.card, card.port, card.irq)) {
    case CardStart::Ready: break;
    case CardStart::NoAnswer:
        return fatal(
            "FATAL: Sound output initialization failed (address).\nCheck interrupt number (/I#) and address "
            "(/A###).\n");
    case CardStart::NoInterrupt:
        return fatal(
            "FATAL: Sound output initialization failed (interrupt).\nCheck interrupt number (/I#) and address "
            "(/A###).\n");
    }
    debugline("\nTesting zsoundon/off: ");
    zsoundon(Direction::Playback);
    debugline("1");
    zsoundoff();
    debugline("2");
    zsoundon(Direction::Record);
    debugline("3");
    zsoundoff();
    debugline("4");
    debugline(" Ok.");
    return 0;
}

int startvm(bool ems) {
    debugline("\nInit: virtual memory manager");
    VmStart start = vminit(ems);
    if (start != VmStart::Ready) return fatal(vmstartfault(start));
    started.vm = true;
    return 0;
}

// The sample table starts empty but for the clipboard; the null record carries the default rate.
int starttables(int32_t default_rate) {
    debugline("\nInit: tables & clipboard");
    smpfreeall();
    app.InfoLineMode[0] = app.InfoLineMode[1] = 0;
    clearwindows();
    app.SelectedPanel = kPanelMemory;
    smpnull(default_rate);
    if (!smpclip()) return fatal("No memory for minimum clipboard.\n");
    return 0;
}

// The files named on the command line: the first that loads is shown in the lower window, the
// second in the upper one, the rest stay in memory only.
void loadfiles(int argc, char** argv) {
    int shown = 0;
    for (int i = 1; i < argc; ++i) {
        if (isoption(argv[i]) || isdesktopoption(argv[i])) continue;
        LoadResult loaded = loadandreport(argv[i]);
        if (loaded.outcome != Load::Loaded) continue;
        if (shown < 2) showsample(int16_t(1 - shown), loaded.sample);
        ++shown;
    }
}

// An empty window gets an empty sample of its own.
void fillwindow(int window, const char* name) {
    if (app.WindowSample[window] != kNoSample) return;
    NamedResult made = smpnamed(name);
    if (made.outcome == Named::Made) showsample(int16_t(window), made.sample);
}

int run(int argc, char** argv) {
    resetprogram();
    installseams();
    if (FindOption(argc, argv, "D")) config.DebugInfo = 1;
    findplaces(std::any_of(argv + 1, argv + argc, isdesktopoption));
    choosesounddevices();
    debugline("\nInfo: Homedir=<%s>", config.Homedir.c_str());

    int32_t default_rate = FindOption(argc, argv, "S") ? decimalvalue(argv[FindOption(argc, argv, "S")] + 2) : 13000;

    debugline("\nInit: buttonmanager");
    buttonsinit();
    debugline("\nInit: playing/DMA buffer");
    if (!allocdmabuffer()) return fatal("FATAL: Can't allocate playing buffers.\n");
    if (int code = startsound(argc, argv)) return code;
    debugline("\nInit: keymanager");
    keystart();
    started.keys = true;
    if (int code = startvm(FindOption(argc, argv, "E") != 0)) return code;
    if (int code = starttables(default_rate)) return code;
    if (config.DebugInfo) {
        pc::con_printf("\nPress a key to continue...");
        pc::con_getch();
    }
    config.VideoType = FindOption(argc, argv, "F") ? 1 : 0;
    debugline("\nInit: video");
    config.VideoType = vidinit(config.VideoType);
    if (config.VideoType == 0)
        return fatal("FATAL: This program requires an EGA or preferably VGA compatible video card.\n");
    started.video = true;
    config.PaletteNumber = palettechoice(argc, argv);
    setpalette(config.PaletteNumber);
    debugline("\nInit: mouse");
    config.MouseValue = FindOption(argc, argv, "K") ? 0 : mouseinit();
    debugline("\nInfo: mouse value %i (0=no mouse/keyboard mouse).", config.MouseValue);
    mouselimit(-1, -1, 0, 0, 79, 99);
    pointerhide();
    diskscan();
    redrawall();
    readsettings();

    loadfiles(argc, argv);
    fillwindow(1, "NoName");
    fillwindow(0, "NoName2");
    requestinfo(kInfoTitles);
    activatewindow(1);
    app.WindowDirty = 0;
    windraw(0);
    windraw(1);
    pointershow();

    app.QuitFlag = 0;
    mainloop();
    shutdown();
    return 0;
}

}  // namespace

void installseams() {
    set_dialogs(&screendialogs());
    set_pump(corepump);
    set_view_drawers({windraw, drawcursor, drawsmlist});
    set_sample_removed_listener(smremoved);
    pc::set_lost_work(smpunsaved);
    set_window_renumberer(renumberwindows);
}

int korvante_main(int argc, char** argv) {
    pc::con_printf(kBanner, kTitle, "");
    try {
        return run(argc, argv);
    } catch (const pc::Closed&) {
        shutdown();
        return pc::closed_exit_status();
    } catch (const Fatal&) {
        shutdown();
        return 3;
    }
}
