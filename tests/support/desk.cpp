#include "support/desk.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <thread>

#include "support/tone.h"

namespace testsupport {
namespace fs = std::filesystem;

namespace {

// Only failure detectors, never what a test asserts: a server that has not come up after
// this many polls, a program whose window never appears.
constexpr int kPolls = 1500;
constexpr auto kPollStep = std::chrono::milliseconds(10);

int redirect(const std::string& path, int fd) {
    if (path.empty()) return 0;
    int f = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
    if (f < 0) return -1;
    ::dup2(f, fd);
    ::close(f);
    return 0;
}

std::string read_text(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace

Child::~Child() {
    if (pid_ > 0) stop(SIGKILL);
}

bool Child::start(const std::vector<std::string>& argv, const Options& options) {
    pid_ = ::fork();
    if (pid_ < 0) return false;
    if (pid_ == 0) {
        ::setpgid(0, 0);  // the child's own group, so that the test's terminal signals pass it by
        if (redirect(options.out, 1) || redirect(options.err, 2)) _exit(126);
        if (options.fd3 >= 0 && options.fd3 != 3) ::dup2(options.fd3, 3);
        if (!options.dir.empty() && ::chdir(options.dir.c_str()) != 0) _exit(126);
        for (const auto& e : options.env) ::putenv(::strdup(e.c_str()));
        std::vector<char*> args;
        for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        ::execvp(args[0], args.data());
        _exit(127);
    }
    status_ = -1;
    return true;
}

bool Child::running() {
    if (pid_ <= 0) return false;
    int status = 0;
    if (::waitpid(pid_, &status, WNOHANG) == pid_) {
        status_ = status;
        pid_ = -1;
        return false;
    }
    return true;
}

int Child::stop(int signal) {
    if (running()) ::kill(pid_, signal);
    return wait();
}

int Child::wait() {
    if (pid_ > 0) {
        int status = 0;
        if (::waitpid(pid_, &status, 0) == pid_) status_ = status;
        pid_ = -1;
    }
    return status_ < 0 ? -1 : WIFEXITED(status_) ? WEXITSTATUS(status_) : 128 + WTERMSIG(status_);
}

Desk::Desk(const std::string& screen) {
    if (dir_.path().empty()) {
        error_ = "no temporary folder";
        return;
    }
    runtime_ = dir_.file("pulse");
    fs::create_directories(runtime_);
    ::chmod(runtime_.c_str(), 0700);
    // The sound server's client libraries keep a little memory to the end, which the leak
    // checker of a sanitizer build would blame on a program that ends by itself.
    std::ofstream(dir_.file("leaks.supp")) << "leak:libpulse.so\nleak:libpulsecommon\nleak:libdbus-1.so\n";
    if (start_sound_server()) start_x_server(screen);
}

Desk::~Desk() {
    program_.stop(SIGKILL);
    recorder_.stop(SIGKILL);
    x_server_.stop(SIGTERM);
    sound_server_.stop(SIGTERM);
}

std::vector<std::string> Desk::environment() const {
    return {"PULSE_RUNTIME_PATH=" + runtime_,
            "PULSE_SERVER=unix:" + runtime_ + "/native",
            "PULSE_STATE_PATH=" + dir_.file("pulse-state"),
            "HOME=" + dir_.path(),
            "XDG_RUNTIME_DIR=" + runtime_,
            "XDG_CONFIG_HOME=" + dir_.file("config"),
            "XDG_CACHE_HOME=" + dir_.file("cache"),
            "DISPLAY=" + display_,
            "SDL_AUDIODRIVER=pulseaudio",
            "SDL_VIDEODRIVER=x11",
            "LSAN_OPTIONS=suppressions=" + dir_.file("leaks.supp") + ":print_suppressions=0"};
}

int Desk::run(const std::vector<std::string>& argv) {
    Child c;
    Child::Options o{environment(), dir_.file("commands.log"), dir_.file("commands.log"), dir_.path()};
    if (!c.start(argv, o)) return -1;
    return c.wait();
}

// Runs as whoever runs the test, root too; anonymous clients, so no cookie is needed.
bool Desk::start_sound_server() {
    std::ofstream(dir_.file("pulse.pa")) << "load-module module-null-sink sink_name=nul rate=" << kDeskRate << "\n"
                                         << "load-module module-native-protocol-unix auth-anonymous=1\n"
                                         << "set-default-sink nul\nset-default-source nul.monitor\n";
    Child::Options o{environment(), "", dir_.file("pulse.log"), dir_.path()};
    if (!sound_server_.start({"pulseaudio", "-n", "-F", dir_.file("pulse.pa"), "--daemonize=no", "--exit-idle-time=-1",
                              "--use-pid-file=no", "--log-target=stderr"},
                             o)) {
        error_ = "cannot start pulseaudio";
        return false;
    }
    for (int i = 0; i < kPolls && sound_server_.running(); ++i) {
        if (fs::exists(runtime_ + "/native") && run({"pactl", "info"}) == 0) return true;
        std::this_thread::sleep_for(kPollStep);
    }
    error_ = "the sound server did not come up: " + read_text(dir_.file("pulse.log"));
    return false;
}

// The display number is the one the X server finds free and writes to descriptor 3. It does
// not reset when its last client goes, which would refuse the next program started.
bool Desk::start_x_server(const std::string& screen) {
    int pipe_fds[2];
    if (::pipe(pipe_fds) != 0) return false;
    Child::Options o{{}, "", dir_.file("xvfb.log"), dir_.path(), pipe_fds[1]};
    bool started = x_server_.start(
        {"Xvfb", "-displayfd", "3", "-screen", "0", screen + "x24", "-nolisten", "tcp", "-noreset"}, o);
    ::close(pipe_fds[1]);
    std::string number;
    char c = 0;
    pollfd p{pipe_fds[0], POLLIN, 0};
    while (started && ::poll(&p, 1, kPolls * 10) > 0 && ::read(pipe_fds[0], &c, 1) == 1 && c != '\n') number += c;
    ::close(pipe_fds[0]);
    if (number.empty()) {
        error_ = "the X server did not come up: " + read_text(dir_.file("xvfb.log"));
        return false;
    }
    display_ = ":" + number;
    return true;
}

bool Desk::record() {
    recording_ = dir_.file("recording.raw");
    fs::remove(recording_);
    Child::Options o{environment(), recording_, dir_.file("parec.log"), dir_.path()};
    return recorder_.start({"parec", "-d", "nul.monitor", "--format=s16le", "--rate=" + std::to_string(kDeskRate),
                            "--channels=1", "--latency-msec=5", "--raw"},
                           o);
}

std::vector<int16_t> Desk::recorded() {
    std::string bytes = read_text(recording_);
    std::vector<int16_t> samples(bytes.size() / 2);
    std::memcpy(samples.data(), bytes.data(), samples.size() * 2);
    return samples;
}

bool Desk::wait_recorded(size_t samples) {
    for (;;) {
        std::error_code ec;
        auto size = fs::file_size(recording_, ec);
        if (!ec && size / 2 >= samples) return true;
        if (!recorder_.running()) return false;
        std::this_thread::sleep_for(kPollStep);
    }
}

std::vector<int16_t> Desk::wait_sound(size_t samples, int threshold) {
    size_t have = kDeskRate / 10;
    for (;;) {
        if (!program_.running() || !wait_recorded(have)) return {};
        std::vector<int16_t> got = recorded();
        size_t begin = first_sound(got, threshold);
        if (begin < got.size() && got.size() >= begin + samples) return got;
        have = got.size() + kDeskRate / 100;
    }
}

void Desk::stop_recording() { recorder_.stop(SIGINT); }

bool Desk::start_program(const std::vector<std::string>& args) {
    std::vector<std::string> argv{KORVANTE_BINARY};
    argv.insert(argv.end(), args.begin(), args.end());
    window_.clear();
    Child::Options o{environment(), dir_.file("program.log"), dir_.file("program.log"), dir_.path()};
    return program_.start(argv, o);
}

// The window is there once it is mapped and holds the keyboard's focus (there is no window
// manager to give it).
bool Desk::wait_window() {
    std::string found = dir_.file("window.id");
    auto output_of = [&](const std::vector<std::string>& argv) {
        fs::remove(found);
        Child c;
        Child::Options o{environment(), found, dir_.file("commands.log"), dir_.path()};
        std::string word;
        if (c.start(argv, o) && c.wait() == 0) std::istringstream(read_text(found)) >> word;
        return word;
    };
    for (int i = 0; i < kPolls && program_.running(); ++i) {
        window_ = output_of({"xdotool", "search", "--onlyvisible", "--pid", std::to_string(program_.pid())});
        if (!window_.empty() && run({"xdotool", "windowfocus", window_}) == 0 &&
            output_of({"xdotool", "getwindowfocus"}) == window_)
            return true;
        std::this_thread::sleep_for(kPollStep);
    }
    window_.clear();
    return false;
}

bool Desk::keys(const std::vector<std::string>& names) {
    if (window_.empty()) return false;
    std::vector<std::string> argv{"xdotool", "key", "--clearmodifiers", "--delay", "20"};
    argv.insert(argv.end(), names.begin(), names.end());
    return run(argv) == 0;
}

int Desk::stop_program(int signal) { return program_.stop(signal); }

std::string Desk::program_output() const { return read_text(dir_.file("program.log")); }

bool Desk::shot(const std::string& path) { return !window_.empty() && run({"import", "-window", window_, path}) == 0; }

std::vector<std::string> Desk::made_files(const std::vector<std::string>& before) const {
    const std::string own[] = {"program.log", "commands.log", "window.id"};
    std::vector<std::string> made;
    for (const std::string& f : dir_.list()) {
        bool old = std::find(before.begin(), before.end(), f) != before.end();
        bool desks = std::find(std::begin(own), std::end(own), f) != std::end(own) ||
                     f.find(".png") != std::string::npos;
        if (!old && !desks) made.push_back(f);
    }
    return made;
}

void Desk::end_x_server() { x_server_.stop(SIGKILL); }

}  // namespace testsupport
