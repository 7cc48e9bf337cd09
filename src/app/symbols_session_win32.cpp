// sextant-symbols with --steps or --run: the program debugged by the real engine without a window,
// stepped as "Next step" does and then released to its end, the libraries loaded as the debugger
// loads them, then the stops and the tables printed. Main thread (playing the window thread).
#include <cstdio>
#include <iostream>
#include <memory>
#include <vector>

#include "app/symbols_modes.h"
#include "app/symbols_output.h"
#include "debuginfo/tables_json.h"
#include "engine/exit_codes.h"

namespace sextant {

namespace {

// Time given to the engine to handle the end of a killed program.
constexpr uint32_t KILL_LIMIT_MS = 10000;

struct Outcome {
    HeadlessSession::Wait last = HeadlessSession::Wait::ended;
    int32_t steps = 0;     // "Next step" commands given
    bool running = false;  // the last wait was for the end of a run
};

Outcome Drive(HeadlessSession& session, const TSYMBOLSOPTIONS& options,
              HeadlessSession::Clock::time_point deadline) {
    Outcome o;
    o.last = session.wait_stop(deadline);  // the first line
    while (o.last == HeadlessSession::Wait::stop && o.steps < options.steps) {
        session.step();
        ++o.steps;
        o.last = session.wait_stop(deadline);
    }
    // Released rather than run: a run stops whenever another thread reaches a line, and each
    // thread stopped so waits for a command of its own. An exception still shows its line; the
    // release is given again after it.
    while (options.run && o.last == HeadlessSession::Wait::stop) {
        o.running = true;
        session.release();
        o.last = session.wait_stop(deadline);
    }
    return o;
}

std::string Steps(int32_t n) { return std::to_string(n) + (n == 1 ? " step" : " steps"); }

std::string OutcomeLine(const HeadlessSession& session, const Outcome& o, const TSYMBOLSOPTIONS& options) {
    uint32_t code = 0;
    switch (o.last) {
        case HeadlessSession::Wait::timeout:
            return "Killed at the time limit of " + std::to_string(options.timeout_s) + " s";
        case HeadlessSession::Wait::ended:
            return std::string("The program ended") +
                   (session.exit_code(code) ? " (" + EXIT_CODE_TEXT(code) + ")" : "") +
                   (options.steps >= 0 ? " after " + Steps(o.steps) : "");
        case HeadlessSession::Wait::stop:
            break;
    }
    return "Stopped after " + Steps(o.steps) + "; the program was ended";
}

// When the time limit struck, for its message.
std::string TimeoutWhen(const Outcome& o, const TSYMBOLSOPTIONS& options, size_t stops) {
    if (stops == 0) return "before any line";
    if (o.running) return "before its end";
    return "waiting for the stop of step " + std::to_string(o.steps) + " of " + std::to_string(options.steps);
}

}  // namespace

namespace {

void Print(const TSYMBOLSOPTIONS& options, const std::string& exename, const HeadlessSession& session,
           const Outcome& outcome, const std::vector<TSTEPSTOP>& stops) {
    if (options.json) {
        if (options.steps >= 0)
            TABLES_JSON_WITH_STEPS(std::cout, stops);
        else
            TABLES_JSON(std::cout);
    } else {
        std::cout << "Program " << exename << "\n" << OutcomeLine(session, outcome, options) << "\n";
        if (options.steps >= 0) STEPS_TEXT(std::cout, stops);
        TABLES_TEXT(std::cout);
    }
    std::cout.flush();
}

}  // namespace

int SYMBOLS_SESSION(const TSYMBOLSOPTIONS& options, const std::string& exename) {
    const auto deadline = HeadlessSession::Clock::now() + std::chrono::seconds(options.timeout_s);
    auto view = std::make_unique<SymbolsView>();
    auto session = std::make_unique<HeadlessSession>(*view);
    // A debug thread that does not end still uses the tables, its session and its view: then
    // nothing is printed and nothing freed.
    auto abandon = [&] {
        std::fprintf(stderr, "The debugging of %s did not end after its kill\n", exename.c_str());
        (void)session.release();
        (void)view.release();
        return SYMBOLS_EXIT_RUN_FAILED;
    };
    if (!session->start(exename, SYMBOLS_ARGUMENTS(options.arguments), deadline)) {
        if (session->ended()) return SYMBOLS_EXIT_RUN_FAILED;  // the engine said why
        SYMBOLS_TIMEOUT_MESSAGE(exename, options.timeout_s, "before it started");
        return session->kill(KILL_LIMIT_MS) ? SYMBOLS_EXIT_RUN_FAILED : abandon();
    }
    const Outcome outcome = Drive(*session, options, deadline);
    // The tables are printed once the engine is done with the program.
    if (!session->ended() && !session->kill(KILL_LIMIT_MS)) return abandon();
    if (outcome.last == HeadlessSession::Wait::timeout)
        SYMBOLS_TIMEOUT_MESSAGE(exename, options.timeout_s,
                                TimeoutWhen(outcome, options, view->stops().size()));
    Print(options, exename, *session, outcome, view->stops());
    return outcome.last == HeadlessSession::Wait::timeout ? SYMBOLS_EXIT_RUN_FAILED : SYMBOLS_EXIT_OK;
}

void SYMBOLS_TIMEOUT_MESSAGE(const std::string& exename, uint32_t seconds, const std::string& when) {
    std::fprintf(stderr, "Time limit: %s was killed after %u s, %s\n", exename.c_str(), seconds,
                 when.c_str());
    std::fflush(stderr);
}

}  // namespace sextant
