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
EngineState engine;
SmList sm;

void resetmodel() {
    app = AppState{};
    view = ViewState{};
    config = Config{};
    switches = Switches{};
    engine = EngineState{};
    sm = SmList{};
}
