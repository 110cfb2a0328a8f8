#pragma once
// The program's shared records back in their start-up state, in one step, for a fixture.
#include "model/app.h"
#include "model/config.h"
#include "model/engine.h"
#include "model/smlist.h"

namespace testsupport {

inline void resetprogramstate() {
    app = AppState{};
    view = ViewState{};
    config = Config{};
    switches = Switches{};
    engine = EngineState{};
    sm = SmList{};
}

}  // namespace testsupport
