// What the engine asks of the running variables, which live above it: created with a procedure
// instance, let go with it, refreshed at a stop, made for the globals of an image. The program's
// top installs the variables' own link (RUNNING_VARS_LINK) before any debuggee starts.
// Debug thread (procedure tracking, loadings) and window thread (commands), under the engine's lock.
#pragma once

#include <cstdint>

namespace sextant {

class VarsLink {
public:
    virtual ~VarsLink() = default;
    // The running variables of VRB(first..last) created under PROCR(k); returns VRRNB after them.
    virtual int32_t var_ini(int32_t k, int32_t first, int32_t last) = 0;
    // The same for an instance rebuilt from the stack, whose frame already holds live arrays.
    virtual int32_t var_ini_rebuilt(int32_t k, int32_t first, int32_t last) = 0;
    // PROCR(k) goes: watches, break on value, array tracking and show/expand windows tied to it
    // let go, and its running variables are removed.
    virtual void var_del(int32_t k) = 0;
    // The variable tree and the watches refreshed.
    virtual void var_sh() = 0;
    // The globals entry of the image just loaded (0) or of DLLDATA(dll) loaded again.
    virtual void globals_load(int32_t dll) = 0;
};

void VARS_LINK_SET(VarsLink* link);
// The installed link; a run without one ends here (LINK_MISSING).
VarsLink& VARS_LINK();

}  // namespace sextant
