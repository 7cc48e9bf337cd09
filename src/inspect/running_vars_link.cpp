// The running variables' side of the engine's link: each step the engine asks for, done by the
// running-variable functions. Debug thread and window thread, as the engine calls it.
#include "inspect/running_vars.h"

namespace sextant {

namespace {

class RunningVars final : public VarsLink {
public:
    int32_t var_ini(int32_t k, int32_t first, int32_t last) override {
        VAR_INI(k, first, last);
        return VRRNB;
    }
    int32_t var_ini_rebuilt(int32_t k, int32_t first, int32_t last) override {
        VAR_INI(k, first, last, false);
        return VRRNB;
    }
    void var_del(int32_t k) override { VAR_DEL(k); }
    void var_sh() override { VAR_SH(); }
    void globals_load(int32_t dll) override { GLOBALS_LOAD(dll); }
};

}  // namespace

VarsLink& RUNNING_VARS_LINK() {
    static RunningVars link;
    return link;
}

}  // namespace sextant
