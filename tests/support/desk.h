#pragma once
// A desktop of the test's own, for the window program on a real sound path: a private sound
// server whose one sink is a null sink, an X server without a screen, a recorder on the sink's
// monitor, and the program run in that environment and driven by real key presses. Nothing of
// the machine's own desktop or sound is touched: everything lives in a temporary folder.
#include <sys/types.h>

#include <cstdint>
#include <string>
#include <vector>

#include "support/run_program.h"

namespace testsupport {

// What the recorder takes: 16-bit mono at this rate.
constexpr int kDeskRate = 44100;

// A child process with its output in a file; ended (SIGKILL) by the destructor if still running.
class Child {
public:
    Child() = default;
    ~Child();
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;
    // How a child is started: the extra environment, where its output goes (standard output
    // to out, standard error to err; empty: the test's own), its folder, and a descriptor it
    // gets as 3.
    struct Options {
        std::vector<std::string> env;
        std::string out, err, dir;  // empty: inherited
        int fd3 = -1;
    };
    // Starts argv[0], searched on PATH.
    bool start(const std::vector<std::string>& argv, const Options& options);
    bool running();
    // Sends the signal and waits for the end; the exit status as the shell gives it.
    int stop(int signal);
    // Waits for the end by itself.
    int wait();
    pid_t pid() const { return pid_; }

private:
    pid_t pid_ = -1;
    int status_ = -1;
};

class Desk {
public:
    // Starts the servers, the X server with a screen of this size ("WIDTHxHEIGHT"); ok() tells
    // whether both came up, error() why not.
    explicit Desk(const std::string& screen = "1280x1024");
    ~Desk();
    Desk(const Desk&) = delete;
    Desk& operator=(const Desk&) = delete;
    bool ok() const { return error_.empty(); }
    const std::string& error() const { return error_; }
    const TempDir& dir() const { return dir_; }
    // The environment a client of the desk runs in (sound server, display, SDL's drivers).
    std::vector<std::string> environment() const;
    // Runs a command in the desk's environment and waits for it; its exit status.
    int run(const std::vector<std::string>& argv);

    // The recorder on the null sink's monitor: begin, the samples so far, end.
    bool record();
    std::vector<int16_t> recorded();
    // Waits until at least the given number of samples have been recorded since record();
    // false if the recorder ended first.
    bool wait_recorded(size_t samples);
    // Waits until the recording holds samples more after its first sound (a level of
    // threshold), and gives it; empty if the recorder or the program ended first.
    std::vector<int16_t> wait_sound(size_t samples, int threshold);
    void stop_recording();

    // The window program with these arguments, in the desk's folder, output in its log.
    bool start_program(const std::vector<std::string>& args);
    // Waits until the program's window is there (true) or the program has ended (false).
    bool wait_window();
    // The X display (":N") and the program's window (its X id, in decimal) once wait_window found it.
    const std::string& display() const { return display_; }
    const std::string& window() const { return window_; }
    // Real key presses into the window, in xdotool's names ("space", "Return", "shift+r").
    bool keys(const std::vector<std::string>& names);
    // Ends the program with a signal; its exit status. The program's console output so far.
    int stop_program(int signal);
    std::string program_output() const;
    Child& program() { return program_; }
    // The sound server's process, to see what serving a stream costs it.
    pid_t sound_server_pid() const { return sound_server_.pid(); }
    // A PNG of what the program's window shows now (after wait_window).
    bool shot(const std::string& path);
    // The files in the desk's folder that are not in before and not the desk's own (the logs,
    // the window's id, the shots): those the program made.
    std::vector<std::string> made_files(const std::vector<std::string>& before) const;
    // The X server goes away, as when the user's session ends under the program.
    void end_x_server();

private:
    bool start_sound_server();
    bool start_x_server(const std::string& screen);

    TempDir dir_;
    std::string error_;
    std::string runtime_, display_;
    Child sound_server_, x_server_, recorder_, program_;
    std::string recording_;
    std::string window_;
};

}  // namespace testsupport
