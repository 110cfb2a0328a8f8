// The program's shared records, in their start-up state.
#include "model/state.h"
#include "model/app.h"
#include "model/config.h"
#include "model/engine.h"
#include "model/smlist.h"

AppState app;
ViewState view;
Config config;
Switches switches;
// sound/engine.h names this record for its one writer; model/engine.h shows it to the rest.
EngineState soundengine;
const EngineState& engine = soundengine;
SmList sm;

void resetmodel() {
    app = AppState{};
    view = ViewState{};
    config = Config{};
    switches = Switches{};
    soundengine = EngineState{};
    sm = SmList{};
}
